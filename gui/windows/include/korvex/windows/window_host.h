#pragma once
// WindowHost: what a child window asks of the main window. The table windows
// open the windows of sub-tables through it, the dialogs open their tables,
// and every message box goes through its UserDialogs. Tests give a host of
// their own, so no modal box ever blocks them.
#include <QString>

namespace korvex::project {
class ProjectDocument;
class TProgramData;
class UserDialogs;
}  // namespace korvex::project
namespace korvex::tables {
class TGridTable;
}

namespace korvex::ui {

class WindowHost {
 public:
  virtual ~WindowHost() = default;
  // The open project: every edit goes through it, and it tells its
  // observers what changed.
  virtual project::ProjectDocument& Document() = 0;
  // The document's data (Document().Data()), for the windows that read it;
  // they change it through the document's edits.
  virtual const project::TProgramData& Project() const = 0;
  virtual project::UserDialogs& Dialogs() = 0;
  // Shows the table's window (creates it on first use, else brings it to
  // the front); modal windows return when closed.
  virtual void ShowTable(tables::TGridTable& table, bool modal = false) = 0;
  // Closes the table's window and the windows of its sub-tables, if open.
  virtual void CloseTable(tables::TGridTable& table) = 0;
  // The text-editor setting (empty: the built-in viewer).
  virtual QString EditorPath() const = 0;
  virtual void SetEditorPath(const QString& path) = 0;
};

// A child window that holds input. The main window asks it to commit when
// it is deactivated and before a menu opens; a refused commit (its message
// already shown) keeps it in front. Closing commits too: a window whose
// commit fails ignores the close. Undo and Redo from the keyboard first ask
// it to drop what is being typed in the field with the focus: the field
// shows again what it showed before the typing (nothing is stored).
class InputWindow {
 public:
  virtual ~InputWindow() = default;
  virtual bool CommitInput() = 0;
  virtual void DropPendingInput() {}
};

}  // namespace korvex::ui
