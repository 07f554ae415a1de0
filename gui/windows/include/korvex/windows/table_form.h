#pragma once
// TTableForm: the editing window of one data-entry table.
//
// A grid (QTableView "Grid" over a TableModel) with the buttons "&Add Row",
// "&Insert Row" and "&Delete Row", the table's comments under the grid and
// its help picture beside it. Choice cells carry drop-down lists, sub-table
// cells buttons that open the sub-table's window through the WindowHost.
//
// Typed cells are committed when the cell is left (keys, mouse, Enter), when
// the grid loses the focus, when the main window calls CommitInput (on
// deactivation, before a menu opens) and on close. A refused entry (its
// message shown through the host's UserDialogs) stays in its cell for
// correction; the grid keeps the focus and a close is ignored. Enter moves
// down a column; from the last row to the first row of the next typed
// column; from the last column back to the first. Ctrl+C copies the selected
// range as tab and newline separated text, Ctrl+V pastes such a block at the
// current cell (rows are added as needed within the table's limits; the
// block is all or nothing: a value that is refused leaves the table as it
// was, with one message naming the cell).
//
// Every edit goes through the project document as one undoable edit: a
// typed cell, a pasted block, a row added, inserted or deleted. The window
// shows the table whoever changed it (another window, an undo or redo, a
// unit switch, another stage shown); a sub-table's caption follows the
// renumbering of its owners' rows.
//
// While shown the table is marked open (integer entries are checked only
// then). A table with fewer rows than MinRows gets its missing rows, as an
// edit, when the window opens. When the table is destroyed (a sub-table replaced by a new choice
// in its row, or its row deleted) the window emits TableGone, closes and
// deletes itself (or the QMdiSubWindow that holds it): hosts keep QPointers.
#include <QWidget>

#include "korvex/document/project_document.h"
#include "korvex/windows/window_host.h"

class QLabel;
class QPushButton;
class QTableView;

namespace korvex::ui {

class TableModel;
class TableGridView;

class TTableForm : public QWidget, public InputWindow, public project::DocumentObserver {
  Q_OBJECT

 public:
  // Raises the table's rows to MinRows.
  TTableForm(tables::TGridTable& table, WindowHost& host, QWidget* parent = nullptr);
  ~TTableForm() override;

  // The table shown; valid while HasTable().
  tables::TGridTable& Table() const;
  bool HasTable() const noexcept;
  // Commits the cell being typed; false (message shown, cell kept) when the
  // column refuses it.
  bool CommitInput() override;
  // The cell being typed keeps its stored value (as with Escape).
  void DropPendingInput() override;
  // Caption, header (unit labels), cell texts, comments, help picture and
  // buttons again from the table (after a unit change, a renumbering).
  void Refresh();

  QTableView* Grid() const noexcept;

  // DocumentObserver.
  void DocumentChanged(const project::DocumentChange& change) override;
  TableModel* Model() const noexcept { return model_; }

 signals:
  // The table was destroyed; the window closes itself.
  void TableGone();
  // The window accepted a close.
  void Closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void AddTableRow();
  void InsertTableRow();
  void DeleteTableRow();
  void OpenSubTable(const QModelIndex& index);
  void OnTableGone();
  void UpdateButtons();
  void UpdateCaption();
  void RaiseToMinRows();
  // Runs a row operation of the table; its errors are shown.
  template <class Operation>
  bool RowOperation(Operation&& operation);
  // Lets the window grow to show up to 10 rows.
  void GrowToRows(int rows_before);

  tables::TGridTable* table_;
  WindowHost& host_;
  TableModel* model_;
  TableGridView* grid_;
  QLabel* comments_;
  QLabel* picture_;
  QPushButton* add_row_;
  QPushButton* insert_row_;
  QPushButton* delete_row_;
};

}  // namespace korvex::ui
