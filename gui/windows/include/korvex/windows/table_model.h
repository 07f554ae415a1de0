#pragma once
// TableModel: the item model of one data-entry table (tables::TGridTable).
//
// The model shows the table's visible columns, one model column each, and
// refreshes from the table's observer hook (it registers as the table's
// TableObserver and unregisters when destroyed), so it shows every change of
// the table, whoever made it: a typed cell, another window, an undo or redo,
// a unit switch. Cells show the column texts, numbers with the locale's
// decimal separator. Typed text (with "." as separator) and pasted blocks go
// to the project document, each as one undoable edit. An entry error (or an
// expression the evaluator cannot compute) is shown through UserDialogs and
// the cell keeps its value.
//
// The table may be destroyed while the model lives (a sub-table replaced
// when its row's choice changes, or its row deleted): the model then shows
// nothing, forgets the table and emits TableGone().
#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

#include "korvex/tables/table_observer.h"

namespace korvex::project {
class ProjectDocument;
class UserDialogs;
}  // namespace korvex::project
namespace korvex::tables {
class TGridTable;
class TColumn;
}  // namespace korvex::tables

namespace korvex::ui {

class TableModel : public QAbstractTableModel, public tables::TableObserver {
  Q_OBJECT

 public:
  // What covers a cell in the window.
  enum class Kind {
    kText,      // typed into
    kChoice,    // a drop-down list (choice columns)
    kSubTable,  // a button that opens the row's sub-table
  };
  // data(): the 1-based choice of a choice cell (int).
  static constexpr int kChoiceRole = Qt::UserRole + 1;

  TableModel(tables::TGridTable& table, project::ProjectDocument& document,
             project::UserDialogs& dialogs, QObject* parent = nullptr);
  ~TableModel() override;

  // The table shown, nullptr once it has been destroyed.
  tables::TGridTable* Table() const noexcept { return table_; }
  // The table's column shown in model column `column`.
  tables::TColumn& Column(int column) const;
  Kind ColumnKind(int column) const;
  // Items of a choice column.
  QStringList ChoiceItems(int column) const;
  // Text of the header's top-left cell.
  QString TopLeft() const;
  // The sub-table of a sub-table cell (nullptr for other cells, or a row
  // without a sub-table).
  tables::TGridTable* SubTable(const QModelIndex& index) const;
  // Typed entry; false (message shown) when the column refuses the text.
  bool SetCellText(const QModelIndex& index, const QString& text);
  // Pastes rows of typed texts (locale numbers) with their top-left cell at
  // (row, column), one edit. Cells with controls keep their values; rows
  // are added below as the block needs. False (message shown, nothing
  // changed) when a text is refused or the table cannot take the rows.
  bool PasteBlock(int row, int column, const QList<QStringList>& lines);
  // The message a typed `text` in model column `column` would be refused
  // with; empty when it would be taken. Nothing is stored or shown.
  QString EntryRefusal(int column, const QString& text) const;
  // The header of a model column on one line ("Depth at Bottom of Layer (ft)").
  QString ColumnTitle(int column) const;
  // Whether the last setData was refused with a message.
  bool LastEntryRefused() const noexcept { return last_refused_; }
  void ForgetRefusal() noexcept;
  // Every cell text and the header again (after a commit, a unit change).
  void Refresh();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  // TableObserver.
  void CellChanged(tables::TGridTable& table, int column, int row) override;
  void RowsAboutToChange(tables::TGridTable& table) override;
  void RowsChanged(tables::TGridTable& table) override;
  void TableDestroyed(tables::TGridTable& table) override;

 signals:
  // A cell or the rows of the table changed (typed, pasted, set by code,
  // undone, redone).
  void TableChanged();
  // Cells this model stored as typed or pasted (model rows and columns, an
  // inclusive range); not sent for changes made elsewhere.
  void CellsEntered(int top, int left, int bottom, int right);
  // The table was destroyed; the model is empty from now on.
  void TableGone();

 private:
  void MapColumns();
  // Runs a setter; shows the message of an entry error (for a typed cell,
  // `cell` names it: "Column (unit), row 3", and the message says what to do).
  template <class Setter>
  bool Enter(Setter&& setter, const QString& cell = {});

  tables::TGridTable* table_;
  project::ProjectDocument& document_;
  project::UserDialogs& dialogs_;
  std::vector<int> columns_;  // visible table columns in order
  int unit_system_ = 0;       // of the header shown
  bool resetting_ = false;
  bool last_refused_ = false;
};

}  // namespace korvex::ui
