#pragma once
// What the window tests do as a user: show a window active, find a dialog's
// numeric field, type into a field or into a table window's cell.
#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QTableView>
#include <QTest>
#include <QWidget>

#include "korvex/windows/data_edit.h"
#include "korvex/windows/table_form.h"

namespace korvex::ui::test {

// Shows a window as the active one so focus and keys work.
inline void ShowActive(QWidget& w) {
  w.show();
  QApplication::setActiveWindow(&w);
  (void)QTest::qWaitForWindowActive(&w);
}

// The numeric field of a dialog by its object name (a field registry key).
inline TDataEdit* Field(QWidget& dialog, const char* name) {
  auto* field = dialog.findChild<TDataEdit*>(QString::fromLatin1(name));
  if (field == nullptr) qFatal("no field %s", name);
  return field;
}

// Only types: the field keeps the focus (its entry is still pending).
inline void TypeOnly(TDataEdit* field, const QString& text) {
  field->setFocus(Qt::MouseFocusReason);
  field->clear();
  QTest::keyClicks(field, text);
}

// Focuses the field, clears it and types `text`, then tabs out of it.
inline void TypeInto(TDataEdit* field, const QString& text) {
  TypeOnly(field, text);
  QTest::keyClick(field, Qt::Key_Tab);
}

// Types `text` into a cell of a table window as a user does: the first key
// on the grid opens the cell's editor, the rest goes to the editor, then
// Enter (optional).
inline void Type(TTableForm& form, int row, int column, const QString& text, bool enter = true) {
  QTableView* grid = form.Grid();
  grid->setFocus();
  grid->setCurrentIndex(grid->model()->index(row, column));
  QTest::keyClicks(grid, text.left(1));
  QWidget* editor = QApplication::focusWidget();
  QVERIFY(qobject_cast<QLineEdit*>(editor) != nullptr);
  QTest::keyClicks(editor, text.mid(1));
  if (enter) QTest::keyClick(editor, Qt::Key_Return);
}

}  // namespace korvex::ui::test
