#pragma once
// The wall side view: a schematic elevation of the wall problem drawn from
// the project alone: wall, ground and excavation, soil layers, water tables,
// tiebacks, restraints, springs and p-y sets, the free height and the wall
// length dimensioned. SideViewPainter draws it into any rectangle (screen,
// printed page, image, PDF, SVG); TDlgSideView is the window.
#include <QLabel>
#include <QPushButton>
#include <QRectF>
#include <QWidget>
#include <string>
#include <vector>

class QPainter;
class QPrinter;

namespace korvex::project {
class TProgramData;
}

namespace korvex::drawings {

// World window of the side view (engine length units; Y grows downwards,
// the wall top at Y = 0.1 L).
struct WorldWindow {
  double xmin = -10, xmax = 10, ymin = 0, ymax = 10;
  bool Degenerate() const { return !(xmax > xmin) || !(ymax > ymin); }
};

// Where a side view put its parts (pixels of the rectangle it was drawn
// in), and what its legend and scale say.
struct SideViewParts {
  QRectF title;
  QRectF plan;                    // the top view of the wall units
  bool sheet_pile = false;        // drawn as a sheet pile (Wa/Wp below 1.1), else circles
  QRectF excavation_water_label;  // "DWe = ..."
  QRectF legend;
  std::vector<std::string> legend_entries;
  QRectF scale_bar;         // the bar itself
  double scale_length = 0;  // the bar's length in feet or metres
};

class SideViewPainter {
 public:
  // How the drawing is laid out: on screen (or an image) the drawing fills
  // the rectangle; on a page it keeps a margin of a tenth all round.
  enum class Layout { kScreen, kPage };

  explicit SideViewPainter(const project::TProgramData& project) : project_(&project) {}

  // The base window: the wall outline's bounding box with the point (0, 0),
  // each bound times 1.05.
  WorldWindow BaseWindow() const;
  // The base window widened (in X or Y) to the aspect of `rect`.
  WorldWindow DisplayWindow(const QRectF& rect) const;
  // Depth below the top of the wall (engine units) at pixel y of `rect`;
  // false when the world window is degenerate.
  bool DepthAt(const QRectF& rect, double pixel_y, double& depth) const;
  // World Y (engine units) to pixel y and back.
  double PixelY(const QRectF& rect, double world_y) const;
  // A world point to its pixel in `rect` (the screen layout).
  QPointF Pixel(const QRectF& rect, double world_x, double world_y) const;

  // `parts`, when given, takes where the parts were drawn.
  void paint(QPainter& painter, const QRectF& rect, Layout layout = Layout::kScreen,
             SideViewParts* parts = nullptr) const;

 private:
  const project::TProgramData* project_;
};

// Soil name and parameter line of a layer row as the side view writes them.
struct LayerTexts {
  std::string name;
  std::string parameters;
};
LayerTexts SideViewLayerTexts(const project::TProgramData& project, int row);

// A tieback as the side view draws it, in world coordinates: its head on
// the retained face of the wall at its depth, and the end of its free
// (unbonded) length, reached at its angle below the horizontal.
struct TiebackLine {
  double head_x = 0, head_y = 0;
  double end_x = 0, end_y = 0;
};
// The tiebacks of the project (none unless tiebacks are applied).
std::vector<TiebackLine> SideViewTiebacks(const project::TProgramData& project);

// A length in engine units as the side view labels it: feet or metres with
// two decimals ("24.00 ft").
std::string SideViewLength(const project::TProgramData& project, double engine_length);

// Prints the side view on `printer` (landscape, job "Soil-Pile Profile").
void PrintSideView(const project::TProgramData& project, QPrinter& printer);

// Writes the side view to `path`: ".png" (an image of `width` x `height`
// pixels), ".pdf" (a landscape page, vector) or ".svg". False when the
// extension is unknown or the file cannot be written.
bool SaveSideView(const project::TProgramData& project, const std::string& path, int width = 1600,
                  int height = 1000);

// The side view window (caption "Side View"): the "Wall Profile" label, the
// drawing, the depth under the cursor and the "Save Picture..." and "Print"
// buttons.
class TDlgSideView : public QWidget {
  Q_OBJECT
 public:
  explicit TDlgSideView(const project::TProgramData& project, QWidget* parent = nullptr);

  const SideViewPainter& Painter() const { return painter_; }
  QWidget* Canvas() const { return canvas_; }
  QPushButton* PrintButton() const { return print_; }
  QPushButton* SaveButton() const { return save_; }
  // The depth under the pointer ("Depth: 10.00 ft", the results' unit),
  // below the drawing.
  QLabel* ReadOut() const { return readout_; }

  // Prints on `printer`; the Print button asks for a printer (or, with no
  // printer installed, for a PDF file) first.
  void PrintTo(QPrinter& printer) const;
  // Writes the drawing as the window shows it: a PNG of the drawing's size
  // at the screen's resolution, or a PDF or SVG by the extension. The Save
  // Picture button asks for the file (PNG by default) first.
  bool SavePicture(const QString& path) const;

 public slots:
  void PrintView();
  void SaveView();
  // Redraws from the current project (call when the window is brought to
  // the front in an MDI area).
  void Refresh();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Activation redraws from the current project, so edits show.
  void changeEvent(QEvent* event) override;

 private:
  const project::TProgramData* project_;
  SideViewPainter painter_;
  QLabel* label_;
  QLabel* readout_ = nullptr;
  QWidget* canvas_;
  QPushButton* print_;
  QPushButton* save_ = nullptr;
};

}  // namespace korvex::drawings
