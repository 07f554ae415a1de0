#pragma once
// TPlotForm: the window of one result graph (an MDI child). It draws with
// the graph's renderer and adds the interaction: the mouse read-out in a
// line below the graph, rubber-band zoom and right-click zoom-out, the draggable legend,
// and the "&Plot" menu (legend, soil layers, wall, markers, font size, line
// width, title, legend texts, active curves, printing and saving).
//
// TGraphWindows is what the main window keeps: one window per graph of its
// GraphSet, created on first use and shown maximized in the MDI area.
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "korvex/graphs/graph_painter.h"
#include "korvex/plots/graph_set.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenuBar;
class QPrinter;
class QRubberBand;

namespace korvex::project {
class UserDialogs;
}

namespace korvex::graphs {

class TPlotCanvas;
class TLegendList;

class TPlotForm : public QWidget {
  Q_OBJECT
 public:
  // Scales itself from the graph's data now; Scaled() false when a step
  // was zero (the window is then not shown). The graph must outlive it.
  TPlotForm(TGraphPlot& graph, project::UserDialogs& dialogs, QWidget* parent = nullptr);
  ~TPlotForm() override;

  bool Scaled() const noexcept { return painter_.Scaled(); }
  TGraphPlot& Graph() noexcept { return graph_; }
  TGraphPainter& Painter() noexcept { return painter_; }
  QWidget* Canvas() const;
  QWidget* Legend() const;
  // The pointer read-out below the graph ("Deflection (in): 0.1  Depth (ft): 5").
  QLabel* ReadOut() const noexcept { return readout_; }
  // The read-out of a data point of panel 0 … 2, with that panel's captions.
  QString ReadOutText(int panel, double x, double y) const;
  QMenu* PlotMenu() const noexcept { return menu_; }
  // The layout of the canvas as painted now.
  TPlotLayout CanvasLayout() const;

  // Paints the graph on a landscape page of the printer, legend drawn in.
  void PrintTo(QPrinter& printer);
  // A picture of width × height inches at `ppi` (laid out with the screen's
  // resolution), written as BMP or PNG by the file's extension. `colors` as
  // TDlgFormat::Colors. False with a message when it could not be made.
  bool SaveBitmap(const QString& path, double width_in, double height_in, int ppi, int colors = 4);

  // Menu commands.
  void SetMarkers(int every);
  void SetFontSize(int size_font);
  void SetLineWidth(int width);
  void ToggleLegend();
  void ToggleLayers();
  void ToggleWall();
  void ToggleLineShown(int line);
  // Applies active flags (the Active Curves dialog's result).
  void SetActiveLines(const std::vector<bool>& active);
  void SetLineNames(const std::vector<QString>& names);
  void SetTitle(const QString& title, bool on_top);

  // Mouse interaction in canvas pixels (the canvas forwards its events).
  void MouseMoved(QPoint pos);
  void LeftPressed(QPoint pos);
  void LeftReleased(QPoint pos);
  void RightPressed(QPoint pos);

  // Repaints the canvas and refits the legend; the legend goes to the
  // corner where it hides the fewest curves unless it was dragged.
  void Relayout();
  void LegendMovedByHand();

  // The units the graph is drawn in, as the Plot menu's Units items show
  // them; choosing the other one emits UnitsChosen (the owner fills the
  // graphs again and calls Rescale).
  void SetUnitChoice(GraphUnits units);
  GraphUnits UnitChoice() const noexcept { return units_; }
  // Scales the window again from the graph's data now (after the graph was
  // filled again): full range, active lines, legend, menu.
  void Rescale();

 signals:
  void UnitsChosen(GraphUnits units);

 public slots:
  void PrintGraph();
  void SetUpPage();
  void SaveGraph();
  void EditCaption();
  void EditLineNames();
  void ChooseActiveGraphs();

 private:
  void BuildMenu();
  void RefreshMenu();
  void RefitLegend();
  void PlaceLegendDefault();
  void OpenWhereTheCurvesBend();
  std::optional<QPointF> LegendFraction() const;
  int PanelAt(const TPlotLayout& l, QPoint pos) const;

  TGraphPlot& graph_;
  project::UserDialogs& dialogs_;
  TGraphPainter painter_;
  QMenuBar* menu_bar_ = nullptr;
  QMenu* menu_ = nullptr;
  TPlotCanvas* canvas_ = nullptr;
  TLegendList* legend_ = nullptr;
  QLabel* readout_ = nullptr;
  QRubberBand* band_ = nullptr;
  QPoint band_origin_;
  bool dragging_ = false;
  bool legend_moved_ = false;  // dragged by hand: it stays where it was put
  std::vector<QAction*> line_actions_;
  QAction* legend_action_ = nullptr;
  QAction* layers_action_ = nullptr;
  QAction* wall_action_ = nullptr;
  QAction* print_action_ = nullptr;
  QAction* page_action_ = nullptr;
  QMenu* font_menu_ = nullptr;
  QMenu* units_menu_ = nullptr;
  std::array<QAction*, 2> units_actions_{};
  GraphUnits units_ = GraphUnits::kSummary;
  QMenu* width_menu_ = nullptr;
  std::unique_ptr<QPrinter> printer_;
};

class TGraphWindows : public QObject {
  Q_OBJECT
 public:
  TGraphWindows(GraphSet& graphs, QMdiArea& area, project::UserDialogs& dialogs,
                QObject* parent = nullptr);
  // The dialogs asked for when a window is made (the owner's may change).
  TGraphWindows(GraphSet& graphs, QMdiArea& area, std::function<project::UserDialogs&()> dialogs,
                QObject* parent = nullptr);
  // Shows the graph's window: created on first use (scaled from the data
  // present now), shown maximized, restored when minimized. nullptr when the
  // graph cannot be scaled.
  TPlotForm* ShowWindow(GraphKind kind);
  // The units of every graph (the Plot menu's Units of any window): the
  // graphs are filled again in them and the open windows scaled again;
  // then UnitsChanged (the owner keeps the choice in its settings).
  void SetUnits(GraphUnits units);
  std::function<void(GraphUnits)> UnitsChanged;
  // The open window of a graph, or nullptr.
  TPlotForm* Window(GraphKind kind) const;
  void CloseAll();

 private:
  GraphSet& graphs_;
  QMdiArea& area_;
  std::function<project::UserDialogs&()> dialogs_;
  std::array<QPointer<QMdiSubWindow>, kGraphCount> windows_{};
};

}  // namespace korvex::graphs
