/*
 * Builds the window that edits one grid table: TTableForm owns a TableModel over the document's
 * table, a TableGridView, labels for comments and a help picture, and buttons that add, insert and
 * delete rows. The grid view tracks the typed cell that has an open editor; when the model refuses
 * an entry, that editor stays open, and focus is sent back to it (the refused_, restore_pending_
 * and committing_ state) until the entry is accepted or dropped. Choice and sub-table cells have
 * controls kept open as persistent editors, and Enter, copy and paste are handled by the view. The
 * form observes the document, runs row changes through RowOperation, which turns table and numeric
 * errors into warnings, and closes itself once the model reports that the table is gone.
 */
#include "korvex/windows/table_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "korvex/document/project_document.h"
#include "korvex/numeric/numeric_error.h"
#include "korvex/project/user_dialogs.h"
#include "korvex/tables/column.h"
#include "korvex/tables/grid_table.h"
#include "korvex/tables/table_column.h"
#include "korvex/tables/table_error.h"
#include "korvex/windows/table_delegates.h"
#include "korvex/windows/table_model.h"

namespace korvex::ui {

using tables::TGridTable;

namespace {

// Rows the grid shows before it scrolls; it also limits when GrowToRows enlarges the window and
// sets the least digit count in sub-table captions.
constexpr int kMaxVisibleRows = 10;

QString FromStd(const std::string& text) {
  return QString::fromStdString(text);
}

// Paints the table's TopLeft text on the grid's corner button.
class CornerPainter : public QObject {
 public:
  // Parented to the corner button, so the filter is destroyed along with it.
  CornerPainter(QAbstractButton* corner, const TableModel* model)
      : QObject(corner), corner_(corner), model_(model) {}

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    // Leaves every other object and event to normal handling; returning true after drawing
    // replaces the button's own painting.
    if (object != corner_ || event->type() != QEvent::Paint) return false;
    QStyleOptionHeader option;
    option.initFrom(corner_);
    option.rect = corner_->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.text = model_->TopLeft();
    option.textAlignment = Qt::AlignCenter;
    QPainter painter(corner_);
    corner_->style()->drawControl(QStyle::CE_Header, &option, &painter, corner_);
    return true;
  }

 private:
  QAbstractButton* corner_;
  const TableModel* model_;
};

}  // namespace

// The grid: commits typed cells by the window's rules, moves on Enter,
// copies and pastes ranges, and keeps the controls of the choice and
// sub-table cells open.
class TableGridView : public QTableView {
 public:
  TableGridView(TableModel& model, project::UserDialogs& dialogs, QWidget* parent)
      : QTableView(parent), model_(model), dialogs_(dialogs) {
    setObjectName(QStringLiteral("Grid"));
    setModel(&model);
    // Contiguous selection keeps the selection one rectangle, which Copy and Paste rely on when
    // they take its corners.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setTabKeyNavigation(true);
    setWordWrap(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setSectionsClickable(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);

    text_ = new CellTextDelegate(this);
    choice_ = new ChoiceDelegate(this);
    button_ = new SubTableButtonDelegate(this);
    // The text delegate is the default; Layout sets the choice and button delegates on their
    // columns.
    setItemDelegate(text_);
    QObject::connect(text_, &CellTextDelegate::EnterPressed, this,
                     [this](QWidget* editor) { EditorEnter(editor); });
    // A reset closes persistent editors and can change columns and rows, so Layout reapplies
    // delegates and widths and reopens the controls.
    QObject::connect(&model, &QAbstractItemModel::modelReset, this, [this] { Layout(); });

    // The corner button is the view's direct QAbstractButton child.
    if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
      corner->installEventFilter(new CornerPainter(corner, &model));
    }
    Layout();
  }

  SubTableButtonDelegate* Buttons() const noexcept { return button_; }

  // Delegates, control editors, column widths and row heights for the
  // current columns and rows.
  void Layout() {
    // The floor of 48 keeps derived sizes sensible when the reported DPI is low. At 96: row
    // padding 8, choice width cap 336, header minimum 32.
    const int ppi = std::max(logicalDpiX(), 48);
    const QFontMetrics fm(font());
    auto text_width = [&fm](std::string_view text) {
      return fm.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
    };
    int row_height = verticalHeader()->minimumSectionSize();
    // Text rows get the font height plus a twelfth of an inch, e.g. 16 + 8 = 24 px at 96 DPI.
    row_height = std::max(row_height, fm.height() + ppi / 12);
    const int columns = model_.columnCount();
    for (int c = 0; c < columns; ++c) {
      int width = model_.Column(c).ColumnWidth(text_width, ppi);
      width = std::max(width, horizontalHeader()->sectionSizeHint(c));
      switch (model_.ColumnKind(c)) {
        case TableModel::Kind::kChoice: {
          setItemDelegateForColumn(c, choice_);
          // A throwaway combo measures what the real control wants; its width counts only up to
          // 3.5 inches (ppi*7/2).
          QComboBox probe;
          probe.addItems(model_.ChoiceItems(c));
          width = std::max(width, std::min(probe.sizeHint().width(), ppi * 7 / 2));
          row_height = std::max(row_height, probe.sizeHint().height());
          break;
        }
        case TableModel::Kind::kSubTable: {
          setItemDelegateForColumn(c, button_);
          QPushButton probe;
          for (int r = 0; r < model_.rowCount(); ++r) {
            probe.setText(model_.index(r, c).data().toString());
            width = std::max(width, probe.sizeHint().width());
          }
          // Room for the caption of every kind of sub-table a row can get.
          const auto& column = static_cast<const tables::TTableColumn&>(model_.Column(c));
          // Captions read "<row>: <caption>"; using at least 10 reserves two digits, so a 4-row
          // table measures "10: ...".
          const QString number = QString::number(std::max(model_.rowCount(), kMaxVisibleRows));
          for (int i = 0; i < column.Prototypes().Count(); ++i) {
            if (const TGridTable* prototype = column.Prototypes().Get(i)) {
              probe.setText(number + QStringLiteral(": ") + FromStd(prototype->Caption()));
              width = std::max(width, probe.sizeHint().width());
            }
          }
          row_height = std::max(row_height, probe.sizeHint().height());
          break;
        }
        case TableModel::Kind::kText:
          // Null falls back to the view's default delegate, text_.
          setItemDelegateForColumn(c, nullptr);
          break;
      }
      horizontalHeader()->resizeSection(c, width);
    }
    // Every row gets one height: the tallest of text, combo and button.
    verticalHeader()->setDefaultSectionSize(row_height);
    const int header_width =
        std::max(fm.horizontalAdvance(model_.TopLeft() + QStringLiteral("  ")), ppi / 3);
    verticalHeader()->setMinimumWidth(header_width);
    // Runs after widths are set, so rows added since the last layout get their controls.
    OpenControls();
    updateGeometry();
  }

  // Width holds the frame, the row header and every column, plus a scroll bar past 10 rows; height
  // shows 1 to 10 rows, so 25 rows of 20 px give 200 px plus the header.
  QSize sizeHint() const override {
    const int rows = model_.rowCount();
    int width = 2 * frameWidth() +
                std::max(verticalHeader()->sizeHint().width(), verticalHeader()->minimumWidth());
    for (int c = 0; c < model_.columnCount(); ++c) width += horizontalHeader()->sectionSize(c);
    if (rows > kMaxVisibleRows) width += verticalScrollBar()->sizeHint().width();
    const int height =
        2 * frameWidth() + horizontalHeader()->sizeHint().height() +
        std::clamp(rows, 1, kMaxVisibleRows) * verticalHeader()->defaultSectionSize();
    return {width, height};
  }

  // The smallest grid that can still be read: every column whole (the
  // window grows sideways rather than hiding one) and a few rows.
  QSize minimumSizeHint() const override {
    // Keeps the full width and lowers the height to between 1 and 3 rows.
    const QSize all = sizeHint();
    const int rows = std::clamp(model_.rowCount(), 1, 3);
    return {all.width(), 2 * frameWidth() + horizontalHeader()->sizeHint().height() +
                             rows * verticalHeader()->defaultSectionSize()};
  }

  // Commits the cell being typed; on refusal the editor stays with its text
  // and takes the focus back.
  bool CommitEditor() {
    // Only typed cells are tracked; with no open editor there is nothing to commit, and any
    // refusal is cleared.
    QWidget* editor = editing_.isValid() ? indexWidget(editing_) : nullptr;
    if (editor == nullptr) {
      refused_ = nullptr;
      return true;
    }
    // The commitData override sets refused_ when the model refuses the text.
    commitData(editor);
    if (refused_ == editor) {
      // Focus goes back to the refused editor, and false tells callers such as Enter, Paste, the
      // row buttons and closing the window to stop.
      RestoreRefused();
      return false;
    }
    // NoHint closes without moving to another cell.
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
  }

  // Gives up the cell being typed (a refused entry too): the cell keeps its
  // stored value, as with Escape.
  void DropEditor() {
    QWidget* editor = editing_.isValid() ? indexWidget(editing_) : nullptr;
    if (editor == nullptr) return;
    // RevertModelCache makes closeEditor clear the refusal instead of scheduling a restore, so the
    // typed text is dropped.
    closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    // The editor is going away, so the grid keeps the keyboard.
    setFocus();
  }

  // The first cell of `row` that is typed into (column 0 when none is).
  int FirstTypedColumn() const {
    for (int c = 0; c < model_.columnCount(); ++c) {
      if (model_.ColumnKind(c) == TableModel::Kind::kText) return c;
    }
    return 0;
  }

  void SetCurrent(int row, int column) {
    const QModelIndex index = model_.index(row, column);
    // An index out of range, such as row 0 of an empty table, is ignored.
    if (!index.isValid()) return;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
  }

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
    // Choice and sub-table cells are persistent controls and skip the refusal tracking.
    if (model_.ColumnKind(index.column()) != TableModel::Kind::kText) {
      return QTableView::edit(index, trigger, event);
    }
    // A refused entry waits in its cell: no other cell opens meanwhile.
    if (refused_ != nullptr && QPersistentModelIndex(index) != editing_) return false;
    const bool opened = QTableView::edit(index, trigger, event);
    // Recorded only when an editor widget actually exists for the cell.
    if (opened && indexWidget(index) != nullptr) editing_ = index;
    return opened;
  }

  void commitData(QWidget* editor) override {
    // A message box raised by the model during setData takes focus, which would re-enter here; the
    // flag ignores that nested commit.
    if (committing_) return;  // focus moving to a message box
    // Leaving a cell may commit twice (focus, then current cell); a refused
    // text is not offered again before the cell is back.
    if (editor != nullptr && editor == refused_ && restore_pending_) return;
    // Worked out before the base commit, because only the tracked typed editor gets refusal
    // handling; combos commit through here as well.
    const bool typed = editing_.isValid() && indexWidget(editing_) == editor;
    committing_ = true;
    // Cleared first, so LastEntryRefused reports only this commit.
    model_.ForgetRefusal();
    QTableView::commitData(editor);
    committing_ = false;
    if (!typed) return;
    if (model_.LastEntryRefused()) {
      refused_ = editor;
    } else {
      refused_ = nullptr;
      model_.Refresh();
    }
  }

  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
    if (committing_) return;
    // The refused editor stays open unless the hint is RevertModelCache, as from Escape or
    // DropEditor.
    if (editor != nullptr && editor == refused_) {
      if (hint != QAbstractItemDelegate::RevertModelCache) {
        // Back to the refused cell once the event that left it is done.
        if (!restore_pending_) {
          restore_pending_ = true;
          // A zero timer lets the focus change in progress finish before focus returns;
          // restore_pending_ keeps one restore queued at a time.
          QTimer::singleShot(0, this, [this] { RestoreRefused(); });
        }
        return;
      }
      refused_ = nullptr;  // Escape: the cell keeps its stored value
    }
    // The tracked cell no longer has an editor.
    if (editing_.isValid() && indexWidget(editing_) == editor) editing_ = QPersistentModelIndex();
    QTableView::closeEditor(editor, hint);
  }

  void keyPressEvent(QKeyEvent* event) override {
    // Copy and Paste replace the view's handling of the standard shortcuts.
    if (event->matches(QKeySequence::Copy)) {
      Copy();
      return;
    }
    if (event->matches(QKeySequence::Paste)) {
      Paste();
      return;
    }
    // Only unmodified Enter commits and moves; on a refusal the cell stays put. Other keys go to
    // the base view.
    if ((event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) &&
        event->modifiers() == Qt::NoModifier) {
      if (CommitEditor()) MoveAfterEnter();
      return;
    }
    QTableView::keyPressEvent(event);
  }

 private:
  // Skipping cells that already have an editor lets Layout run again without duplicating controls;
  // the filter routes focus and Enter on each control to eventFilter.
  void OpenControls() {
    for (int c = 0; c < model_.columnCount(); ++c) {
      if (model_.ColumnKind(c) == TableModel::Kind::kText) continue;
      for (int r = 0; r < model_.rowCount(); ++r) {
        const QModelIndex index = model_.index(r, c);
        if (isPersistentEditorOpen(index)) continue;
        openPersistentEditor(index);
        if (QWidget* control = indexWidget(index)) control->installEventFilter(this);
      }
    }
  }

  // The cell a control covers.
  QModelIndex ControlCell(const QObject* control) const {
    // Linear search of every control cell; an invalid index means the object is not a control.
    for (int c = 0; c < model_.columnCount(); ++c) {
      if (model_.ColumnKind(c) == TableModel::Kind::kText) continue;
      for (int r = 0; r < model_.rowCount(); ++r) {
        const QModelIndex index = model_.index(r, c);
        if (indexWidget(index) == control) return index;
      }
    }
    return {};
  }

  // A control with the focus makes its cell current (Insert Row and Delete
  // Row work on the current row); Enter on it moves on as on a cell.
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) {
      const QModelIndex cell = ControlCell(object);
      if (cell.isValid() && cell != currentIndex()) {
        selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
      }
    } else if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if ((key->key() == Qt::Key_Enter || key->key() == Qt::Key_Return) &&
          key->modifiers() == Qt::NoModifier) {
        const QModelIndex cell = ControlCell(object);
        if (cell.isValid()) {
          // A refused typed entry elsewhere blocks the move, and the key is consumed.
          if (!CommitEditor()) return true;
          selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
          // The grid takes focus so the next current cell gets the keyboard.
          setFocus();
          MoveAfterEnter();
          return true;
        }
      }
    }
    return QTableView::eventFilter(object, event);
  }

  void RestoreRefused() {
    restore_pending_ = false;
    QWidget* editor = refused_;
    if (editor == nullptr) return;
    // If the current cell moved away, it is brought back to the refused cell before focus goes
    // there.
    if (editing_.isValid() && currentIndex() != QModelIndex(editing_)) {
      selectionModel()->setCurrentIndex(editing_, QItemSelectionModel::ClearAndSelect);
    }
    editor->setFocus();
    // Selecting all lets retyping replace the refused text.
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) edit->selectAll();
  }

  // The delegate's EnterPressed takes the same path as Enter on the grid.
  void EditorEnter(QWidget* /*editor*/) {
    if (CommitEditor()) MoveAfterEnter();
  }

  // Next row; from the last row the first row of the next typed column;
  // from the last column the first typed column.
  void MoveAfterEnter() {
    const int rows = model_.rowCount();
    const int columns = model_.columnCount();
    // An empty table has nowhere to move.
    if (rows == 0 || columns == 0) return;
    const QModelIndex current = currentIndex();
    if (!current.isValid()) {
      SetCurrent(0, FirstTypedColumn());
      return;
    }
    if (current.row() + 1 < rows) {
      SetCurrent(current.row() + 1, current.column());
      return;
    }
    // Example: 5 rows and current cell (4,2) try columns 3, 4, ... wrapping round; if column 3 is
    // typed the result is (0,3). Since k reaches the column count, the current column itself is
    // tried last; if no column is typed, it stays.
    int next = current.column();
    for (int k = 1; k <= columns; ++k) {
      const int c = (current.column() + k) % columns;
      if (model_.ColumnKind(c) == TableModel::Kind::kText) {
        next = c;
        break;
      }
    }
    SetCurrent(0, next);
  }

  // The selected range (or the current cell) as rows of tab-separated texts.
  void Copy() {
    // The bounding rectangle of the selected cells is taken as the range.
    QModelIndexList cells = selectionModel()->selectedIndexes();
    if (cells.isEmpty() && currentIndex().isValid()) cells << currentIndex();
    if (cells.isEmpty()) return;
    int top = cells.front().row(), bottom = top;
    int left = cells.front().column(), right = left;
    for (const QModelIndex& cell : cells) {
      top = std::min(top, cell.row());
      bottom = std::max(bottom, cell.row());
      left = std::min(left, cell.column());
      right = std::max(right, cell.column());
    }
    QStringList lines;
    for (int r = top; r <= bottom; ++r) {
      QStringList texts;
      for (int c = left; c <= right; ++c) {
        // Sub-table cells give an empty field so later columns stay aligned; other cells give
        // their edit text.
        texts << (model_.ColumnKind(c) == TableModel::Kind::kSubTable
                      ? QString()
                      : model_.index(r, c).data(Qt::EditRole).toString());
      }
      lines << texts.join(QLatin1Char('\t'));
    }
    // A 2x2 range becomes "a\tb\nc\td".
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
  }

  // Pastes a tab/newline block at the top-left of the selection, as one
  // edit of the document. Cells with controls keep their values. The block
  // is all or nothing: every cell is checked first, and one refused cell
  // leaves the table as it was, with one message that names it.
  void Paste() {
    if (!CommitEditor()) return;
    QString text = QApplication::clipboard()->text();
    // CRLF and lone CR become LF, so all three line-end styles split the same way.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    if (lines.isEmpty()) return;
    // The start is the first selected cell in row-major order, or the current cell when nothing is
    // selected.
    QModelIndex start = currentIndex();
    for (const QModelIndex& cell : selectionModel()->selectedIndexes()) {
      if (!start.isValid() || cell.row() < start.row() ||
          (cell.row() == start.row() && cell.column() < start.column())) {
        start = cell;
      }
    }
    if (!start.isValid()) return;
    const int top = start.row();
    const int left = start.column();
    tables::TGridTable* table = model_.Table();
    // Rows beyond the last are added while the table allows.
    int rows = model_.rowCount();
    // Only a table with row buttons grows, and whole groups are added until the block fits or
    // MaxRows is reached (0 means no limit). Example: 8 rows, top 6, 5 lines, group 2 gives 10,
    // then 12.
    if (table != nullptr && table->RowButtonsVisible()) {
      const int group = std::max(1, table->RowGroup());
      while (rows < top + static_cast<int>(lines.size()) &&
             (table->MaxRows() == 0 || rows < table->MaxRows())) {
        rows += group;
      }
    }
    // The checking pass: lines below the last row and fields past the last column are dropped, and
    // only typed columns are checked, using trimmed text.
    for (int i = 0; i < lines.size() && top + i < rows; ++i) {
      const QStringList texts = lines[i].split(QLatin1Char('\t'));
      for (int j = 0; j < texts.size() && left + j < model_.columnCount(); ++j) {
        const int c = left + j;
        if (model_.ColumnKind(c) != TableModel::Kind::kText) continue;
        const QString refusal = model_.EntryRefusal(c, texts[j].trimmed());
        if (refusal.isEmpty()) continue;
        dialogs_.Warning(
            QStringLiteral("Nothing was pasted: row %1, column \"%2\" cannot take \"%3\".\n%4")
                .arg(top + i + 1)
                .arg(model_.ColumnTitle(c), texts[j].trimmed(), refusal)
                .toStdString());
        // The offending cell is made current only if it exists already, since rows for the block
        // are not yet added.
        if (top + i < model_.rowCount()) SetCurrent(top + i, c);
        return;
      }
    }
    // Rows added for the block fill their last row group.
    const int end =
        rows > model_.rowCount() ? rows : std::min(rows, top + static_cast<int>(lines.size()));
    QList<QStringList> block;
    for (int i = 0; i < end - top; ++i) {
      block << (i < lines.size() ? lines[i].split(QLatin1Char('\t')) : QStringList());
    }
    // Nothing is selected when PasteBlock fails.
    if (block.isEmpty() || !model_.PasteBlock(top, left, block)) return;
    int last_row = top, last_column = left;
    for (int i = 0; i < lines.size() && top + i < rows; ++i) {
      const int width = static_cast<int>(lines[i].split(QLatin1Char('\t')).size());
      last_row = top + i;
      // The right edge is the widest pasted line, clipped to the last column.
      last_column = std::max(last_column, std::min(model_.columnCount() - 1, left + width - 1));
    }
    model_.Refresh();
    // NoUpdate moves only the current cell; the select below sets the range.
    selectionModel()->setCurrentIndex(model_.index(top, left), QItemSelectionModel::NoUpdate);
    selectionModel()->select(
        QItemSelection(model_.index(top, left), model_.index(last_row, last_column)),
        QItemSelectionModel::ClearAndSelect);
  }

  TableModel& model_;
  project::UserDialogs& dialogs_;
  CellTextDelegate* text_;
  ChoiceDelegate* choice_;
  SubTableButtonDelegate* button_;
  QPersistentModelIndex editing_;  // the typed cell with an open editor
  QPointer<QWidget> refused_;      // its editor while its entry is refused
  bool committing_ = false;
  bool restore_pending_ = false;
};

// The window.

TTableForm::TTableForm(tables::TGridTable& table, WindowHost& host, QWidget* parent)
    : QWidget(parent), table_(&table), host_(host) {
  setObjectName(QStringLiteral("TableForm"));
  // Runs before the model is built, so the model starts on a table that already has its minimum
  // rows.
  RaiseToMinRows();
  model_ = new TableModel(table, host.Document(), host.Dialogs(), this);
  grid_ = new TableGridView(*model_, host.Dialogs(), this);

  comments_ = new QLabel(this);
  comments_->setObjectName(QStringLiteral("Comments"));
  comments_->setWordWrap(true);
  comments_->setTextFormat(Qt::PlainText);
  picture_ = new QLabel(this);
  picture_->setObjectName(QStringLiteral("HelpPicture"));
  picture_->setAlignment(Qt::AlignTop | Qt::AlignLeft);

  add_row_ = new QPushButton(tr("&Add Row"), this);
  add_row_->setObjectName(QStringLiteral("AddRow"));
  insert_row_ = new QPushButton(tr("&Insert Row"), this);
  insert_row_->setObjectName(QStringLiteral("InsertRow"));
  // Alt+D is the main window's Data menu.
  delete_row_ = new QPushButton(tr("De&lete Row"), this);
  delete_row_->setObjectName(QStringLiteral("DeleteRow"));
  // Without auto-default, Enter in the grid cannot press one of these buttons.
  for (QPushButton* b : {add_row_, insert_row_, delete_row_}) b->setAutoDefault(false);

  // A twentieth of an inch, at least 2 px: 4 px at 96 DPI.
  const int margin = std::max(2, logicalDpiX() / 20);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->setSpacing(margin);
  auto* top = new QHBoxLayout;
  top->addWidget(grid_, 1);
  top->addWidget(picture_, 0, Qt::AlignTop);
  layout->addLayout(top, 1);
  layout->addWidget(comments_);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(add_row_);
  buttons->addWidget(insert_row_);
  buttons->addWidget(delete_row_);
  buttons->addStretch(1);
  layout->addLayout(buttons);

  connect(add_row_, &QPushButton::clicked, this, &TTableForm::AddTableRow);
  connect(insert_row_, &QPushButton::clicked, this, &TTableForm::InsertTableRow);
  connect(delete_row_, &QPushButton::clicked, this, &TTableForm::DeleteTableRow);
  connect(grid_->Buttons(), &SubTableButtonDelegate::ButtonClicked, this,
          &TTableForm::OpenSubTable);
  connect(model_, &TableModel::TableChanged, this, &TTableForm::UpdateButtons);
  connect(model_, &TableModel::TableGone, this, &TTableForm::OnTableGone);

  // Focusing the window focuses the grid.
  setFocusProxy(grid_);
  Refresh();
  // The first typed cell of row 0 starts as current.
  grid_->SetCurrent(0, grid_->FirstTypedColumn());
  // Observing starts once the window is built; the destructor stops it.
  host_.Document().AddObserver(this);
}

TTableForm::~TTableForm() {
  host_.Document().RemoveObserver(this);
  // Skipped when the table is already gone.
  if (table_ != nullptr) table_->SetWindowOpen(false);
}

void TTableForm::RaiseToMinRows() {
  if (table_ == nullptr || table_->RowCount() >= table_->MinRows()) return;
  const int group = std::max(1, table_->RowGroup());
  // The shortfall in whole groups, rounded up: MinRows 10, 3 rows, group 4 gives (7 + 3) / 4 = 2.
  const int groups = (table_->MinRows() - table_->RowCount() + group - 1) / group;
  RowOperation(
      [this, groups] { host_.Document().InsertRows(*table_, table_->RowCount(), groups); });
}

void TTableForm::DocumentChanged(const project::DocumentChange& change) {
  if (table_ == nullptr) return;
  using What = project::DocumentChange::What;
  switch (change.what) {
    case What::kRows:
      // Rows inserted or deleted above the row that owns this sub-table
      // renumber it.
      UpdateCaption();
      return;
    // These changes can alter captions, comments, pictures, columns and values, so everything is
    // rebuilt.
    case What::kUnits:
    case What::kStage:
    case What::kWhole:
      Refresh();
      return;
    case What::kField:
    // No window-level update is made for these changes.
    case What::kCells:
      return;
  }
}

// Requires HasTable(); table_ is null once the table is gone.
tables::TGridTable& TTableForm::Table() const {
  return *table_;
}

bool TTableForm::HasTable() const noexcept {
  return table_ != nullptr;
}

QTableView* TTableForm::Grid() const noexcept {
  return grid_;
}

void TTableForm::DropPendingInput() {
  grid_->DropEditor();
}

// With no table there is no input, so closing and other actions may go on.
bool TTableForm::CommitInput() {
  if (table_ == nullptr) return true;
  return grid_->CommitEditor();
}

void TTableForm::Refresh() {
  if (table_ == nullptr) return;
  UpdateCaption();
  const QString comments = FromStd(table_->Comments());
  comments_->setText(comments);
  comments_->setVisible(!comments.isEmpty());
  // HelpPicture names an image file or a Qt resource (":/...").
  const QPixmap picture(FromStd(table_->HelpPicture()));
  picture_->setPixmap(picture);
  // Hidden when no picture is named or when the named one fails to load.
  picture_->setVisible(!table_->HelpPicture().empty() && !picture.isNull());
  model_->Refresh();
  // Layout reads the refreshed model's rows and columns, so it comes after the model refresh.
  grid_->Layout();
  UpdateButtons();
}

void TTableForm::UpdateCaption() {
  if (table_ != nullptr) setWindowTitle(FromStd(table_->WindowCaption()));
}

void TTableForm::UpdateButtons() {
  if (table_ == nullptr) return;
  const bool visible = table_->RowButtonsVisible();
  for (QPushButton* b : {add_row_, insert_row_, delete_row_}) b->setVisible(visible);
  add_row_->setEnabled(table_->CanAddRows());
  insert_row_->setEnabled(table_->CanAddRows());
  delete_row_->setEnabled(table_->CanDeleteRows());
}

void TTableForm::showEvent(QShowEvent* event) {
  if (table_ != nullptr) {
    table_->SetWindowOpen(true);
    // The table may have changed while the window was hidden, so rows are topped up and the view
    // rebuilt.
    RaiseToMinRows();
    Refresh();
  }
  QWidget::showEvent(event);
}

void TTableForm::closeEvent(QCloseEvent* event) {
  // A refused entry keeps the window open.
  if (!CommitInput()) {
    event->ignore();
    return;
  }
  if (table_ != nullptr) table_->SetWindowOpen(false);
  event->accept();
  emit Closed();
}

// Only TableError and NumericError are caught and shown as warnings, which makes the result false;
// any other exception propagates.
template <class Operation>
bool TTableForm::RowOperation(Operation&& operation) {
  try {
    operation();
    return true;
  } catch (const tables::TableError& e) {
    host_.Dialogs().Warning(e.what());
  } catch (const numeric::NumericError& e) {
    host_.Dialogs().Warning(e.what());
  }
  return false;
}

void TTableForm::GrowToRows(int rows_before) {
  // Beyond 10 rows the grid was already scrolling, so the window keeps its size.
  if (rows_before > kMaxVisibleRows) return;
  grid_->updateGeometry();
  QWidget* frame = this;
  // Resizes the MDI sub-window frame or the top-level window; when the form sits inside another
  // widget, nothing is resized.
  if (!isWindow() && qobject_cast<QMdiSubWindow*>(parentWidget()) != nullptr) {
    frame = parentWidget();
  } else if (!isWindow()) {
    return;
  }
  // Activating the layout makes the size hint include the grid's new hint; the frame only grows,
  // never shrinks.
  layout()->activate();
  const QSize wanted = frame->sizeHint().expandedTo(frame->size());
  if (wanted != frame->size()) frame->resize(wanted);
}

void TTableForm::AddTableRow() {
  if (table_ == nullptr || !CommitInput() || !table_->CanAddRows()) return;
  const int before = table_->RowCount();
  const int column =
      grid_->currentIndex().isValid() ? grid_->currentIndex().column() : grid_->FirstTypedColumn();
  if (!RowOperation([this] { host_.Document().InsertRows(*table_, table_->RowCount(), 1); })) {
    return;
  }
  // The appended row has index equal to the old row count, and the previous column is kept.
  grid_->SetCurrent(before, column);
  GrowToRows(before);
  UpdateButtons();
  grid_->setFocus();
}

void TTableForm::InsertTableRow() {
  if (table_ == nullptr || !CommitInput() || !table_->CanAddRows()) return;
  const QModelIndex current = grid_->currentIndex();
  if (!current.isValid() || current.row() >= table_->RowCount()) {
    host_.Dialogs().Warning("Grid.Row not in valid range");
    return;
  }
  const int before = table_->RowCount();
  // Snaps to the start of the row's group: group 3, row 7 gives 6.
  const int row = current.row() - current.row() % table_->RowGroup();
  if (!RowOperation([this, row] { host_.Document().InsertRows(*table_, row, 1); })) return;
  grid_->SetCurrent(row, current.column());
  GrowToRows(before);
  UpdateButtons();
  grid_->setFocus();
}

void TTableForm::DeleteTableRow() {
  if (table_ == nullptr || !CommitInput() || !table_->CanDeleteRows()) return;
  const QModelIndex current = grid_->currentIndex();
  if (!current.isValid() || current.row() >= table_->RowCount()) {
    host_.Dialogs().Warning("Grid.Row not in valid range");
    return;
  }
  const int row = current.row() - current.row() % table_->RowGroup();
  const int column = current.column();
  if (!RowOperation([this, row] { host_.Document().DeleteRows(*table_, row, 1); })) return;
  // Deleting rows can destroy this table, and then OnTableGone has cleared table_.
  if (table_ == nullptr) return;
  // The same row index, or the last row if it is gone; an empty table gives -1, which SetCurrent
  // ignores.
  grid_->SetCurrent(std::min(row, table_->RowCount() - 1), column);
  UpdateButtons();
  grid_->setFocus();
}

void TTableForm::OpenSubTable(const QModelIndex& index) {
  if (table_ == nullptr || !CommitInput()) return;
  tables::TGridTable* sub = model_->SubTable(index);
  if (sub == nullptr) return;
  // A sub-table opened from a modal window is shown modal as well.
  host_.ShowTable(*sub, window()->windowModality() != Qt::NonModal);
}

void TTableForm::OnTableGone() {
  // A null table_ makes members of the form return early from here on.
  table_ = nullptr;
  emit TableGone();
  // Closed once the change that destroyed the table is done.
  QTimer::singleShot(0, this, [this] {
    QWidget* frame = this;
    // Inside an MDI area the sub-window frame is closed, not just the form.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) frame = sub;
    frame->close();
    frame->deleteLater();
  });
}

}  // namespace korvex::ui
