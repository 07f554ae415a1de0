/*
 * Implements the graph window. It has a canvas drawn by a TGraphPainter, a draggable legend box
 * floating over the canvas, a pointer read-out line below it, and a Plot menu whose actions change
 * the shared TGraphPlot settings, zoom, print and save pictures. Canvas mouse events go to the
 * form, which turns pixels into data through the current layout and zooms by editing the painter's
 * current axis ranges. Each change to the graph is followed by a legend refit, a relayout or a
 * repaint, and the menu is rebuilt from the graph each time it opens. TGraphWindows keeps one
 * sub-window per graph kind in an MDI area and spreads unit changes to every open window.
 */
#include "korvex/graphs/plot_form.h"

#include <QActionGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImageWriter>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRubberBand>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "korvex/graphs/plot_dialogs.h"
#include "korvex/project/user_dialogs.h"

namespace korvex::graphs {
namespace {

// Unpacks the packed value from PaletteColor, taking bits 16–23 as red, 8–15 as green and 0–7 as
// blue. Any higher bits are ignored.
QColor Palette(int position) {
  const std::uint32_t rgb = PaletteColor(position);
  return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>(rgb & 0xFF));
}

const QString kReadOutHint = QStringLiteral(
    "Point at the graph to read its values; drag a box to zoom in, right-click to zoom out.");

// The printer list is queried on every call, so installing or removing a printer while the window
// is open changes both the print path and the Page Setup item.
bool PrinterInstalled() {
  return !QPrinterInfo::availablePrinters().isEmpty();
}

}  // namespace

// The drawing surface: paints with the form's renderer and hands its mouse
// events to the form.
class TPlotCanvas : public QWidget {
 public:
  // Mouse tracking delivers move events with no button held, which the live read-out needs. Strong
  // focus lets the canvas take keyboard focus by click or Tab.
  explicit TPlotCanvas(TPlotForm& form) : QWidget(&form), form_(form) {
    setMouseTracking(true);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The painter gets the widget's full current rectangle, so each paint lays the graph out for
    // the present size.
    form_.Painter().paint(p, QRectF(rect()));
  }
  void resizeEvent(QResizeEvent*) override { form_.Relayout(); }
  void mouseMoveEvent(QMouseEvent* e) override { form_.MouseMoved(e->position().toPoint()); }
  void mousePressEvent(QMouseEvent* e) override {
    // The two buttons are tested separately and the middle button is ignored. Only the left
    // release is forwarded, because only a left drag opens the zoom band.
    if (e->button() == Qt::LeftButton) form_.LeftPressed(e->position().toPoint());
    if (e->button() == Qt::RightButton) form_.RightPressed(e->position().toPoint());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) form_.LeftReleased(e->position().toPoint());
  }

 private:
  TPlotForm& form_;
};

// The legend list: one entry per active line in its palette colour, " *"
// after the shown ones; dragged with the mouse, a double click toggles the
// entry's line.
class TLegendList : public QWidget {
 public:
  // The parent is the canvas, so the legend floats over the plot and its position is in canvas
  // coordinates. The autofilled white window role makes the box opaque.
  TLegendList(TPlotForm& form, QWidget* parent) : QWidget(parent), form_(form) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setCursor(Qt::SizeAllCursor);
    setToolTip(tr("Drag to move; double-click an entry to show or hide its line"));
  }

  void SetLegendFont(int points) {
    QFont f(QStringLiteral("Times New Roman"));
    f.setStyleHint(QFont::Serif);
    // The size is floored at 4 points. The form reads the resulting size back to keep LegendFont
    // consistent with what is actually shown.
    f.setPointSize(std::max(4, points));
    setFont(f);
  }
  // Each entry is one and a half text lines tall. For example, a font height of 16 px gives 24 px
  // rows.
  int ItemHeight() const { return fontMetrics().height() * 3 / 2; }

  // Entries: (line index, text, colour position).
  struct Entry {
    int line;
    QString text;
    int colour;
  };
  std::vector<Entry> Entries() const {
    std::vector<Entry> out;
    const TGraphPlot& g = form_.Graph();
    const auto& lines = g.Lines(LineGroup::kMain);
    int colour = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (!lines[i].Active) continue;
      std::string text = g.LineName(LineGroup::kMain, static_cast<int>(i));
      if (g.onGetCaption) g.onGetCaption(static_cast<int>(i), text);
      if (lines[i].Shown) text += " *";
      out.push_back({static_cast<int>(i), QString::fromStdString(text), colour++});
    }
    return out;
  }

  // A long legend is set in columns, so that it takes at most half the
  // plot's height and leaves a corner free of curves.
  void Refit() {
    const auto entries = Entries();
    int widest = 0;
    for (const auto& e : entries) {
      QString t = e.text;
      // Every entry is measured as if it carried the " *" mark, so showing or hiding a line never
      // changes the column width.
      if (!t.endsWith(" *")) t += " *";
      widest = std::max(widest, fontMetrics().horizontalAdvance(t));
    }
    // A quarter inch of screen resolution is added as a gap between columns.
    column_width_ = widest + logicalDpiX() / 4;
    const int count = static_cast<int>(entries.size());
    const int plot_height = form_.CanvasLayout().plot.Height();
    // LegendColumns is asked to fit the entries into half the plot height. Before the plot has a
    // height, a single column is used.
    const int columns = plot_height > 0 ? LegendColumns(count, ItemHeight(), plot_height / 2) : 1;
    // The rows are rounded up. For example, 10 entries in 3 columns need 4 rows.
    rows_ = std::max(1, (count + columns - 1) / columns);
    // With no entries, rows_ is 1 but min(0, 1) is 0, so the box shrinks to its 3 px border
    // height.
    resize(column_width_ * columns, std::min(count, rows_) * ItemHeight() + 3);
    KeepInside();
    update();
  }

  // Clamps the top-left corner so the whole box stays inside the canvas. When the box is larger
  // than the canvas, it is pinned to the top-left corner.
  void KeepInside() {
    if (!parentWidget()) return;
    const QSize area = parentWidget()->size();
    int x = std::clamp(pos().x(), 0, std::max(0, area.width() - width()));
    int y = std::clamp(pos().y(), 0, std::max(0, area.height() - height()));
    move(x, y);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::gray);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const int ih = ItemHeight();
    int i = 0;
    for (const auto& e : Entries()) {
      // Entries fill columns top to bottom: entry i goes to column i / rows_ and row i % rows_.
      // With 4 rows, entry 5 lands in column 1, row 1.
      const int x = (i / rows_) * column_width_, y = 1 + (i % rows_) * ih;
      p.setPen(Palette(e.colour));
      // The text is inset by a sixteenth of an inch from the column's left edge.
      p.drawText(QRect(x + logicalDpiX() / 16, y, column_width_, ih),
                 Qt::AlignLeft | Qt::AlignVCenter, e.text);
      ++i;
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) {
      // The grab point is kept in legend coordinates, so dragging moves the box by the pointer's
      // offset instead of jumping its corner to the pointer.
      grab_ = e->position().toPoint();
      dragging_ = true;
    }
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!dragging_) return;
    move(mapToParent(e->position().toPoint() - grab_));
    KeepInside();
    // Marks the legend as placed by hand, so Relayout stops moving it to the default corner.
    form_.LegendMovedByHand();
  }
  void mouseReleaseEvent(QMouseEvent*) override { dragging_ = false; }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    // This reverses the paint layout: the 1 px top border is removed before dividing by row
    // height, and the index is column * rows_ + row. For example, with 24 px rows, 4 rows and a
    // click 60 px down in the second column, the row is 2 and the index is 6. The divisors are
    // kept at 1 or more.
    const int row = (static_cast<int>(e->position().y()) - 1) / std::max(1, ItemHeight());
    const int column = static_cast<int>(e->position().x()) / std::max(1, column_width_);
    const int index = column * rows_ + row;
    const auto entries = Entries();
    // The row check rejects clicks below the last row. The index check rejects empty cells at the
    // end of the last column.
    if (row >= 0 && row < rows_ && index >= 0 && index < static_cast<int>(entries.size()))
      form_.ToggleLineShown(entries[static_cast<std::size_t>(index)].line);
  }

 private:
  TPlotForm& form_;
  QPoint grab_;
  bool dragging_ = false;
  // Both start at 1 because paintEvent divides by rows_ and the double-click handler can run
  // before any Refit.
  int column_width_ = 1;
  int rows_ = 1;
};

// The painter is built from the graph before the body runs, so the opening range can be set at
// once. ResetActiveLines comes before the legend is built, so its first Refit sees the reset
// flags.
TPlotForm::TPlotForm(TGraphPlot& graph, project::UserDialogs& dialogs, QWidget* parent)
    : QWidget(parent), graph_(graph), dialogs_(dialogs), painter_(graph) {
  OpenWhereTheCurvesBend();
  setWindowTitle(QString::fromStdString(graph_.Caption));
  setAttribute(Qt::WA_DeleteOnClose, false);
  graph_.ResetActiveLines();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  menu_bar_ = new QMenuBar(this);
  layout->setMenuBar(menu_bar_);
  canvas_ = new TPlotCanvas(*this);
  layout->addWidget(canvas_, 1);
  // The pointer read-out: a line below the graph, inside the window.
  readout_ = new QLabel(this);
  readout_->setObjectName(QStringLiteral("ReadOut"));
  readout_->setContentsMargins(6, 2, 6, 2);
  readout_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  readout_->setText(kReadOutHint);
  layout->addWidget(readout_);
  legend_ = new TLegendList(*this, canvas_);
  // LegendFont is in tenths of SizeFont. For example, SizeFont 15 and LegendFont 8 give 12 points.
  legend_->SetLegendFont(graph_.SizeFont * graph_.LegendFont / 10);
  // The value is recomputed from the size actually set, so the 4-point floor is stored. With
  // SizeFont 10 and LegendFont 2, the legend gets 4 points and LegendFont becomes 4.
  graph_.LegendFont = legend_->font().pointSize() * 10 / std::max(1, graph_.SizeFont);
  legend_->Refit();
  // The legend is hidden when the graph has no main lines, even if ShowLegend is set.
  legend_->setVisible(graph_.ShowLegend && graph_.GetLineCount(LineGroup::kMain) > 0);
  band_ = new QRubberBand(QRubberBand::Rectangle, canvas_);
  BuildMenu();
  resize(800, 600);
}

TPlotForm::~TPlotForm() = default;

QWidget* TPlotForm::Canvas() const {
  return canvas_;
}
QWidget* TPlotForm::Legend() const {
  return legend_;
}

// The layout is not cached. Every call recomputes it from the canvas's current size and
// resolution, so it always matches what is on screen.
TPlotLayout TPlotForm::CanvasLayout() const {
  return painter_.Layout(QRectF(canvas_->rect()), canvas_->logicalDpiX(), canvas_->logicalDpiY());
}

void TPlotForm::BuildMenu() {
  menu_ = menu_bar_->addMenu(tr("&Plot"));
  legend_action_ = menu_->addAction(tr("Show &Legend"), this, &TPlotForm::ToggleLegend);
  legend_action_->setCheckable(true);
  layers_action_ = menu_->addAction(tr("Show &Soil Layer"), this, &TPlotForm::ToggleLayers);
  layers_action_->setCheckable(true);
  wall_action_ = menu_->addAction(tr("Show &Wall Geometry"), this, &TPlotForm::ToggleWall);
  wall_action_->setCheckable(true);

  QMenu* markers = menu_->addMenu(tr("Show &Markers"));
  auto* marker_group = new QActionGroup(markers);
  // Each step is the number of increments between markers, with 0 meaning none. The exclusive
  // action group keeps a single item checked, and the initial check comes from graph_.Markers.
  const std::array<std::pair<const char*, int>, 6> marker_items = {{{"&Never", 0},
                                                                    {"Every &Increment", 1},
                                                                    {"Every &2 Increments", 2},
                                                                    {"Every &3 Incrments", 3},
                                                                    {"Every &5 Increments", 5},
                                                                    {"Every &10 Incements", 10}}};
  for (const auto& [text, every] : marker_items) {
    QAction* a = markers->addAction(tr(text));
    a->setCheckable(true);
    a->setChecked(graph_.Markers == every);
    a->setData(every);
    marker_group->addAction(a);
    // The binding is copied into a named capture so each action keeps its own value, because
    // structured bindings cannot be captured directly before C++20.
    connect(a, &QAction::triggered, this, [this, every = every] { SetMarkers(every); });
  }

  font_menu_ = menu_->addMenu(tr("&Font Size"));
  auto* font_group = new QActionGroup(font_menu_);
  // The values are in tenths of the default size, so 15 means one and a half times the default.
  const std::array<std::pair<const char*, int>, 6> font_items = {{{"&Default", 10},
                                                                  {"1.5 * Default", 15},
                                                                  {"2 * Default", 20},
                                                                  {"2.5 * Default", 25},
                                                                  {"3 * Default", 30},
                                                                  {"4 * Default", 40}}};
  for (const auto& [text, size] : font_items) {
    QAction* a = font_menu_->addAction(tr(text));
    a->setCheckable(true);
    a->setChecked(graph_.SizeFont == size);
    font_group->addAction(a);
    connect(a, &QAction::triggered, this, [this, size = size] { SetFontSize(size); });
  }
  width_menu_ = menu_->addMenu(tr("L&ine Width"));
  auto* width_group = new QActionGroup(width_menu_);
  const std::array<std::pair<const char*, int>, 5> width_items = {{{"&Default", 1},
                                                                   {"2 * Default", 2},
                                                                   {"4 * Default", 4},
                                                                   {"6 * Default", 6},
                                                                   {"10 * Default", 10}}};
  for (const auto& [text, width] : width_items) {
    QAction* a = width_menu_->addAction(tr(text));
    a->setCheckable(true);
    a->setChecked(graph_.WidthLine == width);
    width_group->addAction(a);
    connect(a, &QAction::triggered, this, [this, width = width] { SetLineWidth(width); });
  }
  // Both size submenus appear only when the graph's ShowFontWidth flag allows them.
  font_menu_->menuAction()->setVisible(graph_.ShowFontWidth);
  width_menu_->menuAction()->setVisible(graph_.ShowFontWidth);

  // The run summary's units, or the engine's as the report prints them.
  units_menu_ = menu_->addMenu(tr("U&nits"));
  auto* units_group = new QActionGroup(units_menu_);
  // The actions are created without text because their names depend on the graph's units and are
  // filled in by RefreshMenu. They are stored by enum value, so units_actions_ needs one slot per
  // value.
  for (const GraphUnits u : {GraphUnits::kSummary, GraphUnits::kEngine}) {
    QAction* a = units_menu_->addAction(QString());
    a->setCheckable(true);
    units_group->addAction(a);
    connect(a, &QAction::triggered, this, [this, u] {
      // Picking the unit already in use does nothing. Otherwise the signal goes to TGraphWindows,
      // which applies the unit to every open window.
      if (u != units_) emit UnitsChosen(u);
    });
    units_actions_[static_cast<std::size_t>(u)] = a;
  }

  menu_->addAction(tr("&Graph Title"), this, &TPlotForm::EditCaption);
  menu_->addAction(tr("&Edit Legend"), this, &TPlotForm::EditLineNames);
  menu_->addAction(tr("&Active Curves"), this, &TPlotForm::ChooseActiveGraphs);
  menu_->addSeparator();
  print_action_ = menu_->addAction(tr("&Print..."), this, &TPlotForm::PrintGraph);
  print_action_->setShortcut(QKeySequence::Print);
  page_action_ = menu_->addAction(tr("Page Set&up"), this, &TPlotForm::SetUpPage);
  // No Ctrl+S here: in every window, a graph's included, Save saves the
  // project, so the key never means two things and never loses an edit to a
  // picture dialog. The picture is saved from this menu.
  menu_->addAction(tr("Save &To Disk..."), this, &TPlotForm::SaveGraph);
  menu_->addSeparator();
  // The menu is refreshed each time it opens, so the checks, visibility and line list reflect
  // changes made elsewhere since it was built.
  connect(menu_, &QMenu::aboutToShow, this, &TPlotForm::RefreshMenu);
  RefreshMenu();
  // Ctrl+Z is Undo in every window; the Plot menu opens with Alt+P (its
  // mnemonic).
}

// Besides syncing the checks, this rebuilds the per-line entries at the end of the menu. The old
// entries are removed and released with deleteLater, so none is destroyed while an event involving
// it may still be in progress.
void TPlotForm::RefreshMenu() {
  legend_action_->setChecked(graph_.ShowLegend);
  for (const GraphUnits u : {GraphUnits::kSummary, GraphUnits::kEngine}) {
    QAction* a = units_actions_[static_cast<std::size_t>(u)];
    a->setText(QString::fromStdString(GraphUnitsName(u, graph_.Units())));
    a->setChecked(u == units_);
  }
  layers_action_->setVisible(graph_.GetLineCount(LineGroup::kLayers) > 0);
  layers_action_->setChecked(graph_.ShowLayers);
  wall_action_->setVisible(graph_.WallLineCount > 0);
  // The wall item can be used only while the soil layers are shown.
  wall_action_->setEnabled(graph_.ShowLayers);
  wall_action_->setChecked(graph_.ShowWall);
  // Printing goes to a PDF file when no printer is installed.
  print_action_->setEnabled(true);
  page_action_->setEnabled(PrinterInstalled());
  for (QAction* a : line_actions_) {
    menu_->removeAction(a);
    a->deleteLater();
  }
  line_actions_.clear();
  const auto& lines = graph_.Lines(LineGroup::kMain);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Only active lines get an entry. Each entry's check shows whether the line is drawn, and
    // triggering it toggles that line.
    if (!lines[i].Active) continue;
    std::string text = graph_.LineName(LineGroup::kMain, static_cast<int>(i));
    if (graph_.onGetCaption) graph_.onGetCaption(static_cast<int>(i), text);
    QAction* a = menu_->addAction(QString::fromStdString(text));
    a->setCheckable(true);
    a->setChecked(lines[i].Shown);
    const int line = static_cast<int>(i);
    connect(a, &QAction::triggered, this, [this, line] { ToggleLineShown(line); });
    line_actions_.push_back(a);
  }
}

void TPlotForm::LegendMovedByHand() {
  legend_moved_ = true;
}

// The legend is refitted first so that the default placement uses its new size. KeepInside runs
// last to pull a hand-placed legend back inside a canvas that has shrunk.
void TPlotForm::Relayout() {
  if (legend_) legend_->Refit();
  // Until it is dragged, the legend goes to the corner that hides the
  // fewest curves of the graph as the window is now.
  if (!legend_moved_ && canvas_->width() > 0) PlaceLegendDefault();
  if (legend_) legend_->KeepInside();
  canvas_->update();
}

void TPlotForm::SetUnitChoice(GraphUnits units) {
  units_ = units;
  RefreshMenu();
}

// A painter rebuilt from the graph drops any zoom. The opening range, active lines, legend, menu
// and read-out are then reset in the same order the constructor uses.
void TPlotForm::Rescale() {
  painter_ = TGraphPainter(graph_);
  OpenWhereTheCurvesBend();
  graph_.ResetActiveLines();
  RefitLegend();
  legend_->setVisible(graph_.ShowLegend && graph_.GetLineCount(LineGroup::kMain) > 0);
  RefreshMenu();
  readout_->setText(kReadOutHint);
  Relayout();
}

// Panel 0's current range is replaced only when the X axis is not on top, the painter is scaled
// and CurvesRange finds a range. The full range is left unchanged, which is what lets zooming out
// reach the last points.
void TPlotForm::OpenWhereTheCurvesBend() {
  // A graph of curves (the p-y curves) opens where they bend, as its
  // figures show it; zooming out reaches their last points.
  if (!graph_.XOnTop && painter_.Scaled())
    if (const auto range = CurvesRange(graph_.Lines(LineGroup::kMain)))
      painter_.Current(0) = *range;
}

void TPlotForm::PlaceLegendDefault() {
  // The corner of the plot where the legend hides the least of the curves.
  const TPlotLayout l = CanvasLayout();
  // The corner comes from the painter, given the plot layout, the legend's current size and the
  // canvas resolution.
  legend_->move(
      painter_.LegendCorner(l, legend_->size(), canvas_->logicalDpiX(), canvas_->logicalDpiY()));
  legend_->KeepInside();
}

void TPlotForm::RefitLegend() {
  legend_->SetLegendFont(graph_.SizeFont * graph_.LegendFont / 10);
  legend_->Refit();
}

// Gives the legend's top-left corner as a fraction of the plot area. For example, with the plot's
// left edge at 50, a width of 400 and the legend at x = 250, x gives 0.5. Printing and picture
// saving pass this on, so the legend keeps its relative place at another size. It returns nothing
// when the canvas or plot has no area.
std::optional<QPointF> TPlotForm::LegendFraction() const {
  if (!legend_ || canvas_->width() <= 0 || canvas_->height() <= 0) return std::nullopt;
  // The box keeps its place relative to the plot of the window.
  const TPlotLayout l = CanvasLayout();
  if (l.plot.Width() <= 0 || l.plot.Height() <= 0) return std::nullopt;
  return QPointF(static_cast<double>(legend_->x() - l.plot.left) / l.plot.Width(),
                 static_cast<double>(legend_->y() - l.plot.top) / l.plot.Height());
}

void TPlotForm::SetMarkers(int every) {
  // Negative steps are stored as 0, which means no markers.
  graph_.Markers = std::max(0, every);
  canvas_->update();
}

// A font size of at least 1 is stored. The legend font is derived from it, so the legend is
// refitted, and the resized box then needs a relayout.
void TPlotForm::SetFontSize(int size_font) {
  graph_.SizeFont = std::max(1, size_font);
  RefitLegend();
  Relayout();
}

void TPlotForm::SetLineWidth(int width) {
  graph_.WidthLine = std::max(1, width);
  canvas_->update();
}

void TPlotForm::ToggleLegend() {
  graph_.ShowLegend = !graph_.ShowLegend;
  // Visibility uses the same rule as the constructor: the legend shows only when it is switched on
  // and the graph has main lines.
  legend_->setVisible(graph_.ShowLegend && graph_.GetLineCount(LineGroup::kMain) > 0);
  canvas_->update();
}

void TPlotForm::ToggleLayers() {
  graph_.ShowLayers = !graph_.ShowLayers;
  Relayout();
}

void TPlotForm::ToggleWall() {
  graph_.ShowWall = !graph_.ShowWall;
  Relayout();
}

// An index out of range is ignored. The refit rebuilds the legend, whose entry gains or loses its
// " *" mark.
void TPlotForm::ToggleLineShown(int line) {
  auto& lines = graph_.Lines(LineGroup::kMain);
  if (line < 0 || line >= static_cast<int>(lines.size())) return;
  lines[static_cast<std::size_t>(line)].Shown = !lines[static_cast<std::size_t>(line)].Shown;
  legend_->Refit();
  canvas_->update();
}

void TPlotForm::SetActiveLines(const std::vector<bool>& active) {
  auto& lines = graph_.Lines(LineGroup::kMain);
  // Only the lines covered by both vectors are changed. Surplus entries on either side are
  // ignored.
  for (std::size_t i = 0; i < lines.size() && i < active.size(); ++i) lines[i].Active = active[i];
  legend_->Refit();
  RefreshMenu();
  canvas_->update();
}

void TPlotForm::SetLineNames(const std::vector<QString>& names) {
  auto& lines = graph_.Lines(LineGroup::kMain);
  for (std::size_t i = 0; i < lines.size() && i < names.size(); ++i)
    lines[i].Name = names[i].toStdString();
  legend_->Refit();
  RefreshMenu();
  canvas_->update();
}

void TPlotForm::SetTitle(const QString& title, bool on_top) {
  graph_.Title = title.toStdString();
  graph_.TitleOnTop = on_top;
  Relayout();
}

// Only the horizontal position is tested, and the first panel whose span contains it wins. When
// none matches, panel 0 is returned, so callers always get an index into panels.
int TPlotForm::PanelAt(const TPlotLayout& l, QPoint pos) const {
  for (int i = 0; i < l.panel_count; ++i) {
    const TPixelRect& r = l.panels[static_cast<std::size_t>(i)];
    if (pos.x() >= r.left && pos.x() <= r.right) return i;
  }
  return 0;
}

void TPlotForm::MouseMoved(QPoint pos) {
  const TPlotLayout l = CanvasLayout();
  // The pointer is clamped into the plot, so the read-out shows edge values while the pointer is
  // over the margins. The max calls keep the bounds ordered if the plot rectangle is inverted.
  const QPoint clamped(std::clamp(pos.x(), l.plot.left, std::max(l.plot.left, l.plot.right)),
                       std::clamp(pos.y(), l.plot.top, std::max(l.plot.top, l.plot.bottom)));
  const int panel = PanelAt(l, clamped);
  const auto value = PixelToData(clamped.x(), clamped.y(), painter_.Current(panel),
                                 l.panels[static_cast<std::size_t>(panel)], graph_.XOnTop);
  // When the pixel cannot be converted, the read-out shows 0 for both values.
  const double x = value ? value->first : 0, y = value ? value->second : 0;
  readout_->setText(ReadOutText(panel, x, y));
  // The band follows the raw pointer, not the clamped one. LeftReleased clamps the end point
  // itself.
  if (dragging_) band_->setGeometry(QRect(band_origin_, pos).normalized());
}

QString TPlotForm::ReadOutText(int panel, double x, double y) const {
  const TGraphPlot& g = graph_;
  const std::array<std::array<const std::string*, 4>, 3> captions = {
      {{&g.XCaption, &g.XUnits, &g.YCaption, &g.YUnits},
       {&g.XCaption2, &g.XUnits2, &g.YCaption2, &g.YUnits2},
       {&g.XCaption3, &g.XUnits3, &g.YCaption3, &g.YUnits3}}};
  // Each panel has its own set of axis captions. The panel index is clamped to the three sets
  // available.
  const auto& c = captions.at(static_cast<std::size_t>(std::clamp(panel, 0, 2)));
  std::string xs = g.AxisCaption(*c[0], *c[1]), ys = g.AxisCaption(*c[2], *c[3]);
  // An axis whose caption and units both give an empty text is labelled plainly X or Y.
  if (xs.empty()) xs = "X";
  if (ys.empty()) ys = "Y";
  return QString::fromStdString(xs + ": " + FormatGeneral(x, 5) + "     " + ys + ": " +
                                FormatGeneral(y, 5));
}

void TPlotForm::LeftPressed(QPoint pos) {
  const TPlotLayout l = CanvasLayout();
  // Box zoom starts only inside the plot of a single-panel layout, so multi-panel graphs can only
  // be zoomed out with a right-click.
  if (l.panel_count != 1 || !l.plot.Contains(pos.x(), pos.y())) return;
  dragging_ = true;
  band_origin_ = pos;
  band_->setGeometry(QRect(pos, QSize()));
  band_->show();
}

void TPlotForm::LeftReleased(QPoint pos) {
  if (!dragging_) return;
  dragging_ = false;
  band_->hide();
  const TPlotLayout l = CanvasLayout();
  const QPoint end(std::clamp(pos.x(), l.plot.left, l.plot.right),
                   std::clamp(pos.y(), l.plot.top, l.plot.bottom));
  // A box with no width or no height, such as a click without a drag, leaves the zoom unchanged.
  if (end.x() == band_origin_.x() || end.y() == band_origin_.y()) return;
  TAxesRange& current = painter_.Current(0);
  const auto a = PixelToData(band_origin_.x(), band_origin_.y(), current, l.plot, graph_.XOnTop);
  const auto b = PixelToData(end.x(), end.y(), current, l.plot, graph_.XOnTop);
  if (!a || !b) return;
  const TAxesRange& full = painter_.Full(0);
  // ZoomAxis gets the full range as well as the two corner values, so the new range is worked out
  // against the graph's full extent.
  current.x = ZoomAxis(full.x, a->first, b->first);
  current.y = ZoomAxis(full.y, a->second, b->second);
  canvas_->update();
}

// Zooms out around the clicked data value in whichever panel was hit, and this works in
// multi-panel layouts too.
void TPlotForm::RightPressed(QPoint pos) {
  const TPlotLayout l = CanvasLayout();
  if (!l.plot.Contains(pos.x(), pos.y())) return;
  const int panel = PanelAt(l, pos);
  TAxesRange& current = painter_.Current(panel);
  const auto v = PixelToData(pos.x(), pos.y(), current, l.panels[static_cast<std::size_t>(panel)],
                             graph_.XOnTop);
  if (!v) return;
  const TAxesRange& full = painter_.Full(panel);
  current.x = ZoomOutAxis(full.x, current.x, v->first);
  current.y = ZoomOutAxis(full.y, current.y, v->second);
  canvas_->update();
}

void TPlotForm::PrintTo(QPrinter& printer) {
  printer.setDocName(QString::fromStdString(graph_.Caption));
  printer.setPageOrientation(QPageLayout::Landscape);
  // The painter is copied, so the current zoom is printed in page layout without changing the
  // window's painter.
  TGraphPainter page = painter_;
  page.Mode = LayoutMode::kPage;
  page.DrawLegend = graph_.ShowLegend;
  page.LegendFraction = LegendFraction();
  QPainter p;
  if (!p.begin(&printer)) {
    dialogs_.Error("The page could not be printed. Check the printer or the file name.");
    return;
  }
  // The graph is drawn from the origin over the paintable area of the page, measured in printer
  // pixels.
  const QRect paint = printer.pageLayout().paintRectPixels(printer.resolution());
  page.paint(p, QRectF(0, 0, paint.width(), paint.height()));
  p.end();
}

bool TPlotForm::SaveBitmap(const QString& path, double width_in, double height_in, int ppi,
                           int colors) {
  // The pixel size is inches times resolution. For example, 6 by 4 inches at 96 ppi gives 576 by
  // 384.
  const long long w = std::llround(width_in * ppi);
  const long long h = std::llround(height_in * ppi);
  QImage image;
  // Sizes of zero or larger than 32767 on either side are never allocated. They leave the image
  // null and lead to the same memory message as a failed allocation.
  if (w > 0 && h > 0 && w <= 32767 && h <= 32767)
    image = QImage(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
  if (image.isNull()) {
    dialogs_.Error("There is not enough memory to complete this task.");
    return false;
  }
  image.fill(Qt::white);
  TGraphPainter picture = painter_;
  picture.Mode = LayoutMode::kBitmap;
  picture.DrawLegend = graph_.ShowLegend;
  picture.LegendFraction = LegendFraction();
  // The picture's resolution is the canvas's screen resolution, not the chosen pixels per inch.
  picture.Resolution = canvas_->logicalDpiX();
  {
    QPainter p(&image);
    picture.paint(p, QRectF(0, 0, static_cast<double>(w), static_cast<double>(h)));
  }
  // These cases follow the TDlgFormat colour list; both 16 and 256 colours become 8-bit indexed.
  switch (colors) {
    case 0:
      image = image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
      break;
    case 1:
    case 2:
      image = image.convertToFormat(QImage::Format_Indexed8);
      break;
    case 3:
      image = image.convertToFormat(QImage::Format_RGB16);
      break;
    default:
      image = image.convertToFormat(QImage::Format_RGB888);
      break;
  }
  const QString suffix = QFileInfo(path).suffix().toLower();
  // Any suffix other than png is written as BMP, whatever it is.
  const QByteArray format = suffix == "png" ? "PNG" : "BMP";
  if (!image.save(path, format.constData())) {
    dialogs_.Error("The picture could not be written to " + path.toStdString() +
                   ". Choose a folder you can write to.");
    return false;
  }
  return true;
}

void TPlotForm::PrintGraph() {
  // The printer is kept in a member, so choices made in the print or page setup dialogs carry over
  // to later prints.
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer_->setPageOrientation(QPageLayout::Landscape);
  printer_->setPageMargins(QMarginsF(1, 1, 1, 1), QPageLayout::Inch);
  printer_->setDocName(QString::fromStdString(graph_.Caption));
  // Without a printer, the graph is written to a PDF chosen in a file dialog. Cancelling that
  // dialog prints nothing.
  if (!PrinterInstalled()) {
    const QString file = QFileDialog::getSaveFileName(
        this, tr("Print to PDF"), QString::fromStdString(graph_.Caption) + ".pdf",
        tr("PDF document (*.pdf)"));
    if (file.isEmpty()) return;
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(file);
    PrintTo(*printer_);
    return;
  }
  QPrintDialog dialog(printer_.get(), this);
  if (dialog.exec() == QDialog::Accepted) PrintTo(*printer_);
}

// Does nothing when no printer is installed, which matches the menu item being disabled in that
// case.
void TPlotForm::SetUpPage() {
  if (!PrinterInstalled()) return;
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPageSetupDialog dialog(printer_.get(), this);
  dialog.exec();
}

void TPlotForm::SaveGraph() {
  QString selected;
  QString file = QFileDialog::getSaveFileName(this, tr("Save To Disk"),
                                              QString::fromStdString(graph_.Caption) + ".png",
                                              tr("PNG image (*.png);;Bitmap (*.bmp)"), &selected);
  if (file.isEmpty()) return;
  // A name typed without a suffix gets one from the chosen filter: .bmp for the Bitmap filter and
  // .png otherwise.
  if (QFileInfo(file).suffix().isEmpty())
    file += selected.contains(QLatin1String("bmp")) ? ".bmp" : ".png";
  // The size and colour dialog comes after the file choice. Cancelling it saves nothing.
  TDlgFormat format(this);
  if (format.exec() != QDialog::Accepted) return;
  SaveBitmap(file, format.WidthInches(), format.HeightInches(), format.PixelsPerInch(),
             format.Colors());
}

void TPlotForm::EditCaption() {
  // The dialog is filled with the current title and placement. SetTitle then stores both and
  // relayouts.
  TDlgGraphCaption dialog(QString::fromStdString(graph_.Title), graph_.TitleOnTop, this);
  dialog.exec();
  SetTitle(dialog.Title(), dialog.OnTop());
}

void TPlotForm::EditLineNames() {
  std::vector<QString> names;
  std::vector<QColor> colours;
  int colour = 0;
  for (std::size_t i = 0; i < graph_.Lines(LineGroup::kMain).size(); ++i) {
    names.push_back(QString::fromStdString(graph_.LineName(LineGroup::kMain, static_cast<int>(i))));
    // Active lines take successive palette positions, so each name is shown in its legend colour.
    // An inactive line shows the position the next active line will take. For example, active,
    // inactive, active gives 0, 1, 1.
    colours.push_back(Palette(graph_.Lines(LineGroup::kMain)[i].Active ? colour++ : colour));
  }
  TDlgLineNames dialog(names, colours, dialogs_, this);
  if (dialog.exec() == QDialog::Accepted) SetLineNames(dialog.Names());
}

void TPlotForm::ChooseActiveGraphs() {
  std::vector<QString> names;
  std::vector<bool> active;
  for (std::size_t i = 0; i < graph_.Lines(LineGroup::kMain).size(); ++i) {
    names.push_back(QString::fromStdString(graph_.LineName(LineGroup::kMain, static_cast<int>(i))));
    active.push_back(graph_.Lines(LineGroup::kMain)[i].Active);
  }
  TDlgActiveLines dialog(names, active, this);
  // Only when the dialog is accepted are the flags written back and the legend and menu refreshed.
  if (dialog.exec() == QDialog::Accepted) SetActiveLines(dialog.Active());
}

// Wraps a fixed UserDialogs reference in a function returning it. The other constructor looks the
// dialogs object up each time a window is created.
TGraphWindows::TGraphWindows(GraphSet& graphs, QMdiArea& area, project::UserDialogs& dialogs,
                             QObject* parent)
    : TGraphWindows(
          graphs, area, [&dialogs]() -> project::UserDialogs& { return dialogs; }, parent) {}

TGraphWindows::TGraphWindows(GraphSet& graphs, QMdiArea& area,
                             std::function<project::UserDialogs&()> dialogs, QObject* parent)
    : QObject(parent), graphs_(graphs), area_(area), dialogs_(std::move(dialogs)) {}

// A non-null handle is not enough. A closed window leaves the area's list at once but is deleted
// later, so membership in the list decides whether it is still open.
TPlotForm* TGraphWindows::Window(GraphKind kind) const {
  const auto& sub = windows_[static_cast<std::size_t>(kind)];
  // A closed window leaves the area at once and is deleted a little later.
  if (!sub || !area_.subWindowList().contains(sub.data())) return nullptr;
  return qobject_cast<TPlotForm*>(sub->widget());
}

TPlotForm* TGraphWindows::ShowWindow(GraphKind kind) {
  auto& sub = windows_[static_cast<std::size_t>(kind)];
  // A handle to a closed window is dropped, so a fresh window is built for that kind.
  if (sub && !area_.subWindowList().contains(sub.data())) sub = nullptr;
  if (!sub) {
    auto* form = new TPlotForm(graphs_.Graph(kind), dialogs_());
    // A form whose painter is not scaled is deleted and nullptr is returned, so no empty window is
    // added.
    if (!form->Scaled()) {
      delete form;
      return nullptr;
    }
    form->SetUnitChoice(graphs_.Units());
    connect(form, &TPlotForm::UnitsChosen, this, &TGraphWindows::SetUnits);
    sub = area_.addSubWindow(form);
    // The sub-window deletes itself on close, taking the form with it. Window() and this method
    // account for the deferred deletion.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(QIcon());
  }
  // A minimized window is restored before being maximized and made the active one.
  if (sub->isMinimized()) sub->showNormal();
  sub->showMaximized();
  area_.setActiveSubWindow(sub);
  return qobject_cast<TPlotForm*>(sub->widget());
}

void TGraphWindows::SetUnits(GraphUnits units) {
  graphs_.SetUnits(units);
  // Every open window gets the new unit choice, but only graphs that have data are rescaled.
  // Rescaling drops their zoom.
  for (const GraphKind kind : kAllGraphs)
    if (TPlotForm* form = Window(kind)) {
      form->SetUnitChoice(units);
      if (graphs_.HasData(kind)) form->Rescale();
    }
  if (UnitsChanged) UnitsChanged(units);
}

void TGraphWindows::CloseAll() {
  // Each open window is closed. Deletion happens later through the sub-window's delete-on-close
  // attribute.
  for (auto& sub : windows_)
    if (sub) sub->close();
}

}  // namespace korvex::graphs
