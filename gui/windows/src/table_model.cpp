/*
 * Presents one grid table to Qt views as a flat model that shows only its visible columns, which
 * `columns_` maps to the table's own column indices. Reads come straight from the table's columns.
 * Numeric text is turned into the user's locale on the way out and back into program form on the
 * way in. Edits and pastes go through the project document inside `Enter`, which turns a refused
 * entry into a warning and records it in `last_refused_`. The model registers itself as the
 * table's observer: cell changes repaint the whole grid, row changes are wrapped in a model reset
 * paired by `resetting_`, and destruction of the table leaves the model empty with `table_` null.
 */
#include "korvex/windows/table_model.h"

#include <algorithm>
#include <memory>
#include <string>

#include "korvex/document/project_document.h"
#include "korvex/numeric/numeric_error.h"
#include "korvex/project/user_dialogs.h"
#include "korvex/tables/column.h"
#include "korvex/tables/enum_column.h"
#include "korvex/tables/grid_table.h"
#include "korvex/tables/table_column.h"
#include "korvex/tables/table_error.h"
#include "korvex/windows/locale_numbers.h"

namespace korvex::ui {
namespace {

QString FromStd(const std::string& text) {
  return QString::fromStdString(text);
}

// Caption lines end in blanks that pad the grid's columns.
QString TrimmedRight(QString text) {
  while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
  return text;
}

// Columns with type code 0, 1 or 2 get locale number conversion and right alignment; any other
// code is shown and stored as plain text.
bool IsNumberColumn(int type_code) {
  return type_code == 0 || type_code == 1 || type_code == 2;
}

// The text a cell of `column` holds in a row just added.
std::string NewRowText(const tables::TColumn& column) {
  // Inserts the row into a clone rather than the table's column, so the real table is never
  // changed, and reads the text the clone gives its new row 0.
  std::unique_ptr<tables::TColumn> probe = column.Clone();
  probe->InsertRows(0, 1);
  return probe->GetText(0);
}

}  // namespace

TableModel::TableModel(tables::TGridTable& table, project::ProjectDocument& document,
                       project::UserDialogs& dialogs, QObject* parent)
    : QAbstractTableModel(parent), table_(&table), document_(document), dialogs_(dialogs) {
  // Must run before anything indexes `columns_`.
  MapColumns();
  // Cached so `CellChanged` can tell when the table's unit system has changed and the headers need
  // repainting.
  unit_system_ = table.UnitSystem();
  // The destructor unregisters only if the table still points at this model.
  table.SetObserver(this);
}

TableModel::~TableModel() {
  // Leaves the table's observer alone if another model registered after this one.
  if (table_ != nullptr && table_->Observer() == this) table_->SetObserver(nullptr);
}

// Model column i shows table column `columns_[i]`, with visible columns in ascending table order;
// e.g. if only table columns 0, 2 and 3 are visible, `columns_` is {0, 2, 3} and model column 1 is
// table column 2.
void TableModel::MapColumns() {
  columns_.clear();
  if (table_ == nullptr) return;
  for (int i = 0; i < table_->ColumnCount(); ++i) {
    if (table_->Column(i).Visible()) columns_.push_back(i);
  }
}

tables::TColumn& TableModel::Column(int column) const {
  // `at` throws `std::out_of_range` for a model column outside the map.
  return table_->Column(columns_.at(static_cast<std::size_t>(column)));
}

TableModel::Kind TableModel::ColumnKind(int column) const {
  // A missing table or an out-of-range column counts as plain text, so callers can ask about any
  // column.
  if (table_ == nullptr || column < 0 || column >= columnCount()) return Kind::kText;
  switch (Column(column).TypeCode()) {
    case tables::TEnumColumn::kTypeCode:
      return Kind::kChoice;
    case tables::TTableColumn::kTypeCode:
      return Kind::kSubTable;
    default:
      return Kind::kText;
  }
}

QStringList TableModel::ChoiceItems(int column) const {
  QStringList items;
  if (ColumnKind(column) != Kind::kChoice) return items;
  // The cast relies on the `kChoice` check above, which holds only for the enum column's type
  // code.
  for (const auto& item : static_cast<const tables::TEnumColumn&>(Column(column)).Items()) {
    items << FromStd(item);
  }
  return items;
}

QString TableModel::TopLeft() const {
  return table_ == nullptr ? QString() : FromStd(table_->TopLeft());
}

tables::TGridTable* TableModel::SubTable(const QModelIndex& index) const {
  if (!index.isValid() || table_ == nullptr || ColumnKind(index.column()) != Kind::kSubTable) {
    return nullptr;
  }
  // A row index past the table's rows yields no sub-table.
  if (index.row() >= table_->RowCount()) return nullptr;
  return Column(index.column()).GetSubTable(index.row());
}

int TableModel::rowCount(const QModelIndex& parent) const {
  // The model is flat: only the invisible root has rows or columns.
  if (parent.isValid() || table_ == nullptr) return 0;
  return table_->RowCount();
}

int TableModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid() || table_ == nullptr) return 0;
  return static_cast<int>(columns_.size());
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || table_ == nullptr || index.row() >= table_->RowCount() ||
      index.column() >= columnCount()) {
    return {};
  }
  const tables::TColumn& column = Column(index.column());
  const int row = index.row();
  switch (ColumnKind(index.column())) {
    case Kind::kChoice: {
      // A choice cell stores a 1-based item number; with items {"A","B"}, 2 shows "B", while 0 or
      // 3 fall through and show as the bare number.
      const int choice = column.GetInteger(row);
      // Gives an editor the raw number; `setData` treats an `int` value in a choice column as that
      // same number.
      if (role == kChoiceRole) return choice;
      if (role == Qt::EditRole) return QString::number(choice);
      if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        const QStringList items = ChoiceItems(index.column());
        if (choice >= 1 && choice <= items.size()) return items[choice - 1];
        return QString::number(choice);
      }
      return {};
    }
    case Kind::kSubTable:
      if (role == Qt::DisplayRole) {
        return FromStd(static_cast<const tables::TTableColumn&>(column).ButtonCaption(row));
      }
      return {};
    case Kind::kText:
      if (role == Qt::DisplayRole || role == Qt::EditRole) {
        const std::string text = column.GetText(row);
        // The column's text is in program form; number columns are shown in the locale's form.
        return IsNumberColumn(column.TypeCode()) ? ToLocaleNumberText(text) : FromStd(text);
      }
      if (role == Qt::TextAlignmentRole && IsNumberColumn(column.TypeCode())) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
      }
      return {};
  }
  return {};
}

template <class Setter>
bool TableModel::Enter(Setter&& setter, const QString& cell) {
  // Reset first, so `last_refused_` describes only this entry.
  last_refused_ = false;
  // A typed cell's message names it and says what to do.
  auto refused = [&](const char* what) {
    last_refused_ = true;
    // With no cell name (a paste), the warning is the error's own message.
    if (cell.isEmpty()) {
      dialogs_.Warning(what);
      return;
    }
    dialogs_.Warning(cell.toStdString() + ": " + what +
                     "\nCorrect the entry, or press Escape to keep the value the cell had.");
  };
  try {
    setter();
    return true;
  } catch (const numeric::NumericError& e) {
    // Entry errors, and expressions the evaluator cannot compute (a
    // negative square root, a division by zero): the cell keeps its value.
    refused(e.what());
  } catch (const tables::TableError& e) {
    refused(e.what());
  }
  // Only the two caught error types are turned into a refusal; any other exception leaves this
  // method.
  return false;
}

// Lets a caller clear the refusal flag without making an entry.
void TableModel::ForgetRefusal() noexcept {
  last_refused_ = false;
}

bool TableModel::SetCellText(const QModelIndex& index, const QString& text) {
  // Goes through the same path as an edit in a view, including `CellsEntered` and the refusal
  // warning.
  return setData(index, text, Qt::EditRole);
}

// Checks a candidate entry without storing it and returns the error text, or an empty string when
// the column would accept it. The text is converted exactly as `setData` converts it, so the check
// matches what would be stored.
QString TableModel::EntryRefusal(int column, const QString& text) const {
  if (table_ == nullptr || column < 0 || column >= columnCount()) return {};
  const tables::TColumn& c = Column(column);
  try {
    c.CheckText(IsNumberColumn(c.TypeCode()) ? ToProgramNumberText(text) : text.toStdString());
  } catch (const numeric::NumericError& e) {
    return FromStd(e.what());
  } catch (const tables::TableError& e) {
    return FromStd(e.what());
  }
  return {};
}

QString TableModel::ColumnTitle(int column) const {
  // Caption lines become one line for messages; "Free\nHeight" gives "Free Height".
  return headerData(column, Qt::Horizontal, Qt::DisplayRole)
      .toString()
      .replace(QLatin1Char('\n'), QLatin1Char(' '))
      .simplified();
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  last_refused_ = false;
  if (role != Qt::EditRole || !index.isValid() || table_ == nullptr ||
      index.row() >= table_->RowCount() || index.column() >= columnCount()) {
    return false;
  }
  tables::TColumn& column = Column(index.column());
  // The document is addressed by table column, not model column; hidden columns make the two
  // differ.
  const int table_column = columns_[static_cast<std::size_t>(index.column())];
  const int row = index.row();
  const Kind kind = ColumnKind(index.column());
  // Sub-table cells are edited through their own table, never by text.
  if (kind == Kind::kSubTable) return false;
  std::string text;
  // An `int` is a chosen item number; any other value, including a typed number in a choice
  // column, is taken as text.
  if (kind == Kind::kChoice && value.typeId() == QMetaType::Int) {
    const int choice = value.toInt();
    // Choosing the value already held succeeds without calling the document.
    if (choice == column.GetInteger(row)) return true;
    text = std::to_string(choice);
  } else {
    const QString typed = value.toString();
    text = IsNumberColumn(column.TypeCode()) ? ToProgramNumberText(typed) : typed.toStdString();
  }
  tables::TGridTable& table = *table_;
  // Names the cell for the warning, with 1-based rows; row index 2 gives "<title>, row 3".
  const QString cell = QStringLiteral("%1, row %2").arg(ColumnTitle(index.column())).arg(row + 1);
  // The edit goes through the document, not the column, and any refusal stops here with
  // `last_refused_` set.
  if (!Enter([&] { document_.SetCell(table, table_column, row, text); }, cell)) return false;
  emit CellsEntered(row, index.column(), row, index.column());
  return true;
}

// `row` may equal the row count, so a paste can begin just past the last row.
bool TableModel::PasteBlock(int row, int column, const QList<QStringList>& lines) {
  last_refused_ = false;
  if (table_ == nullptr || lines.isEmpty() || column < 0 || column >= columnCount() || row < 0 ||
      row > rowCount()) {
    return false;
  }
  // The block spans the table's columns from the first pasted one to the
  // last. A choice cell gets the number it holds, or holds in a new row, so
  // it keeps its value; sub-table cells are passed over. (A hidden column,
  // which no table of the program has, would get its cell text.)
  const int first = columns_[static_cast<std::size_t>(column)];
  // The block reaches the rightmost model column any line covers, clipped to the last one;
  // starting at column 1 of 5, lines of 2 and 6 texts give max(1, 2, 4) = 4.
  int last_model = column;
  for (const QStringList& texts : lines) {
    last_model = std::max(last_model,
                          std::min(columnCount() - 1, column + static_cast<int>(texts.size()) - 1));
  }
  // `first` and `last` are table columns, so the block also covers any hidden column between them.
  const int last = columns_[static_cast<std::size_t>(last_model)];
  std::vector<std::vector<std::string>> block;
  block.reserve(static_cast<std::size_t>(lines.size()));
  for (int i = 0; i < lines.size(); ++i) {
    const int r = row + i;
    std::vector<std::string> cells;
    for (int c = first; c <= last; ++c) {
      const tables::TColumn& col = table_->Column(c);
      // Finds the model column showing table column c, or -1 when c is hidden.
      const auto shown = std::find(columns_.begin(), columns_.end(), c);
      const int m = shown == columns_.end() ? -1 : static_cast<int>(shown - columns_.begin());
      // Index into the pasted line; because `columns_` is ascending, it is never negative for a
      // shown column.
      const int j = m - column;
      // Only text columns take pasted text, and only where the line is long enough; shorter lines
      // leave their trailing cells unchanged.
      if (m >= 0 && ColumnKind(m) == Kind::kText && j < lines[i].size()) {
        const QString typed = lines[i][j].trimmed();
        cells.push_back(IsNumberColumn(col.TypeCode()) ? ToProgramNumberText(typed)
                                                       : typed.toStdString());
      } else if (col.TypeCode() == tables::TTableColumn::kTypeCode) {
        // Sub-table cells get an empty string.
        cells.emplace_back();  // passed over
      } else {
        // Every other cell is resent unchanged: its current text, or, for a row the paste adds,
        // the text a new row would hold.
        cells.push_back(r < table_->RowCount() ? col.GetText(r) : NewRowText(col));
      }
    }
    block.push_back(std::move(cells));
  }
  tables::TGridTable& table = *table_;
  // The whole block is one document call, so all cells are entered or none; no cell name is
  // passed, so the warning is the bare message.
  if (!Enter([&] { document_.SetCells(table, row, first, block); })) return false;
  // The reported range is in model columns, from the first pasted row and column to the last.
  emit CellsEntered(row, column, row + static_cast<int>(lines.size()) - 1, last_model);
  return true;
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
  if (!index.isValid() || table_ == nullptr) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Sub-table cells can be selected but not edited.
  if (ColumnKind(index.column()) != Kind::kSubTable) f |= Qt::ItemIsEditable;
  return f;
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (table_ == nullptr) return {};
  if (orientation == Qt::Vertical) {
    if (role == Qt::DisplayRole && section >= 0 && section < table_->RowCount()) {
      // Rows are numbered from 1.
      return QString::number(section + 1);
    }
    return {};
  }
  if (section < 0 || section >= columnCount()) return {};
  if (role == Qt::DisplayRole) {
    const tables::TColumn& column = Column(section);
    QStringList lines;
    for (int i = 0; i < column.CaptionLineCount(); ++i) {
      // Each caption line is stripped of its padding and the lines are stacked in one header.
      lines << TrimmedRight(FromStd(column.GetCaptionLine(i)));
    }
    return lines.join(QLatin1Char('\n'));
  }
  return {};
}

// Repaints headers and cells without a reset, so selections and scroll positions survive.
void TableModel::Refresh() {
  if (table_ == nullptr) return;
  unit_system_ = table_->UnitSystem();
  if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
  if (rowCount() > 0 && columnCount() > 0) {
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  }
}

void TableModel::CellChanged(tables::TGridTable& table, int /*column*/, int /*row*/) {
  // Changes made while rows are being reset are covered by the reset's end.
  if (&table != table_ || resetting_) return;
  // A change may reach other cells: shared row groups, the caption of the
  // sub-table button when a choice replaced the row's sub-table.
  if (table.UnitSystem() != unit_system_) {
    unit_system_ = table.UnitSystem();
    if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
  }
  // The whole grid is repainted, not just the reported cell.
  if (rowCount() > 0 && columnCount() > 0) {
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  }
  emit TableChanged();
}

void TableModel::RowsAboutToChange(tables::TGridTable& table) {
  if (&table != table_ || resetting_) return;
  // The flag pairs this `beginResetModel` with one `endResetModel`; a second call before
  // `RowsChanged` is ignored.
  resetting_ = true;
  beginResetModel();
}

void TableModel::RowsChanged(tables::TGridTable& table) {
  // A `RowsChanged` without a matching `RowsAboutToChange` is ignored, so the reset is never ended
  // twice.
  if (&table != table_ || !resetting_) return;
  resetting_ = false;
  endResetModel();
  emit TableChanged();
}

void TableModel::TableDestroyed(tables::TGridTable& table) {
  if (&table != table_) return;
  // Reuses a reset already begun by `RowsAboutToChange`, so begin and end stay paired.
  if (!resetting_) beginResetModel();
  resetting_ = false;
  // From here on every method sees a null table and reports no rows or columns.
  table_ = nullptr;
  columns_.clear();
  endResetModel();
  emit TableGone();
}

}  // namespace korvex::ui
