#include "korvex/windows/child_windows.h"

#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <vector>

#include "korvex/tables/grid_table.h"
#include "korvex/windows/main_form.h"
#include "korvex/windows/table_form.h"
#include "korvex/windows/text_viewer.h"
#include "korvex/windows/window_host.h"

namespace korvex::ui {

namespace {

// The window of a table that is edited modally (the curve sets): closing
// the dialog closes the table form first, which commits its cell; a refused
// entry keeps the dialog open.
class ModalTableDialog final : public QDialog {
 public:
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

// Properties of the children the manager places.
constexpr const char* kPlaced = "korvexPlaced";            // placed on its first showing
constexpr const char* kContentSize = "korvexContentSize";  // the content size asked for
constexpr const char* kPlaceKey = "korvexPlaceKey";        // the settings key, where set

// Below this the area is not laid out yet (a frame not shown): nothing is
// bounded to it.
bool Usable(QSize area) {
  return area.width() >= 100 && area.height() >= 100;
}

bool Normal(const QMdiSubWindow& w) {
  return !(w.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

// The settings, in the group of the remembered places.
struct Places {
  Places() {
    s.beginGroup(kSettingsGroup);
    s.beginGroup(ChildWindows::kPlacesGroup);
  }
  QSettings s{kSettingsOrganization, kSettingsApplication};
};

}  // namespace

ChildWindows::ChildWindows(QMdiArea& area, WindowHost& host, QWidget& frame)
    : QObject(&frame), area_(area), host_(host), frame_(frame) {
  connect(&area_, &QMdiArea::subWindowActivated, this, &ChildWindows::OnActivated);
  // Every child of the area is placed, whoever adds it; a smaller frame
  // keeps them inside.
  area_.viewport()->installEventFilter(this);
  area_.installEventFilter(this);
  for (QMdiSubWindow* w : area_.subWindowList()) w->installEventFilter(this);
}

ChildWindows::~ChildWindows() {
  area_.viewport()->removeEventFilter(this);
  area_.removeEventFilter(this);
  for (QMdiSubWindow* w : area_.subWindowList()) SavePlace(*w);
  // The children may reach the project and its tables, which go before the
  // QObject children would.
  for (auto& [name, popup] : popup_dialogs_) delete popup.data();
  // No window left reaches back into the manager while it goes.
  for (QMdiSubWindow* w : area_.findChildren<QMdiSubWindow*>()) {
    w->disconnect(this);
    w->removeEventFilter(this);
  }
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

QMdiSubWindow* ChildWindows::Add(QWidget* widget, QSize preferred) {
  const QSize own = widget->testAttribute(Qt::WA_Resized) ? widget->size() : QSize();
  widget->setAttribute(Qt::WA_DeleteOnClose);
  QMdiSubWindow* w = area_.addSubWindow(widget);
  w->setAttribute(Qt::WA_DeleteOnClose);
  // The size the window gave itself before the area laid it out.
  if (own.isValid()) preferred = preferred.expandedTo(own);
  if (preferred.isValid()) w->setProperty(kContentSize, preferred);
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
  if (!ActiveChildCommits()) return;
  QWidget* form = table_factory_(table, host_);
  if (!form) return;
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
  // Room for a few rows at least; each table remembers its own place.
  w->setProperty(kContentSize, form->sizeHint().expandedTo(QSize(500, 260)));
  w->setProperty(kPlaceKey, "Table." + QString::fromStdString(table.Name()));
  table_windows_[&table] = w;
  // A destroyed table (a sub-table replaced or its row deleted) must not be
  // reached through the map again.
  const tables::TGridTable* key = &table;
  if (auto* tf = qobject_cast<TTableForm*>(form))
    connect(tf, &TTableForm::TableGone, this, [this, key] { table_windows_.erase(key); });
  std::erase_if(table_windows_, [](const auto& entry) { return entry.second.isNull(); });
  w->show();
  area_.setActiveSubWindow(w);
}

void ChildWindows::CloseTable(tables::TGridTable& table) {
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
  for (auto& w : windows)
    if (w) w->close();
}

void ChildWindows::ShowDialog(const QString& name, bool modal) {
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
    emit Unavailable(name.mid(name.startsWith("TDlg") || name.startsWith("Tdlg") ? 4 : 1));
    return;
  }
  if (!ActiveChildCommits()) return;
  QWidget* widget = it->second(host_);
  if (!widget) return;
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
  w->setProperty(kPlaceKey, name);
  dialog_windows_[name] = w;
  connect(w, &QObject::destroyed, this, &ChildWindows::DialogClosed);
  w->show();
  area_.setActiveSubWindow(w);
}

bool ChildWindows::CloseAll() {
  for (auto& [name, popup] : popup_dialogs_)
    if (popup) popup->close();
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

// ---------------------------------------------------------------------------
// Placement

QString ChildWindows::PlaceKey(const QMdiSubWindow& window) {
  const QString key = window.property(kPlaceKey).toString();
  if (!key.isEmpty()) return key;
  const QWidget* content = window.widget();
  if (!content) return QStringLiteral("Window");
  if (!content->objectName().isEmpty()) return content->objectName();
  const QString name = QString::fromLatin1(content->metaObject()->className()).section("::", -1);
  // Places are saved under the class names the windows had when they were
  // stored; a renamed window keeps its place under the stored name.
  if (name == QLatin1String("TDlgView3D")) return QStringLiteral("TDlgBlock");
  return name;
}

int ChildWindows::CascadeStep() const {
  return area_.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &area_) + 4;
}

QSize ChildWindows::Decoration(QMdiSubWindow& window) const {
  const QWidget* content = window.widget();
  QSize frame = content ? window.sizeHint() - content->sizeHint() : QSize(-1, -1);
  if (!content || !content->sizeHint().isValid() || frame.width() < 0 || frame.height() < 0)
    frame = QSize(8, area_.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &area_) + 4);
  return frame;
}

QSize ChildWindows::ContentFrameSize(QMdiSubWindow& window) const {
  QWidget* content = window.widget();
  if (!content) return window.sizeHint();
  if (content->layout()) content->layout()->activate();
  QSize wanted = content->sizeHint();
  // A size the window gave itself, or the one its opener asks for.
  if (content->testAttribute(Qt::WA_Resized)) wanted = wanted.expandedTo(content->size());
  const QSize asked = window.property(kContentSize).toSize();
  if (asked.isValid()) wanted = wanted.expandedTo(asked);
  return (wanted + Decoration(window)).expandedTo(ReadableSize(window));
}

QSize ChildWindows::ReadableContentSize(const QWidget& content) {
  // Below this no window of the program can be read (a graph without its
  // axes, a table without a row).
  constexpr QSize kLeast(260, 140);
  return content.minimumSizeHint().expandedTo(content.minimumSize()).expandedTo(kLeast);
}

QSize ChildWindows::ReadableSize(QMdiSubWindow& window) const {
  QWidget* content = window.widget();
  if (!content) return window.minimumSizeHint();
  if (content->layout()) content->layout()->activate();
  return (ReadableContentSize(*content) + Decoration(window)).expandedTo(window.minimumSizeHint());
}

QSize ChildWindows::LargestDialogSize() {
  QSize largest;
  for (const auto& [name, make] : dialog_factories_) {
    if (!make) continue;
    QWidget* dialog = make(host_);
    if (dialog == nullptr) continue;
    if (qobject_cast<QDialog*>(dialog) == nullptr) {
      if (dialog->layout()) dialog->layout()->activate();
      largest = largest.expandedTo(ReadableContentSize(*dialog));
    }
    delete dialog;
  }
  if (largest.isEmpty()) return {};
  QStyleOptionTitleBar title;
  title.initFrom(&area_);
  const int border = area_.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &area_);
  const int bar = area_.style()->pixelMetric(QStyle::PM_TitleBarHeight, &title, &area_);
  return largest + QSize(2 * border, bar + 2 * border);
}

QSize ChildWindows::AreaSize() const {
  return area_.maximumViewportSize();
}

void ChildWindows::ScrollToOrigin() {
  for (QScrollBar* bar : {area_.horizontalScrollBar(), area_.verticalScrollBar()})
    bar->setValue(bar->minimum());
}

void ChildWindows::PlaceNew(QMdiSubWindow* window) {
  if (!Normal(*window)) return;  // placed when it comes back to normal
  window->setProperty(kPlaced, true);
  const QSize area = area_.viewport()->size();
  QRect place;
  const QRect saved = Places().s.value(PlaceKey(*window)).toRect();
  if (saved.isValid()) {
    place = Usable(area) ? FitInside(saved, area, ReadableSize(*window)) : saved;
  } else {
    int index = 0;
    for (QMdiSubWindow* other : area_.subWindowList())
      if (other != window && other->isVisible() && Normal(*other)) ++index;
    const QSize size = ContentFrameSize(*window);
    place = Usable(area) ? CascadeRect(index, size, area, CascadeStep(), ReadableSize(*window))
                         : QRect(QPoint(), size);
  }
  placing_ = true;
  window->setGeometry(place);
  placing_ = false;
}

void ChildWindows::KeepInside(QMdiSubWindow* window, QSize area) {
  if (placing_ || !Usable(area) || !Normal(*window) || !window->property(kPlaced).toBool()) return;
  const QRect inside = FitInside(window->geometry(), area, ReadableSize(*window));
  if (inside == window->geometry()) return;
  placing_ = true;
  window->setGeometry(inside);
  placing_ = false;
}

void ChildWindows::SavePlace(const QMdiSubWindow& window) const {
  if (!window.property(kPlaced).toBool() || !Normal(window)) return;
  Places().s.setValue(PlaceKey(window), window.geometry());
}

void ChildWindows::Cascade() {
  // The active window last, so it ends on top and every other title bar
  // shows above it.
  std::vector<QMdiSubWindow*> windows;
  QMdiSubWindow* active = area_.activeSubWindow();
  for (QMdiSubWindow* w : area_.subWindowList(QMdiArea::CreationOrder))
    if (w->isVisible() && !w->isMinimized() && w != active) windows.push_back(w);
  if (active && active->isVisible() && !active->isMinimized()) windows.push_back(active);
  std::vector<QSize> wanted, readable;
  for (QMdiSubWindow* w : windows) {
    placing_ = true;
    if (w->isMaximized()) w->showNormal();
    placing_ = false;
    wanted.push_back(ContentFrameSize(*w));
    readable.push_back(ReadableSize(*w));
  }
  ScrollToOrigin();
  const std::vector<QRect> rects =
      CascadeRects(wanted, readable, area_.viewport()->size(), CascadeStep());
  for (std::size_t i = 0; i < windows.size(); ++i) {
    placing_ = true;
    windows[i]->setGeometry(rects[i]);
    placing_ = false;
    windows[i]->setProperty(kPlaced, true);
    windows[i]->raise();
  }
}

void ChildWindows::Tile() {
  std::vector<QMdiSubWindow*> windows;
  for (QMdiSubWindow* w : area_.subWindowList(QMdiArea::CreationOrder))
    if (w->isVisible() && !w->isMinimized()) windows.push_back(w);
  std::vector<QSize> readable;
  for (QMdiSubWindow* w : windows) {
    placing_ = true;
    if (w->isMaximized()) w->showNormal();
    placing_ = false;
    readable.push_back(ReadableSize(*w));
  }
  ScrollToOrigin();
  // Laid out in the area without scroll bars, less the room of those the
  // tiles need (a vertical bar narrows the area, a horizontal one lowers it).
  const QSize full = AreaSize();
  const int bar = area_.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &area_);
  QSize area = full;
  std::vector<QRect> cells;
  for (int pass = 0; pass < 3; ++pass) {
    cells = TileRects(readable, area);
    QRect all;
    for (const QRect& r : cells) all = all.united(r);
    const QSize next(full.width() - (all.height() > area.height() ? bar : 0),
                     full.height() - (all.width() > area.width() ? bar : 0));
    if (next == area) break;
    area = next;
  }
  for (std::size_t i = 0; i < windows.size(); ++i) {
    placing_ = true;
    windows[i]->setGeometry(cells[i]);
    placing_ = false;
    windows[i]->setProperty(kPlaced, true);
  }
}

void ChildWindows::ResetPlaces() {
  Places().s.remove(QString());
  Cascade();
}

bool ChildWindows::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &area_) {
    // A smaller frame keeps the windows that were in view in view (a
    // change of the scroll bars is no change of the frame).
    if (event->type() == QEvent::Resize) {
      const auto* resize = static_cast<QResizeEvent*>(event);
      // The area before, without scroll bars (the frame around it is the
      // same).
      const QSize old_area = resize->oldSize() - (resize->size() - AreaSize());
      for (QMdiSubWindow* w : area_.subWindowList())
        if (QRect(QPoint(), old_area).contains(w->geometry()) || !Usable(old_area))
          KeepInside(w, AreaSize());
    }
    return false;
  }
  if (watched == area_.viewport()) {
    // A child is polished before it is first shown (when added it is not
    // yet made).
    if (event->type() == QEvent::ChildPolished) {
      if (auto* w = qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child())) {
        w->installEventFilter(this);
        // The size a window gave itself, before the area lays it out (a
        // window shown maximized is placed when it comes back to normal).
        QWidget* content = w->widget();
        if (content && content->testAttribute(Qt::WA_Resized) &&
            !w->property(kContentSize).isValid())
          w->setProperty(kContentSize, content->size());
      }
    }
    return false;
  }
  auto* window = qobject_cast<QMdiSubWindow*>(watched);
  if (!window) return false;
  switch (event->type()) {
    case QEvent::Show:
      if (!window->property(kPlaced).toBool()) PlaceNew(window);
      break;
    case QEvent::WindowStateChange: {
      // Tile and Cascade bring windows back from maximized themselves; a
      // placed window that only became active or inactive stays.
      const auto* change = static_cast<QWindowStateChangeEvent*>(event);
      const Qt::WindowStates away =
          Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;
      const bool came_back = (change->oldState() & away) && !(window->windowState() & away);
      if (placing_ || (window->property(kPlaced).toBool() && !came_back)) break;
      // Back from maximized (the area maximizes a window activated after a
      // maximized one and restores that one): a window first shown
      // maximized is placed now, the others kept inside. After the window
      // has taken its normal geometry back.
      QMetaObject::invokeMethod(
          this,
          [this, w = QPointer<QMdiSubWindow>(window)] {
            if (!w || !w->isVisible() || !Normal(*w)) return;
            if (w->property(kPlaced).toBool())
              KeepInside(w, area_.viewport()->size());
            else
              PlaceNew(w);
          },
          Qt::QueuedConnection);
      break;
    }
    case QEvent::Resize: {
      // A window in view grown by its content (rows added) stays in view.
      const auto* resize = static_cast<QResizeEvent*>(event);
      const QSize area = area_.viewport()->size();
      if (QRect(QPoint(), area).contains(QRect(window->pos(), resize->oldSize())))
        KeepInside(window, area);
      break;
    }
    case QEvent::Close:
      SavePlace(*window);
      break;
    default:
      break;
  }
  return false;
}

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
