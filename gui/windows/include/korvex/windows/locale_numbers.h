#pragma once
// Typed numbers follow the user's locale; the evaluator, the table columns
// and the data file work with ".". These two convert at the boundary: the
// locale's decimal separator in what the user types becomes "." and the
// number texts of the project show the locale's separator.
#include <QLocale>
#include <QString>
#include <string>

namespace korvex::ui {

// The typed text with the locale's decimal separator replaced by ".".
std::string ToProgramNumberText(const QString& typed, const QLocale& locale = QLocale());
// A number text of the project ("." decimals) as the user reads it.
QString ToLocaleNumberText(const std::string& text, const QLocale& locale = QLocale());

}  // namespace korvex::ui
