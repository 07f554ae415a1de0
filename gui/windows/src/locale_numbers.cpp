/*
 * Converts number text between the user's locale and the program's form by swapping the locale's
 * decimal-point character with '.', in either direction; every other character passes through
 * unchanged.
 */
#include "korvex/windows/locale_numbers.h"

namespace korvex::ui {

std::string ToProgramNumberText(const QString& typed, const QLocale& locale) {
  QString text = typed;
  const QString point = locale.decimalPoint();
  if (point != QStringLiteral(".")) text.replace(point, QStringLiteral("."));
  return text.toStdString();
}

QString ToLocaleNumberText(const std::string& text, const QLocale& locale) {
  QString shown = QString::fromStdString(text);
  const QString point = locale.decimalPoint();
  if (point != QStringLiteral(".")) shown.replace(QStringLiteral("."), point);
  return shown;
}

}  // namespace korvex::ui
