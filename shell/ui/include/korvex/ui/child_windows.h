#pragma once
// ChildWindows: the main window's bookkeeping of its children. It opens the
// window of a table or of a dialog (made on first use, brought to the front
// afterwards), finds them again, closes them (a table with the windows of
// its sub-tables), lets the active child commit its input before a command
// and keeps a refused entry's window in front. The table and dialog windows
// live in the frame's MDI area; a not-modal QDialog gets a window of its own
// beside the frame.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace korvex::tables {
class TGridTable;
}

namespace korvex::ui {

class WindowHost;
class TTextViewer;

class ChildWindows : public QObject {
  Q_OBJECT
 public:
  // Creates the window of a table (parented by the manager afterwards).
  using TableWindowFactory = std::function<QWidget*(tables::TGridTable&, WindowHost&)>;
  // Creates the dialog of class `name` ("TdlgTitle", "TDlgProp", ...).
  using DialogFactory = std::function<QWidget*(WindowHost&)>;

  // `frame` parents the modal and the not-modal dialogs.
  ChildWindows(QMdiArea& area, WindowHost& host, QWidget& frame);
  ~ChildWindows() override;

  void SetTableWindowFactory(TableWindowFactory f) { table_factory_ = std::move(f); }
  void RegisterDialog(const QString& name, DialogFactory f) { dialog_factories_[name] = f; }

  // Shows the table's window (created on first use, else brought to the
  // front); a modal one returns when it is closed.
  void ShowTable(tables::TGridTable& table, bool modal = false);
  // Closes the table's window and the windows of its sub-tables, if open.
  void CloseTable(tables::TGridTable& table);
  // Shows the dialog `name`, as a child of the frame's area or, for a
  // QDialog, modal or in a window of its own.
  void ShowDialog(const QString& name, bool modal = false);
  // Adds `widget` as a child window of the area, deleted when closed, and
  // brings it to the front.
  QMdiSubWindow* Add(QWidget* widget);
  // A child window with this property set stays open through CloseAll
  // (it shows nothing of one project in particular).
  static constexpr const char* kKeepOpen = "korvexKeepOpen";
  // Closes every child but those kept open; false when one refused (its
  // input not accepted).
  bool CloseAll();
  // Asks the active child (or the last one active) to commit its input;
  // false when it refused (its message shown).
  bool ActiveChildCommits();

  QMdiSubWindow* TableWindow(const tables::TGridTable& table) const;
  QMdiSubWindow* DialogWindow(const QString& name) const;
  QWidget* PopupDialog(const QString& name) const;
  TTextViewer* TextViewer(const QString& path) const;

 signals:
  // A command whose window is not made in this build (status-bar text).
  void Unavailable(const QString& what);
  // A dialog was closed (what the toolbar shows may follow it).
  void DialogClosed();

 private:
  void OnActivated(QMdiSubWindow* window);

  QMdiArea& area_;
  WindowHost& host_;
  QWidget& frame_;
  TableWindowFactory table_factory_;
  std::map<QString, DialogFactory> dialog_factories_;
  std::map<const tables::TGridTable*, QPointer<QMdiSubWindow>> table_windows_;
  std::map<QString, QPointer<QMdiSubWindow>> dialog_windows_;
  std::map<QString, QPointer<QWidget>> popup_dialogs_;
  QPointer<QMdiSubWindow> last_active_;
  bool reactivating_ = false;
};

}  // namespace korvex::ui
