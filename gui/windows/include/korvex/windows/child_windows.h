#pragma once
// ChildWindows: the main window's bookkeeping of its children. It opens the
// window of a table or of a dialog (made on first use, brought to the front
// afterwards), finds them again, closes them (a table with the windows of
// its sub-tables), lets the active child commit its input before a command
// and keeps a refused entry's window in front. The table and dialog windows
// live in the frame's MDI area; a not-modal QDialog gets a window of its own
// beside the frame.
//
// It also places the children of the area (window_layout.h): a new child
// opens inside the visible area, large enough for its content where the area
// allows, cascading from the top left, or where the user last left a window
// of its kind (remembered in the settings). No child is made smaller than
// its readable size: Cascade shows every title bar, Tile fills the area and
// lets it scroll where the windows do not fit, and a smaller frame keeps the
// windows that were in view in view as far as their size allows.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <map>
#include <vector>

#include "korvex/windows/window_layout.h"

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
  // brings it to the front; `preferred` (when given) is the content size it
  // asks for, else its own size hint.
  QMdiSubWindow* Add(QWidget* widget, QSize preferred = {});
  // A child window with this property set stays open through CloseAll
  // (it shows nothing of one project in particular).
  static constexpr const char* kKeepOpen = "korvexKeepOpen";
  // Closes every child but those kept open; false when one refused (its
  // input not accepted).
  bool CloseAll();
  // Asks the active child (or the last one active) to commit its input;
  // false when it refused (its message shown).
  bool ActiveChildCommits();

  // Window > Cascade (the active window last, on top) and Tile.
  void Cascade();
  void Tile();
  // The size below which a window's content cannot be read: its minimum
  // (fields beside their labels), and no less than a small table or graph.
  static QSize ReadableContentSize(const QWidget& content);
  // The frame size, title bar and borders included, of the largest input
  // dialog at its readable size: the area must hold it whole.
  QSize LargestDialogSize();
  // Forgets the remembered places and sizes and cascades the open windows at
  // the size of their content.
  void ResetPlaces();
  // The settings key under which a child's place is remembered: its
  // widget's object name, else its class (tables: "Table." and the name).
  static QString PlaceKey(const QMdiSubWindow& window);
  // The settings group of the remembered places (under the program's).
  static constexpr const char* kPlacesGroup = "Windows";

  QMdiSubWindow* TableWindow(const tables::TGridTable& table) const;
  QMdiSubWindow* DialogWindow(const QString& name) const;
  QWidget* PopupDialog(const QString& name) const;
  TTextViewer* TextViewer(const QString& path) const;

 signals:
  // A command whose window is not made in this build (status-bar text).
  void Unavailable(const QString& what);
  // A dialog was closed (what the toolbar shows may follow it).
  void DialogClosed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnActivated(QMdiSubWindow* window);
  // Places a child on its first showing: where it was left, else in the
  // cascade at the size of its content.
  void PlaceNew(QMdiSubWindow* window);
  // The title bar and borders around a child's content.
  QSize Decoration(QMdiSubWindow& window) const;
  // The frame size that shows the child's content without scroll bars.
  QSize ContentFrameSize(QMdiSubWindow& window) const;
  // The frame size below which the child's content cannot be read.
  QSize ReadableSize(QMdiSubWindow& window) const;
  // The area's size without scroll bars.
  QSize AreaSize() const;
  // Brings the view of the area back to its top left.
  void ScrollToOrigin();
  // The child moved and shrunk (not below its readable size) to lie inside
  // an area of `area`.
  void KeepInside(QMdiSubWindow* window, QSize area);
  void SavePlace(const QMdiSubWindow& window) const;
  int CascadeStep() const;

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
  bool placing_ = false;
};

}  // namespace korvex::ui
