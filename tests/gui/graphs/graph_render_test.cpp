// The renderers drawn into pictures on the offscreen platform: a known curve
// lands on the pixels its data gives, a hidden curve leaves them white, the
// three panels, the soil-layer strip, the legend and the captions are drawn.
// Pictures of every case go to /tmp/shots-graphs for a look.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include "korvex/graphs/graph_painter.h"
#include "korvex/plots/graph_set.h"

namespace g = korvex::graphs;
using g::LineGroup;

namespace {

constexpr QRgb kBlue = 0xFF0000FF;  // palette position 1
constexpr QRgb kRed = 0xFFD00000;   // palette position 2

QImage Render(const g::TGraphPainter& painter, int w, int h, int dpi = 96) {
  QImage image(w, h, QImage::Format_RGB32);
  const int per_metre = static_cast<int>(std::lround(dpi / 0.0254));
  image.setDotsPerMeterX(per_metre);
  image.setDotsPerMeterY(per_metre);
  image.fill(Qt::black);  // the renderer must paint its own background
  QPainter p(&image);
  painter.paint(p, QRectF(0, 0, w, h));
  p.end();
  return image;
}

void Save(const QImage& image, const QString& name) {
  QDir().mkpath(QStringLiteral("/tmp/shots-graphs"));
  image.save(QStringLiteral("/tmp/shots-graphs/") + name + QStringLiteral(".png"));
}

// A pixel of the curve colour `colour` (pure blue or red): curves are
// antialiased, so a pixel counts when that channel clearly leads; black,
// grey and white never do.
bool IsColour(QRgb pixel, QRgb colour) {
  const int r = qRed(pixel), gr = qGreen(pixel), b = qBlue(pixel);
  if (colour == kBlue) return b - std::max(r, gr) > 80;
  if (colour == kRed) return r - std::max(gr, b) > 80;
  return (pixel | 0xFF000000) == colour;
}

// A pixel of `colour` within `radius` of (x, y).
bool ColourNear(const QImage& image, int x, int y, QRgb colour, int radius = 1) {
  for (int dx = -radius; dx <= radius; ++dx)
    for (int dy = -radius; dy <= radius; ++dy) {
      const int px = x + dx, py = y + dy;
      if (px >= 0 && py >= 0 && px < image.width() && py < image.height() &&
          IsColour(image.pixel(px, py), colour))
        return true;
    }
  return false;
}

int CountColour(const QImage& image, QRgb colour, const QRect& area) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (IsColour(image.pixel(x, y), colour)) ++n;
  return n;
}

int CountDark(const QImage& image, const QRect& area) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(image.pixel(x, y)) < 100) ++n;
  return n;
}

// Two lines; the second (blue) runs from (0, 0) to (8, 40).
g::TGraphPlot KnownGraph() {
  g::TGraphPlot plot;
  plot.Caption = "Known";
  plot.XCaption = "Load";
  plot.XUnits = "F";
  plot.YCaption = "Depth";
  plot.YUnits = "L2";
  plot.Markers = 0;
  plot.SetLineCount(LineGroup::kMain, 2);
  plot.Line(LineGroup::kMain, 0).Points = {{0, 0}, {1, 1}};
  auto& known = plot.Line(LineGroup::kMain, 1).Points;
  for (int i = 0; i <= 8; ++i) known.push_back({static_cast<double>(i), 5.0 * i});
  return plot;
}

}  // namespace

class GraphRenderTest : public QObject {
  Q_OBJECT
 private slots:
  void KnownCurveLandsWhereItsDataSays() {
    g::TGraphPlot plot = KnownGraph();
    g::TGraphPainter painter(plot);
    QVERIFY(painter.Scaled());
    // Auto-scale: X 0 … 8 (step 1), Y 0 … 40 (step 10).
    QCOMPARE(painter.Full(0).x.max, 8.0);
    QCOMPARE(painter.Full(0).y.max, 40.0);
    const QImage image = Render(painter, 800, 600);
    Save(image, QStringLiteral("render-known-curve"));
    // Plot at 96 per inch, h = 14, Y upwards: [41, 769] × [31, 559].
    for (double x = 0.25; x < 8; x += 0.5) {
      const int px = 41 + static_cast<int>(std::lround(x / 8 * 728));
      const int py = 559 - static_cast<int>(std::lround(5 * x / 40 * 528));
      QVERIFY2(ColourNear(image, px, py, kBlue), qPrintable(QStringLiteral("x %1").arg(x)));
      // And not where the data is not: mirrored about the diagonal's centre.
      QVERIFY(!ColourNear(image, px, 559 - (py - 31), kBlue, 0) || std::abs(x - 4) < 0.5);
    }
    // Nothing blue outside the plot.
    QCOMPARE(CountColour(image, kBlue, QRect(0, 0, 40, 600)), 0);
    QCOMPARE(CountColour(image, kBlue, QRect(771, 0, 29, 600)), 0);
    // The white background replaced the black fill everywhere outside text.
    QCOMPARE(image.pixel(5, 590) | 0xFF000000, 0xFFFFFFFFu);
  }

  void AHiddenOrInactiveCurveDrawsNothing() {
    g::TGraphPlot plot = KnownGraph();
    plot.Line(LineGroup::kMain, 1).Shown = false;
    g::TGraphPainter painter(plot);
    QCOMPARE(CountColour(Render(painter, 800, 600), kBlue, QRect(0, 0, 800, 600)), 0);
    // Inactive lines do not use up colours: the known curve, now the first
    // active line after an inactive one, is drawn black, the third line blue.
    plot.Line(LineGroup::kMain, 1).Shown = true;
    plot.Line(LineGroup::kMain, 0).Active = false;
    plot.SetLineCount(LineGroup::kMain, 3);
    plot.Line(LineGroup::kMain, 2).Points = {{8, 0}, {0, 40}};
    const QImage image = Render(g::TGraphPainter(plot), 800, 600);
    // (4, 20) of the third line is where both cross; (1, 35) only the third.
    const int px = 41 + 91, py = 559 - 462;
    QVERIFY(ColourNear(image, px, py, kBlue));
    QCOMPARE(CountColour(image, kRed, QRect(0, 0, 800, 600)), 0);
  }

  void DepthGraphsGrowDownwardsWithCaptionsOnTop() {
    g::TGraphPlot plot = KnownGraph();
    plot.XOnTop = true;
    const QImage image = Render(g::TGraphPainter(plot), 800, 600);
    Save(image, QStringLiteral("render-depth-graph"));
    // Plot [41, 769] × [41, 569]; depth 40 at the bottom.
    QVERIFY(ColourNear(image, 41 + 728, 569, kBlue));
    QVERIFY(ColourNear(image, 41 + 364, 41 + 264, kBlue));
    // The X caption and labels are above the plot, the Y caption at the left.
    QVERIFY(CountDark(image, QRect(300, 0, 200, 14)) > 20);
    QVERIFY(CountDark(image, QRect(0, 200, 14, 200)) > 20);
  }

  void ThreePanelsEachDrawTheirGroup() {
    g::GraphSet graphs;
    auto& dms = graphs.pltDMS();
    dms.ShowThree = true;
    for (const LineGroup group : {LineGroup::kMain, LineGroup::kSecond, LineGroup::kThird}) {
      dms.SetLineCount(group, 2);
      dms.Line(group, 0).Points = {{0, 0}, {1, 10}, {2, 20}};
      dms.Line(group, 1).Points = {{0, 0}, {-2, 10}, {-4, 20}, {-100, 30}};
    }
    dms.XCaption2 = "Moment";
    dms.XCaption3 = "Shear";
    g::TGraphPainter painter(dms);
    const QImage image = Render(painter, 1000, 700);
    Save(image, QStringLiteral("render-three-panels"));
    const g::TPlotLayout l = painter.Layout(QRectF(0, 0, 1000, 700), 96, 96);
    QCOMPARE(l.panel_count, 3);
    for (int i = 0; i < 3; ++i) {
      const auto& r = l.panels[static_cast<std::size_t>(i)];
      QVERIFY2(CountColour(image, kBlue, QRect(r.left, r.top, r.Width(), r.Height())) > 50,
               qPrintable(QStringLiteral("panel %1").arg(i + 1)));
    }
    // With more than one line, each curve stops at its second-to-last
    // point: the jump to -100 at depth 30 is not drawn, so the auto range
    // of -100 leaves the left half of the panel empty of blue.
    const auto& r = l.panels[1];
    QCOMPARE(CountColour(image, kBlue, QRect(r.left + 2, r.top, r.Width() / 3, r.Height())), 0);
  }

  void LayerStripWithHatchesAndTheWall() {
    g::GraphSet graphs;
    auto& dms = graphs.pltDMS();
    dms.ShowThree = true;
    for (const LineGroup group : {LineGroup::kMain, LineGroup::kSecond, LineGroup::kThird}) {
      dms.SetLineCount(group, 1);
      dms.Line(group, 0).Points = {{0, 0}, {1, 20}, {0, 40}};
    }
    dms.SetLineCount(LineGroup::kLayers, 4);
    dms.Line(LineGroup::kLayers, 0).Points = {{7, 12}};
    dms.Line(LineGroup::kLayers, 0).Name = " SAND ";
    dms.Line(LineGroup::kLayers, 1).Points = {{1, 40}};
    dms.Line(LineGroup::kLayers, 1).Name = " CLAY ";
    dms.Line(LineGroup::kLayers, 2).Points = {{0, 35}};
    dms.Line(LineGroup::kLayers, 3).Points = {{0, 10}};
    dms.WallLineCount = 2;
    dms.ShowLayers = true;
    g::TGraphPainter painter(dms);
    const g::TPlotLayout l = painter.Layout(QRectF(0, 0, 1100, 700), 96, 96);
    QVERIFY(l.has_strip);
    const QRect strip(l.strip.left + 2, l.strip.top + 2, l.strip.Width() - 4, l.strip.Height() - 4);
    QImage image = Render(painter, 1100, 700);
    Save(image, QStringLiteral("render-layer-strip-names"));
    QVERIFY(CountDark(image, strip) > 100);  // patterns and names
    dms.ShowWall = true;
    image = Render(painter, 1100, 700);
    Save(image, QStringLiteral("render-layer-strip-wall"));
    // The wall: grey in the middle fifth down to 35 of 40, white below.
    const int mid = (l.strip.left + l.strip.right) / 2;
    const int at30 = l.strip.top + 30 * l.strip.Height() / 40;
    const int at38 = l.strip.top + 38 * l.strip.Height() / 40;
    QCOMPARE(image.pixel(mid, at30) | 0xFF000000, 0xFF808080u);
    QVERIFY((image.pixel(mid, at38) | 0xFF000000) != 0xFF808080u);
    // Above the excavation (10) the excavation side is empty.
    const int right = l.strip.right - 3;
    const int at5 = l.strip.top + 5 * l.strip.Height() / 40;
    QCOMPARE(CountDark(image, QRect(right - 8, at5 - 8, 8, 16)), 0);
  }

  void PrintedPageLayoutReachesTheMargins() {
    // A landscape letter page at 96 per inch, one-inch margins, as printing
    // lays it out: the plot reaches the right and bottom margin.
    g::TGraphPlot plot = KnownGraph();
    plot.XOnTop = true;
    g::TGraphPainter page(plot);
    page.Mode = g::LayoutMode::kPage;
    page.DrawLegend = true;
    QImage image(1056, 816, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    QPainter p(&image);
    p.translate(96, 96);
    page.paint(p, QRectF(0, 0, 864, 624));
    p.end();
    Save(image, QStringLiteral("render-printed-page-layout"));
    const g::TPlotLayout l = page.Layout(QRectF(0, 0, 864, 624), 96, 96);
    QCOMPARE(l.plot.right, 864);
    QCOMPARE(l.plot.bottom, 624);
    // The frame's right edge lies on the margin, the curve's end at its corner.
    QVERIFY(qGray(image.pixel(96 + 864 + 1, 96 + 301)) < 50);
    QVERIFY(qGray(image.pixel(96 + 864 + 2, 96 + 301)) > 200);
    QVERIFY(ColourNear(image, 96 + 864, 96 + 624, kBlue, 2));
  }

  void DrawnLegendListsTheShownLines() {
    g::TGraphPlot plot = KnownGraph();
    plot.Line(LineGroup::kMain, 0).Name = "first";
    plot.Line(LineGroup::kMain, 1).Name = "second";
    g::TGraphPainter painter(plot);
    painter.DrawLegend = true;
    painter.LegendFraction = QPointF(0.05, 0.05);
    const QImage image = Render(painter, 800, 600);
    Save(image, QStringLiteral("render-legend"));
    // Near the top-left corner of the plot: a box with blue text.
    const QRect box(41 + 36, 31 + 26, 150, 60);
    QVERIFY(CountColour(image, kBlue, box) > 10);
    plot.Line(LineGroup::kMain, 1).Shown = false;
    QCOMPARE(CountColour(Render(painter, 800, 600), kBlue, box), 0);
  }

  // A figure's legend hides no curve: in a free corner when there is one,
  // else beside the plot, which narrows for it, or under it when the figure
  // is too narrow for that.
  void AFiguresLegendHidesNoCurve() {
    g::TGraphPlot plot;
    plot.Caption = "Crowded";
    plot.SetLineCount(LineGroup::kMain, 4);
    // Four lines through every corner of the plot.
    const std::vector<std::vector<g::TFloatPoint>> through = {
        {{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}, {{0, 1}, {10, 1}}, {{0, 9}, {10, 9}}};
    for (int i = 0; i < 4; ++i) {
      plot.Line(LineGroup::kMain, i).Points = through[static_cast<std::size_t>(i)];
      plot.Line(LineGroup::kMain, i).Name = "a line named at some length " + std::to_string(i);
    }
    plot.Markers = 0;
    g::TGraphPainter painter(plot);
    painter.DrawLegend = true;
    painter.LegendAvoidsCurves = true;
    const QImage wide = Render(painter, 1000, 600);
    Save(wide, QStringLiteral("render-legend-beside"));
    // Beside: the plot ends short of the area's right edge (the frame's
    // last dark column), and the legend's text lies to the right of it.
    const g::TPlotLayout full = painter.Layout(QRectF(0, 0, 1000, 600), 96, 96);
    int frame = 0;
    for (int x = 0; x < 1000; ++x)
      if (qGray(wide.pixel(x, full.plot.top + 100)) < 50) frame = x;
    QVERIFY2(frame < full.plot.right - 150, qPrintable(QString::number(frame)));
    QVERIFY(CountColour(wide, kBlue, QRect(frame + 2, 0, 1000 - frame - 2, 600)) > 10);
    // Narrow: under the plot (whose frame ends higher), the x caption
    // between them.
    const QImage narrow = Render(painter, 420, 700);
    Save(narrow, QStringLiteral("render-legend-under"));
    const g::TPlotLayout tall = painter.Layout(QRectF(0, 0, 420, 700), 96, 96);
    int bottom = 0;
    for (int y = 0; y < 700; ++y)
      if (qGray(narrow.pixel(tall.plot.left + 5, y)) < 50) bottom = std::max(bottom, y);
    QVERIFY(bottom < tall.plot.bottom - 60);
    QVERIFY(CountColour(narrow, kBlue, QRect(0, 600, 420, 100)) > 10);
    QVERIFY(CountColour(narrow, kBlue, QRect(0, 0, 420, 600)) > 10);  // the blue line
    // One line only through the middle: a free corner takes it.
    g::TGraphPlot one;
    one.SetLineCount(LineGroup::kMain, 1);
    one.Line(LineGroup::kMain, 0).Points = {{0, 0}, {10, 10}};
    one.Line(LineGroup::kMain, 0).Name = "only";
    g::TGraphPainter corner(one);
    corner.DrawLegend = true;
    corner.LegendAvoidsCurves = true;
    const g::TPlotLayout l = corner.Layout(QRectF(0, 0, 800, 600), 96, 96);
    const QImage free = Render(corner, 800, 600);
    int right_frame = 0;
    for (int x = 0; x < 800; ++x)
      if (qGray(free.pixel(x, l.plot.top + 100)) < 50) right_frame = x;
    QCOMPARE(right_frame, l.plot.right + 1);
  }

  void LessThanAnInchIsOnlyWhite() {
    g::TGraphPlot plot = KnownGraph();
    const QImage image = Render(g::TGraphPainter(plot), 95, 400);
    QCOMPARE(CountDark(image, image.rect()), 0);
    QCOMPARE(CountColour(image, 0xFFFFFFFF, image.rect()), 95 * 400);
  }

  void FiguresOfTheReaderAtPrinterResolution() {
    // Laid out in the device's pixels: at 300 per inch the text is 44 high.
    g::TGraphPlot plot = KnownGraph();
    g::TGraphPainter painter(plot);
    QCOMPARE(painter.TextHeightFor(300), 44);
    const QImage image = Render(painter, 2400, 1800, 300);
    Save(image, QStringLiteral("render-300-dpi"));
    const g::TPlotLayout l = painter.Layout(QRectF(0, 0, 2400, 1800), 300, 300);
    const int px = l.plot.left + l.plot.Width() / 2;
    const int py = l.plot.bottom - l.plot.Height() / 2;
    QVERIFY(ColourNear(image, px, py, kBlue, 2));
  }
};

QTEST_MAIN(GraphRenderTest)
#include "graph_render_test.moc"
