/*
 * Provides the three kinds of cell editor that the table grid uses: a frameless line edit for
 * typed cells, a combo box for choice cells and a push button for sub-table cells. The text
 * delegate copies the edit-role text in and out, and it turns Enter or Return in its editor into
 * an EnterPressed signal, so the view decides when to commit and where to move. The choice
 * delegate shows and stores a 1-based choice number and commits as soon as an item is activated.
 * The button delegate writes nothing to the model and reports each click with the cell's
 * persistent index.
 */
#include "korvex/windows/table_delegates.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPushButton>

#include "korvex/tables/enum_column.h"
#include "korvex/windows/table_model.h"

namespace korvex::ui {
namespace {

// Null when the index has no model or when its model is not a TableModel, so callers test the
// result before use.
const TableModel* ModelOf(const QModelIndex& index) {
  return qobject_cast<const TableModel*>(index.model());
}

}  // namespace

// Typed cells.

QWidget* CellTextDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                        const QModelIndex& index) const {
  auto* edit = new QLineEdit(parent);
  edit->setFrame(false);
  // Gives the editor the cell's own text alignment, so typed text sits where the shown text was.
  const QVariant align = index.data(Qt::TextAlignmentRole);
  if (align.isValid()) edit->setAlignment(align.value<Qt::Alignment>());
  return edit;
}

void CellTextDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    edit->setText(index.data(Qt::EditRole).toString());
  }
}

void CellTextDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
  if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    model->setData(index, edit->text(), Qt::EditRole);
  }
}

// Runs before the base filter, which would commit and close the editor on Enter itself; returning
// true consumes the key, and the receiver of EnterPressed commits and moves.
bool CellTextDelegate::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Enter || key == Qt::Key_Return) {
      if (auto* editor = qobject_cast<QWidget*>(object)) {
        emit EnterPressed(editor);
        return true;
      }
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

// Choice cells.

QWidget* ChoiceDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                      const QModelIndex& index) const {
  auto* combo = new QComboBox(parent);
  // Caps how many items the open list shows before it scrolls.
  combo->setMaxVisibleItems(tables::TEnumColumn::kDropDownCount);
  combo->setFocusPolicy(Qt::StrongFocus);
  if (const TableModel* model = ModelOf(index)) combo->addItems(model->ChoiceItems(index.column()));
  // The list may be wider than the cell.
  combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) + 24);
  // Commits as soon as an item is chosen, not when the editor closes; the const_cast is needed
  // because createEditor is const and commitData is a signal.
  connect(combo, &QComboBox::activated, this,
          [this, combo](int) { emit const_cast<ChoiceDelegate*>(this)->commitData(combo); });
  return combo;
}

void ChoiceDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    // Keeps the combo's own signals, such as currentIndexChanged, from firing while the stored
    // value is shown.
    const QSignalBlocker block(combo);
    // The stored choice is 1-based: 3 selects item 2, and 0 gives -1, which shows no item.
    combo->setCurrentIndex(index.data(TableModel::kChoiceRole).toInt() - 1);
  }
}

void ChoiceDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                  const QModelIndex& index) const {
  auto* combo = qobject_cast<QComboBox*>(editor);
  // Index -1 means no item is chosen, so nothing is written.
  if (combo == nullptr || combo->currentIndex() < 0) return;
  // Converts back to 1-based: item 2 is stored as 3.
  if (!model->setData(index, combo->currentIndex() + 1, Qt::EditRole)) {
    // Refused: show the stored choice again.
    setEditorData(editor, index);
  }
}

void ChoiceDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                          const QModelIndex& /*index*/) const {
  // The control covers the whole cell rectangle.
  editor->setGeometry(option.rect);
}

// Sub-table cells.

QWidget* SubTableButtonDelegate::createEditor(QWidget* parent,
                                              const QStyleOptionViewItem& /*option*/,
                                              const QModelIndex& index) const {
  auto* button = new QPushButton(parent);
  button->setAutoDefault(false);
  // A persistent index follows row moves and turns invalid if its cell is removed, so a click on a
  // stale button emits nothing.
  const QPersistentModelIndex cell(index);
  connect(button, &QPushButton::clicked, this, [this, cell] {
    if (cell.isValid()) emit const_cast<SubTableButtonDelegate*>(this)->ButtonClicked(cell);
  });
  return button;
}

void SubTableButtonDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* button = qobject_cast<QPushButton*>(editor)) {
    button->setText(index.data(Qt::DisplayRole).toString());
  }
}

// Empty because the button only opens a sub-table and holds no value.
void SubTableButtonDelegate::setModelData(QWidget* /*editor*/, QAbstractItemModel* /*model*/,
                                          const QModelIndex& /*index*/) const {}

void SubTableButtonDelegate::updateEditorGeometry(QWidget* editor,
                                                  const QStyleOptionViewItem& option,
                                                  const QModelIndex& /*index*/) const {
  editor->setGeometry(option.rect);
}

}  // namespace korvex::ui
