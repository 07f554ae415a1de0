// The side view drawn into images on the offscreen platform: the wall where
// it belongs at its true proportion, layer boundaries across the half or
// the whole width, springs only above the excavation, the depth read-out,
// printing and export. Also the 3-D view's placeholder where OpenGL cannot
// be hosted, and its toolbar and deformed-shape tool, which work without a
// context.
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QtTest>
#include <cmath>
#include <memory>

#include "drawings_fixture.h"
#include "korvex/drawings/drawings.h"

using namespace korvex;
using namespace korvex::drawings;
using drawings::testing::ProjectHolder;

namespace {

const QString kShots = QStringLiteral("/tmp/shots-drawings");

QImage Draw(const project::TProgramData& p, int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  SideViewPainter(p).paint(painter, QRectF(0, 0, w, h));
  return image;
}

bool IsBlack(QRgb c) {
  return qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60;
}
bool IsWhite(QRgb c) {
  return qRed(c) > 245 && qGreen(c) > 245 && qBlue(c) > 245;
}
// Anything drawn within +-2 pixels of y at x.
bool InkNear(const QImage& img, int x, double y) {
  for (int dy = -2; dy <= 2; ++dy) {
    const int yy = static_cast<int>(std::lround(y)) + dy;
    if (yy >= 0 && yy < img.height() && !IsWhite(img.pixel(x, yy))) return true;
  }
  return false;
}

// An English wall: 40 increments of 6 in (20 ft), 8 ft free height, sand
// layers ending at 5, 10 and 30 ft.
void EnglishWall(project::TProgramData& p) {
  p.NodeCount = 40;
  p.IncrementLength = 6;
  p.FreeHeight = 96;
  p.ActiveWidth = 48;
  p.PYWidth = 24;
  auto& layers = p.Tables().SoilLayers();
  layers.SetRowCount(3);
  const double bottoms[] = {5, 10, 30};
  for (int r = 0; r < 3; ++r) {
    layers.Cell(0, r).SetInteger(4);
    layers.Cell(1, r).SetReal(bottoms[r]);
  }
}

}  // namespace

class SideViewTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QDir().mkpath(kShots); }

  void wallIsDrawnWhereItStandsAtItsTrueProportion() {
    ProjectHolder h;
    auto& p = h.project();
    EnglishWall(p);
    const QRectF rect(0, 0, 800, 600);
    const QImage img = Draw(p, 800, 600);
    const SideViewPainter view(p);
    const double l = 240;
    const double top = view.PixelY(rect, 0.1 * l), bottom = view.PixelY(rect, 1.1 * l);
    // Black down the middle from the top of the wall to its tip ...
    for (double f : {0.05, 0.3, 0.6, 0.95})
      QVERIFY2(IsBlack(img.pixel(400, static_cast<int>(top + f * (bottom - top)))),
               qPrintable(QString("no wall at %1 of its length").arg(f)));
    // ... and white above its top and below its tip.
    QVERIFY(IsWhite(img.pixel(400, static_cast<int>(top) - 3)));
    QVERIFY(IsWhite(img.pixel(400, static_cast<int>(bottom) + 3)));
    // Width over length as in the world: the bar is a twentieth of the
    // free height wide.
    const int y = static_cast<int>(top + 0.8 * (bottom - top));  // clear of the layer lines
    int left = 400, right = 400;
    while (left > 0 && IsBlack(img.pixel(left - 1, y))) --left;
    while (right < 799 && IsBlack(img.pixel(right + 1, y))) ++right;
    const double ratio = (right - left + 1) / (bottom - top);
    QVERIFY2(std::abs(ratio - (2 * 96.0 / 40) / l) < 0.25 * (2 * 96.0 / 40) / l,
             qPrintable(QString::number(ratio)));
    // A window twice as wide keeps the bar in the middle at its proportion.
    const QImage wide = Draw(p, 1200, 600);
    wide.save(kShots + "/side-view-wide.png");
    QVERIFY(IsBlack(wide.pixel(600, y)));
    QVERIFY2(IsWhite(wide.pixel(600 + 3 * (right - left + 1), y)), qPrintable(QString::number(y)));
  }

  void layerBoundariesSpanHalfOrAllOfTheWidth() {
    ProjectHolder h;
    auto& p = h.project();
    EnglishWall(p);
    const QRectF rect(0, 0, 800, 600);
    const QImage img = Draw(p, 800, 600);
    const SideViewPainter view(p);
    // 5 ft (above the 8 ft excavation): retained half only. English feet
    // are placed as inches: 60 in below the top.
    const double y5 = view.PixelY(rect, 24 + 60);
    QVERIFY(InkNear(img, 300, y5));
    QVERIFY(!InkNear(img, 600, y5));
    // 10 ft (below it): across the whole width.
    const double y10 = view.PixelY(rect, 24 + 120);
    QVERIFY(InkNear(img, 300, y10));
    QVERIFY(InkNear(img, 600, y10));
    // The excavation surface at 8 ft on the right half.
    QVERIFY(InkNear(img, 700, view.PixelY(rect, 24 + 96)));
    // Names at the left edge under each layer's top.
    QVERIFY(InkNear(img, 10, y5 + 8) || InkNear(img, 14, y5 + 8));

    // User pressure and no p-y generation: no layers, no names; the wall
    // and both ground lines still.
    p.UserEarthPressure = true;
    p.EarthPressureOption = 1;
    p.GeneratePYCurves = false;
    p.ApplyExternalPYCurves = true;
    const QImage bare = Draw(p, 800, 600);
    QVERIFY(!InkNear(bare, 300, y5));
    QVERIFY(!InkNear(bare, 600, y10));
    QVERIFY(InkNear(bare, 300, view.PixelY(rect, 24)));
    QVERIFY(InkNear(bare, 700, view.PixelY(rect, 24 + 96)));
    for (int x = 2; x < 200; ++x) QVERIFY(!InkNear(bare, x, y5 + 10));
  }

  void springsShowOnlyAboveTheExcavation() {
    ProjectHolder h;
    auto& p = h.project();
    EnglishWall(p);
    p.ApplyLateralSprings = true;
    auto& t = p.Tables().Springs();
    t.SetRowCount(2);
    t.Cell(1, 0).SetInteger(4);   // 24 in: above the excavation
    t.Cell(1, 1).SetInteger(30);  // 180 in: below
    const QRectF rect(0, 0, 800, 600);
    const QImage img = Draw(p, 800, 600);
    const SideViewPainter view(p);
    QVERIFY(InkNear(img, 450, view.PixelY(rect, 24 + 24)));
    QVERIFY(!InkNear(img, 450, view.PixelY(rect, 24 + 180)));

    // A restraint at node 14 points at the wall from the excavation side
    // (0.50 W to 0.52 W); external p-y curves at node 30 on the retained
    // side (0.38 W to 0.50 W with a gap at 0.44 W).
    p.ApplyRestraints = true;
    auto& restraints = p.Tables().Restraints();
    restraints.SetRowCount(1);
    restraints.Cell(1, 0).SetInteger(14);
    p.ApplyExternalPYCurves = true;
    auto& sets = p.Tables().ExternalPYCurves();
    sets.SetRowCount(2);
    sets.Cell(0, 0).SetInteger(30);
    sets.Cell(0, 1).SetInteger(30);
    const QImage marks = Draw(p, 800, 600);
    const double y14 = view.PixelY(rect, 24 + 84), y30 = view.PixelY(rect, 24 + 180);
    QVERIFY(InkNear(marks, 412, y14));
    QVERIFY(!InkNear(marks, 440, y14));
    QVERIFY(InkNear(marks, 390, y30));
    QVERIFY(InkNear(marks, 320, y30));
    QVERIFY(!InkNear(marks, 352, y30));  // the gap between 0.43 W and 0.45 W
  }

  void layerTextsNameTheSoilAndItsParameters() {
    ProjectHolder h;
    auto& p = h.project();
    auto& layers = p.Tables().SoilLayers();
    layers.SetRowCount(2);
    layers.Cell(0, 0).SetInteger(4);
    auto* sand = layers.Cell(2, 0).GetSubTable();
    QVERIFY(sand != nullptr);
    sand->Cell(0, 1).SetReal(110);
    sand->Cell(1, 1).SetReal(32.5);
    layers.Cell(0, 1).SetInteger(1);
    auto* clay = layers.Cell(2, 1).GetSubTable();
    clay->Cell(0, 1).SetReal(120);
    clay->Cell(1, 1).SetReal(1000);
    LayerTexts t = SideViewLayerTexts(p, 0);
    QCOMPARE(QString::fromStdString(t.name), QStringLiteral("Sand"));
    QCOMPARE(QString::fromStdString(t.parameters), QString::fromUtf8("ø= 32.5; gamma= 110"));
    t = SideViewLayerTexts(p, 1);
    QCOMPARE(QString::fromStdString(t.name), QStringLiteral("Soft clay"));
    QCOMPARE(QString::fromStdString(t.parameters), QStringLiteral("c= 1000; gamma= 120"));
  }

  void emptyProjectDrawsAHintInsteadOfDividingByZero() {
    ProjectHolder h;
    const QImage img = Draw(h.project(), 600, 400);
    int black = 0, ink = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        black += IsBlack(img.pixel(x, y)) ? 1 : 0;
        ink += IsWhite(img.pixel(x, y)) ? 0 : 1;
      }
    QVERIFY(ink > 0);                  // the hint
    QVERIFY(black < 600 * 400 / 100);  // no wall bar
    double depth = 0;
    QVERIFY(!SideViewPainter(h.project()).DepthAt(QRectF(0, 0, 600, 400), 100, depth));
  }

  void windowShowsTheDepthUnderTheCursor() {
    ProjectHolder h;
    auto& p = h.project();
    EnglishWall(p);
    TDlgSideView view(p);
    QCOMPARE(view.windowTitle(), QStringLiteral("Side View"));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QWidget* canvas = view.Canvas();
    const QRectF rect(canvas->rect());
    // The pixel of 120 in below the top of the wall.
    const double y = view.Painter().PixelY(rect, 24 + 120);
    QMouseEvent move(QEvent::MouseMove, QPointF(canvas->width() / 2.0, y),
                     canvas->mapToGlobal(QPointF(canvas->width() / 2.0, y)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    // The depth goes to the read-out below the drawing, in the unit of the
    // results' depths (ft); the caption (lent to the main window when
    // maximized) stays.
    const QString text = view.ReadOut()->text();
    QVERIFY2(text.startsWith(QStringLiteral("Depth: ")) && text.endsWith(QStringLiteral(" ft")),
             qPrintable(text));
    const double shown = text.mid(7, text.size() - 10).toDouble();
    QVERIFY2(std::abs(shown - 10) < 0.15, qPrintable(text));
    QCOMPARE(view.windowTitle(), QStringLiteral("Side View"));
    view.grab().save(kShots + "/side-view-window.png");
  }

  void printsAndExportsVectorAndBitmapFiles() {
    ProjectHolder h;
    auto& p = h.project();
    EnglishWall(p);
    drawings::testing::TempFolder folder("export");
    const QString dir = QString::fromStdString(folder.path().string());
    for (const char* ext : {"png", "pdf", "svg"}) {
      const QString file = dir + "/wall." + ext;
      QVERIFY(SaveSideView(p, file.toStdString()));
      QFile f(file);
      QVERIFY(f.open(QIODevice::ReadOnly));
      const QByteArray head = f.read(256);
      if (QLatin1String(ext) == "pdf") QVERIFY(head.startsWith("%PDF"));
      if (QLatin1String(ext) == "svg") QVERIFY(head.contains("<svg") || head.contains("<?xml"));
      if (QLatin1String(ext) == "png") QVERIFY(head.startsWith("\x89PNG"));
    }
    QVERIFY(!SaveSideView(p, (dir + "/wall.xyz").toStdString()));
    // The SVG keeps the wall as a vector path, not an embedded bitmap.
    QFile svg(dir + "/wall.svg");
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QByteArray text = svg.readAll();
    QVERIFY(text.contains("<path"));
    QVERIFY(!text.contains("<image"));

    // Printing: a landscape page titled "Soil-Pile Profile".
    TDlgSideView view(p);
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(300);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir + "/printed.pdf");
    view.PrintTo(printer);
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
    QCOMPARE(printer.docName(), QStringLiteral("Soil-Pile Profile"));
    QFile pdf(dir + "/printed.pdf");
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray pdf_bytes = pdf.readAll();
    QVERIFY(pdf_bytes.startsWith("%PDF"));
    // Vector, not a page-sized raster.
    QVERIFY2(pdf_bytes.size() < 200000, qPrintable(QString::number(pdf_bytes.size())));
  }

  void bundledExamplesDrawTheirSideViews() {
    for (const auto& e : drawings::testing::Examples()) {
      ProjectHolder h;
      drawings::testing::TempFolder folder("side");
      QVERIFY(h.OpenExample(e, folder.path()));
      const QString name = QString::fromLatin1(e.folder);
      QVERIFY(
          SaveSideView(h.project(), (kShots + "/side-" + name + ".png").toStdString(), 1400, 900));
      const QImage img = Draw(h.project(), 1400, 900);
      QVERIFY2(IsBlack(img.pixel(700, 450)), qPrintable(name));
      // The printed layout on an A4 landscape page at 150 dpi.
      QImage page(1754, 1240, QImage::Format_RGB32);
      page.fill(Qt::white);
      {
        QPainter painter(&page);
        SideViewPainter(h.project())
            .paint(painter, QRectF(0, 0, 1754, 1240), SideViewPainter::Layout::kPage);
      }
      QVERIFY2(IsBlack(page.pixel(877, 620)), qPrintable(name));
      // Nothing in the margin.
      for (int x = 0; x < page.width(); x += 7) QVERIFY(IsWhite(page.pixel(x, 60)));
      page.save(kShots + "/side-" + name + "-page.png");
    }
  }

  // The tied-back layered example: one tieback at 8 ft, 15 degrees below the
  // horizontal, 25 ft free length; water at 12 ft behind the wall and 25 ft
  // in front; 24 ft free height on an 80 ft wall (80 increments of 6 in).
  void tiebacksWaterTablesAndDimensionsAreDrawnWhereTheyBelong() {
    ProjectHolder h;
    drawings::testing::TempFolder folder("tieback");
    QVERIFY(
        h.OpenExample({"tied-back-layered-trapezoidal", "tied-back-layered.kv5d"}, folder.path()));
    auto& p = h.project();
    const double l = 480, top = 48, a = 288.0 / 40;
    const auto ties = SideViewTiebacks(p);
    QCOMPARE(ties.size(), std::size_t{1});
    // Head on the retained face at 96 in; end 300 in further along the line:
    // 300 cos 15° = 289.778 back, 300 sin 15° = 77.646 down.
    QCOMPARE(ties[0].head_x, -a);
    QCOMPARE(ties[0].head_y, top + 96);
    QVERIFY(std::abs(ties[0].end_x - (-a - 289.778)) < 1e-3);
    QVERIFY(std::abs(ties[0].end_y - (top + 96 + 77.646)) < 1e-3);
    QCOMPARE(SideViewLength(p, p.FreeHeight), std::string("24.00 ft"));
    QCOMPARE(SideViewLength(p, l), std::string("40.00 ft"));

    const auto green = [](QRgb c) { return qGreen(c) > qRed(c) + 40 && qGreen(c) > qBlue(c) + 40; };
    const auto ink = [](QRgb c) { return !IsWhite(c); };
    const auto blue = [](QRgb c) { return qBlue(c) > qRed(c) + 80 && qBlue(c) > qGreen(c) + 40; };
    // Any pixel of the kind within `r` pixels of a point.
    const auto near = [](const QImage& img, QPointF at, int r, auto kind) {
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          const int x = static_cast<int>(std::lround(at.x())) + dx;
          const int y = static_cast<int>(std::lround(at.y())) + dy;
          if (x >= 0 && y >= 0 && x < img.width() && y < img.height() && kind(img.pixel(x, y)))
            return true;
        }
      return false;
    };
    // The screen and the printed page come from the same drawing: the
    // elements sit at the same world points of each layout's rectangle.
    const struct {
      const char* name;
      SideViewPainter::Layout layout;
      QSize size;
    } layouts[] = {{"screen", SideViewPainter::Layout::kScreen, QSize(1400, 900)},
                   {"page", SideViewPainter::Layout::kPage, QSize(1754, 1240)}};
    for (const auto& c : layouts) {
      QImage img(c.size, QImage::Format_RGB32);
      img.fill(Qt::white);
      {
        QPainter painter(&img);
        SideViewPainter(p).paint(painter, QRectF(QPointF(0, 0), QSizeF(c.size)), c.layout);
      }
      img.save(kShots + "/side-tieback-" + c.name + ".png");
      QRectF r(QPointF(0, 0), QSizeF(c.size));
      if (c.layout == SideViewPainter::Layout::kPage)
        r.adjust(0.1 * r.width(), 0.1 * r.height(), -0.1 * r.width(), -0.1 * r.height());
      const SideViewPainter view(p);
      const QPointF head = view.Pixel(r, ties[0].head_x, ties[0].head_y);
      const QPointF end = view.Pixel(r, ties[0].end_x, ties[0].end_y);
      QVERIFY2(end.x() > r.left() && end.x() < head.x() && end.y() > head.y(), c.name);
      for (const double f : {0.25, 0.5, 0.75, 1.0})
        QVERIFY2(near(img, head + (end - head) * f, 2, green), c.name);
      // Nothing green beyond the end of the free length.
      QVERIFY2(!near(img, head + (end - head) * 1.15, 2, green), c.name);
      // Water: behind the wall at 144 in, in front at 300 in (dashed lines:
      // look along a stretch).
      const auto water_at = [&](double depth, double from, double to) {
        const double y = view.PixelY(r, top + depth);
        for (double x = from; x < to; x += 3)
          if (near(img, QPointF(x, y), 1, blue)) return true;
        return false;
      };
      const double W = r.width(), x0 = r.left();
      QVERIFY2(water_at(144, x0 + 0.05 * W, x0 + 0.12 * W), c.name);
      QVERIFY2(water_at(300, x0 + 0.55 * W, x0 + 0.60 * W), c.name);
      QVERIFY2(!water_at(300, x0 + 0.05 * W, x0 + 0.12 * W), c.name);
      // The dimension lines: free height down to the excavation, wall
      // length down to the toe.
      const double below_cut = view.PixelY(r, top + 288 + 40);
      QVERIFY2(near(img, QPointF(x0 + 0.62 * W, view.PixelY(r, top + 100)), 1, ink), c.name);
      QVERIFY2(!near(img, QPointF(x0 + 0.62 * W, below_cut), 1, ink), c.name);
      QVERIFY2(near(img, QPointF(x0 + 0.74 * W, below_cut), 1, ink), c.name);
      QVERIFY2(near(img, QPointF(x0 + 0.74 * W, view.PixelY(r, top + l - 20)), 1, ink), c.name);
    }
    // Without tiebacks applied none is drawn.
    p.ApplyTiebacks = false;
    QVERIFY(SideViewTiebacks(p).empty());
  }

  // The drawing names itself and says what its marks mean: the project's
  // whole title above the retained ground, a scale bar of a round length
  // whose pixels are that many feet of the drawing, and a legend of the
  // marks it shows, clear of the dimension lines.
  void titleScaleAndLegend() {
    ProjectHolder h;
    drawings::testing::TempFolder folder("legend");
    QVERIFY(
        h.OpenExample({"tied-back-layered-trapezoidal", "tied-back-layered.kv5d"}, folder.path()));
    auto& p = h.project();
    for (const QSize size : {QSize(1400, 900), QSize(700, 500)}) {
      QImage img(size, QImage::Format_RGB32);
      img.fill(Qt::white);
      SideViewParts parts;
      const QRectF r(QPointF(0, 0), QSizeF(size));
      {
        QPainter painter(&img);
        SideViewPainter(p).paint(painter, r, SideViewPainter::Layout::kScreen, &parts);
      }
      img.save(kShots + QStringLiteral("/side-parts-%1.png").arg(size.width()));
      // The title: ink in its box, above the wall's top.
      const SideViewPainter view(p);
      const double wall_top = view.PixelY(r, 0.1 * p.NodeCount * p.IncrementLength);
      QVERIFY(!parts.title.isEmpty());
      QVERIFY(parts.title.bottom() <= wall_top + 1);
      int ink = 0;
      for (int y = static_cast<int>(parts.title.top()); y < parts.title.bottom(); ++y)
        for (int x = static_cast<int>(parts.title.left()); x < parts.title.right(); ++x)
          ink += IsBlack(img.pixel(x, y));
      QVERIFY(ink > 50);
      // The scale bar: 1, 2 or 5 times a power of ten feet, drawn at the
      // drawing's own scale (the wall's length of 40 ft between its top and
      // its tip).
      const double mantissa =
          parts.scale_length / std::pow(10.0, std::floor(std::log10(parts.scale_length)));
      QVERIFY2(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 ||
                   std::abs(mantissa - 5) < 1e-9,
               qPrintable(QString::number(parts.scale_length)));
      const double per_foot = (view.PixelY(r, 0.1 * 480 + 480) - wall_top) / 40;
      QVERIFY(std::abs(parts.scale_bar.width() - parts.scale_length * per_foot) < 0.5);
      // The legend: the marks this drawing has, right of the wall-length
      // dimension line and its text.
      const std::vector<std::string> entries = {"wall", "layer boundary", "water table",
                                                "tieback, anchor"};
      QCOMPARE(parts.legend_entries, entries);
      QVERIFY(parts.legend.left() > 0.74 * r.width());
      QVERIFY(parts.legend.bottom() <= r.bottom());
      QVERIFY(!parts.legend.intersects(parts.scale_bar));
    }
  }

  // The top view draws what the wall is made of: a continuous wall (Wa/Wp
  // below 1.1) as a sheet pile, separate elements as round piles; either
  // way clear of the excavation side's water label.
  void topViewDrawsASheetPileAsASheetPile() {
    const struct {
      const char* folder;
      const char* file;
      bool sheet;
    } cases[] = {{"sheet-pile-sand-generated", "sheet-pile-sand.kv5d", true},
                 {"tied-back-layered-trapezoidal", "tied-back-layered.kv5d", true},
                 {"soldier-pile-stiff-clay-si", "soldier-pile-clay.kv5d", false},
                 {"socketed-wall-weak-rock", "socketed-wall.kv5d", false}};
    for (const auto& c : cases) {
      ProjectHolder h;
      drawings::testing::TempFolder folder("plan");
      QVERIFY(h.OpenExample({c.folder, c.file}, folder.path()));
      for (const QSize size : {QSize(1400, 900), QSize(900, 900), QSize(1600, 600)}) {
        QImage img(size, QImage::Format_RGB32);
        img.fill(Qt::white);
        SideViewParts parts;
        {
          QPainter painter(&img);
          SideViewPainter(h.project())
              .paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), SideViewPainter::Layout::kScreen,
                     &parts);
        }
        QCOMPARE(parts.sheet_pile, c.sheet);
        QVERIFY(!parts.plan.isEmpty());
        if (!parts.excavation_water_label.isEmpty())
          QVERIFY2(!parts.plan.intersects(parts.excavation_water_label), c.file);
        // Circles are white inside; the sheet pile's line has no inside.
        QCOMPARE(IsWhite(img.pixel(parts.plan.center().toPoint())), true);
      }
    }
  }

  // Save Picture: a PNG of the drawing as the window shows it, pixel for
  // pixel, marked with the screen's resolution (PDF and SVG by extension).
  void savesThePictureAsTheWindowShowsIt() {
    ProjectHolder h;
    auto& p = h.project();
    EnglishWall(p);
    TDlgSideView view(p);
    view.resize(800, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(view.SaveButton()->isVisible());
    QCOMPARE(view.SaveButton()->text(), QStringLiteral("&Save Picture..."));
    drawings::testing::TempFolder folder("picture");
    const QString png = QString::fromStdString((folder.path() / "side.png").string());
    QVERIFY(view.SavePicture(png));
    QImage image(png);
    QCOMPARE(image.size(), view.Canvas()->size());
    QCOMPARE(std::lround(image.dotsPerMeterX() * 0.0254),
             static_cast<long>(view.Canvas()->logicalDpiX()));
    QVERIFY(image.format() != QImage::Format_Indexed8);
    const QString svg = QString::fromStdString((folder.path() / "side.svg").string());
    QVERIFY(view.SavePicture(svg));
    QFile f(svg);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().contains("<svg"));
    QVERIFY(!view.SavePicture(QString::fromStdString((folder.path() / "no/side.png").string())));
  }

  // ---- The 3-D view without OpenGL ----

  void threeDViewShowsAPlaceholderWithoutOpenGL() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    QVERIFY(!CanHostOpenGL());
    ProjectHolder h;
    EnglishWall(h.project());
    std::unique_ptr<TDlgView3D> view(Open3DView(h.project()));
    view->setAttribute(Qt::WA_DeleteOnClose, false);
    QCOMPARE(view->windowTitle(), QStringLiteral("3-D View"));
    QVERIFY(view->GlWindow() == nullptr);
    QVERIFY(view->Placeholder() != nullptr);
    QVERIFY(view->Placeholder()->text().contains(QStringLiteral("OpenGL")));
    // Pictures of the 3-D view are refused, not crashed into.
    QVERIFY(Render3DImage(h.project(), SceneOptions{}, nullptr, ObliqueView(), 300, 200).isNull());
    QVERIFY(!Save3DView(h.project(), {}, (kShots + "/never.png").toStdString()));
    QVERIFY(!QFile::exists(kShots + "/never.png"));
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    const QImage shot = view->grab().toImage();
    QVERIFY(!shot.isNull());
    shot.save(kShots + "/3d-placeholder-offscreen.png");
    // The rest of the view still works: zoom steps, options, restart.
    view->Action("ZoomIn")->trigger();
    QVERIFY(std::abs(view->View().zoom - kZoomStep) < 1e-12);
    view->Action("ZoomOut")->trigger();
    QVERIFY(std::abs(view->View().zoom - 1) < 1e-12);
    view->Action("SoilLayers1")->trigger();
    QVERIFY(!view->Options().soil_layers);
    view->Action("Panning")->trigger();
    QCOMPARE(view->Mode(), MouseMode::kPanning);
    view->Action("ZoomWindow")->trigger();
    QVERIFY(view->ZoomWindowActive());
    ViewState turned;
    turned.angle_x = 30;
    turned.zoom = 3;
    view->SetView(turned);
    view->Action("RestartView")->trigger();
    QCOMPARE(view->View().angle_x, 0.0);
    QCOMPARE(view->View().zoom, 1.0);
    view->close();
  }

  void deformedShapeNeedsResultsAndStepsTheFactor() {
    ProjectHolder h;
    EnglishWall(h.project());
    std::unique_ptr<TDlgView3D> view(Open3DView(h.project()));
    view->setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(!view->Action("DeformedShape1")->isEnabled());
    DeflectionProfile profile;
    for (int i = 0; i <= 41; ++i) profile.push_back({6.0 * i, 0.5 - 0.01 * i});
    view->SetDeflectionProfile(profile);
    QVERIFY(view->Action("DeformedShape1")->isEnabled());

    TDlgDeformedShape* tool = view->DeformedShapeTool();
    tool->Load();
    QCOMPARE(tool->windowTitle(), QStringLiteral("Deformed Shape"));
    // Opens with the largest deflection (0.5 on a 246 long wall) drawn at
    // about a tenth of the wall: 24.6 / 0.5 = 49.2, read as 50.
    QCOMPARE(tool->FactorEdit()->text(), QStringLiteral("50"));
    QVERIFY(!tool->FactorEdit()->isEnabled());
    QVERIFY(!tool->ShowUndeformed()->isEnabled());
    int rebuilt = 0;
    QObject::connect(view.get(), &TDlgView3D::sceneChanged, [&] { ++rebuilt; });
    tool->ShowDeformed()->setChecked(true);
    QVERIFY(view->Options().show_deformed);
    QVERIFY(tool->FactorEdit()->isEnabled());
    QVERIFY(rebuilt > 0);
    tool->UpButton()->click();
    QCOMPARE(view->Options().factor, 100.0);
    QCOMPARE(tool->FactorEdit()->text(), QStringLiteral("100"));
    tool->DownButton()->click();
    tool->DownButton()->click();
    QCOMPARE(view->Options().factor, 25.0);
    QCOMPARE(tool->FactorEdit()->text(), QStringLiteral("25"));
    // Typed factors; text that is not a number keeps the factor.
    tool->FactorEdit()->clear();
    QTest::keyClicks(tool->FactorEdit(), "30");
    QCOMPARE(view->Options().factor, 30.0);
    tool->FactorEdit()->clear();
    QTest::keyClicks(tool->FactorEdit(), "x");
    QCOMPARE(view->Options().factor, 30.0);
    tool->ShowUndeformed()->setChecked(true);
    QVERIFY(view->Options().show_undeformed);
    // The scene now bends: bricks per increment and unit, and outlines.
    const Scene s = view->CurrentScene();
    int bricks = 0, outlines = 0;
    for (const Box& b : s.boxes) {
      bricks += b.part == Part::kWall;
      outlines += b.part == Part::kUndeformedOutline;
    }
    QCOMPARE(bricks, 40 * 20);
    QCOMPARE(outlines, 20);
    // The panel sits in the view, beside the drawing, not in a window of
    // its own.
    view->ShowDeformedShape();
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QVERIFY(!tool->isWindow());
    QVERIFY(tool->isVisible());
    QVERIFY(view->rect().contains(tool->geometry()));
    QVERIFY(tool->geometry().left() >= view->Placeholder()->geometry().right());
    view->grab().save(kShots + "/deformed-shape-tool.png");
    tool->close();
  }
};

QTEST_MAIN(SideViewTest)
#include "side_view_test.moc"
