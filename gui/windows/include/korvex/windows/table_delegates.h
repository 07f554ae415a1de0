#pragma once
// Item delegates of the table windows, over a TableModel:
//   CellTextDelegate       a line edit for typed cells; Enter is reported
//                          through EnterPressed instead of closing the editor
//                          (the window commits and moves on by its rules)
//   ChoiceDelegate         a drop-down list of the column's items; a choice
//                          is committed as soon as it is made
//   SubTableButtonDelegate a push button captioned by the column (row number,
//                          ": " and the sub-table's caption); a click reports
//                          the cell through ButtonClicked
// The window keeps the choice and button editors open over every row
// (persistent editors), as the cells with controls are never typed into.
#include <QModelIndex>
#include <QStyledItemDelegate>

namespace korvex::ui {

class CellTextDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;

 signals:
  void EnterPressed(QWidget* editor);

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;
};

class ChoiceDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;
};

class SubTableButtonDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;

 signals:
  void ButtonClicked(const QModelIndex& index);
};

}  // namespace korvex::ui
