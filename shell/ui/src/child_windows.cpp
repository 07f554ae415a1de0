/*
 * Keeps track of the frame's child windows: table windows keyed by their table, MDI dialog windows
 * and separate popup dialogs keyed by name, and text viewers found by file path. New windows come
 * from the table factory and the named dialog factories; a missing factory only emits Unavailable.
 * Before a new window opens, and whenever activation leaves a sub-window, the input window being
 * left must commit; a refused commit keeps it in front. The maps hold guarded pointers, so the
 * entries of closed windows read as null until they are pruned.
 */
#include "korvex/ui/child_windows.h"

#include <QDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "korvex/tables/grid_table.h"
#include "korvex/ui/table_form.h"
#include "korvex/ui/text_viewer.h"
#include "korvex/ui/window_host.h"

namespace korvex::ui {

namespace {

// The window of a table that is edited modally (the curve sets): closing
// the dialog closes the table form first, which commits its cell; a refused
// entry keeps the dialog open.
class ModalTableDialog final : public QDialog {
 public:
  // The form becomes the dialog's child and loses delete-on-close, so closing it inside reject
  // only hides it, and the stack-held dialog still owns it.
  ModalTableDialog(QWidget* form, QWidget* parent) : QDialog(parent), form_(form) {
    setWindowTitle(form->windowTitle());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    form->setParent(this);
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    layout->addWidget(form);
    connect(form, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
    resize(form->sizeHint().expandedTo(QSize(640, 420)));
  }
  void reject() override {
    if (form_ && form_->isVisible() && !form_->close()) return;
    QDialog::reject();
  }

 private:
  QPointer<QWidget> form_;
};

}  // namespace

ChildWindows::ChildWindows(QMdiArea& area, WindowHost& host, QWidget& frame)
    : QObject(&frame), area_(area), host_(host), frame_(frame) {
  connect(&area_, &QMdiArea::subWindowActivated, this, &ChildWindows::OnActivated);
}

ChildWindows::~ChildWindows() {
  // The children may reach the project and its tables, which go before the
  // QObject children would.
  for (auto& [name, popup] : popup_dialogs_) delete popup.data();
  // No window left reaches back into the manager while it goes.
  for (QMdiSubWindow* w : area_.findChildren<QMdiSubWindow*>()) w->disconnect(this);
  disconnect(&area_, nullptr, this, nullptr);
  for (QMdiSubWindow* w : area_.subWindowList()) delete w;
}

QMdiSubWindow* ChildWindows::TableWindow(const tables::TGridTable& table) const {
  const auto it = table_windows_.find(&table);
  return it == table_windows_.end() ? nullptr : it->second.data();
}

QMdiSubWindow* ChildWindows::DialogWindow(const QString& name) const {
  const auto it = dialog_windows_.find(name);
  return it == dialog_windows_.end() ? nullptr : it->second.data();
}

QWidget* ChildWindows::PopupDialog(const QString& name) const {
  const auto it = popup_dialogs_.find(name);
  return it == popup_dialogs_.end() ? nullptr : it->second.data();
}

TTextViewer* ChildWindows::TextViewer(const QString& path) const {
  const QString wanted = QFileInfo(path).absoluteFilePath();
  for (QMdiSubWindow* w : area_.subWindowList())
    if (auto* v = qobject_cast<TTextViewer*>(w->widget()); v && v->FilePath() == wanted) return v;
  return nullptr;
}

// Making the new window active emits the activation signal, so OnActivated commits the window
// being left.
QMdiSubWindow* ChildWindows::Add(QWidget* widget) {
  widget->setAttribute(Qt::WA_DeleteOnClose);
  QMdiSubWindow* w = area_.addSubWindow(widget);
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  area_.setActiveSubWindow(w);
  return w;
}

void ChildWindows::ShowTable(tables::TGridTable& table, bool modal) {
  if (QMdiSubWindow* w = TableWindow(table)) {
    if (w->isMinimized()) w->showNormal();
    area_.setActiveSubWindow(w);
    return;
  }
  if (!table_factory_) {
    emit Unavailable(QString::fromStdString(table.WindowCaption()));
    return;
  }
  // The active window commits before the factory runs, so a refusal opens nothing and the factory
  // is never called.
  if (!ActiveChildCommits()) return;
  QWidget* form = table_factory_(table, host_);
  if (!form) return;
  // A modal table runs its own event loop here and is not entered in table_windows_; the form dies
  // with the stack-held dialog when this call returns.
  if (modal) {
    ModalTableDialog dialog(form, &frame_);
    // A table destroyed meanwhile (its row deleted) ends the dialog.
    connect(form, &QObject::destroyed, &dialog, &QDialog::reject);
    if (auto* tf = qobject_cast<TTableForm*>(form))
      connect(tf, &TTableForm::TableGone, &dialog, &QDialog::reject);
    dialog.exec();
    return;
  }
  form->setAttribute(Qt::WA_DeleteOnClose);
  QMdiSubWindow* w = area_.addSubWindow(form);
  w->setAttribute(Qt::WA_DeleteOnClose);
  // Room for a few rows at least, within the frame.
  w->resize(w->sizeHint().expandedTo(QSize(520, 300)).boundedTo(area_.viewport()->size()));
  table_windows_[&table] = w;
  // A destroyed table (a sub-table replaced or its row deleted) must not be
  // reached through the map again.
  const tables::TGridTable* key = &table;
  if (auto* tf = qobject_cast<TTableForm*>(form))
    connect(tf, &TTableForm::TableGone, this, [this, key] { table_windows_.erase(key); });
  // Entries whose window has closed stay as null pointers until this sweep drops them.
  std::erase_if(table_windows_, [](const auto& entry) { return entry.second.isNull(); });
  w->show();
  area_.setActiveSubWindow(w);
}

void ChildWindows::CloseTable(tables::TGridTable& table) {
  // belongs walks the Owner chain upward, so a sub-table of a sub-table counts too. The table
  // itself also matches, but it is skipped below and added last.
  auto belongs = [&table](const tables::TGridTable* t) {
    for (; t; t = t->Owner())
      if (t == &table) return true;
    return false;
  };
  // Sub-tables first, the table itself last. Only tables whose window is
  // still open (so the table is alive) are looked at.
  std::vector<QPointer<QMdiSubWindow>> windows;
  for (auto& [t, w] : table_windows_) {
    if (!w || t == &table) continue;
    auto* form = qobject_cast<TTableForm*>(w->widget());
    if (form && !form->HasTable()) continue;
    if (belongs(t)) windows.push_back(w);
  }
  if (auto it = table_windows_.find(&table); it != table_windows_.end() && it->second)
    windows.push_back(it->second);
  // The windows are collected first, so closing them cannot change the map while it is being
  // walked. A guarded pointer skips any window that an earlier close already removed.
  for (auto& w : windows)
    if (w) w->close();
}

void ChildWindows::ShowDialog(const QString& name, bool modal) {
  // A modal request closes an open popup of the same name and goes on to build a fresh modal
  // dialog; any other request brings the popup to the front.
  if (auto it = popup_dialogs_.find(name); it != popup_dialogs_.end() && it->second) {
    if (modal)
      it->second->close();
    else {
      it->second->raise();
      it->second->activateWindow();
      return;
    }
  }
  if (QMdiSubWindow* w = DialogWindow(name)) {
    if (w->isMinimized()) w->showNormal();
    area_.setActiveSubWindow(w);
    return;
  }
  const auto it = dialog_factories_.find(name);
  if (it == dialog_factories_.end() || !it->second) {
    // Example: TDlgProp gives Prop and TdlgCSD gives CSD; any other name loses only its first
    // character.
    emit Unavailable(name.mid(name.startsWith("TDlg") || name.startsWith("Tdlg") ? 4 : 1));
    return;
  }
  if (!ActiveChildCommits()) return;
  QWidget* widget = it->second(host_);
  if (!widget) return;
  // A QDialog becomes a top-level dialog of the frame instead of an MDI child. A modal one is
  // deleted right after exec, and DialogClosed is emitted then.
  if (auto* dialog = qobject_cast<QDialog*>(widget)) {
    dialog->setParent(&frame_, Qt::Dialog);
    if (modal) {
      dialog->exec();
      delete dialog;
      emit DialogClosed();
    } else {
      // Not modal: a window of its own beside the frame, reused while open.
      dialog->setAttribute(Qt::WA_DeleteOnClose);
      popup_dialogs_[name] = dialog;
      connect(dialog, &QObject::destroyed, this, &ChildWindows::DialogClosed);
      dialog->show();
    }
    return;
  }
  widget->setAttribute(Qt::WA_DeleteOnClose);
  QMdiSubWindow* w = area_.addSubWindow(widget);
  w->setAttribute(Qt::WA_DeleteOnClose);
  dialog_windows_[name] = w;
  connect(w, &QObject::destroyed, this, &ChildWindows::DialogClosed);
  w->show();
  area_.setActiveSubWindow(w);
}

bool ChildWindows::CloseAll() {
  for (auto& [name, popup] : popup_dialogs_)
    if (popup) popup->close();
  // close runs before the && so every window is asked, even after one has refused. Windows with
  // the kKeepOpen property stay and do not count as refusals, and popups are closed without
  // affecting the result.
  bool all = true;
  for (QMdiSubWindow* w : area_.subWindowList()) {
    if (w->property(kKeepOpen).toBool()) continue;
    all = w->close() && all;
  }
  return all;
}

bool ChildWindows::ActiveChildCommits() {
  QMdiSubWindow* w = area_.activeSubWindow();
  if (!w) w = last_active_;
  if (!w) return true;
  auto* input = dynamic_cast<InputWindow*>(w->widget());
  return !input || input->CommitInput();
}

// When activation leaves a window whose commit fails, it is turned back to that window;
// reactivating_ stops the activation signal this causes from running the check again. A null
// window (none active) leaves last_active_ as it was, and a previous window no longer in the area
// is let go.
void ChildWindows::OnActivated(QMdiSubWindow* window) {
  if (reactivating_) return;
  QMdiSubWindow* previous = last_active_;
  if (previous && previous != window) {
    auto* input = dynamic_cast<InputWindow*>(previous->widget());
    const bool committed = !input || input->CommitInput();
    if (!committed && window && area_.subWindowList().contains(previous)) {
      reactivating_ = true;
      area_.setActiveSubWindow(previous);
      reactivating_ = false;
      return;
    }
  }
  if (window) last_active_ = window;
}

}  // namespace korvex::ui
