// The graph window on the offscreen platform, driven with the mouse and its
// menu: read-out, rubber-band zoom and zoom-out, the legend, the Plot menu,
// the dialogs, the printed page (to a PDF file through QPrinter) and saved
// pictures; and the graph windows of the main window's MDI area.
#include "korvex/graphs/plot_form.h"

#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrinter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <sstream>

#include "../windows/recording_dialogs.h"
#include "korvex/graphs/plot_dialogs.h"
#include "korvex/plots/graph_set.h"
#include "pdf_inspect.h"

namespace g = korvex::graphs;
using g::GraphKind;
using g::LineGroup;
using korvex::ui::test::RecordingDialogs;

namespace {

std::string GoldenPlot(const char* rel) {
  std::ifstream in(qEnvironmentVariable("KORVEX_SOURCE_DIR").toStdString() + "/tests/golden/" +
                   rel);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void Shot(QWidget& w, const QString& name) {
  QDir().mkpath(QStringLiteral("/tmp/shots-graphs"));
  w.grab().save(QStringLiteral("/tmp/shots-graphs/") + name + QStringLiteral(".png"));
}

}  // namespace

class PlotFormTest : public QObject {
  Q_OBJECT
 private:
  g::GraphSet graphs_;
  RecordingDialogs dialogs_;

  std::unique_ptr<g::TPlotForm> Open(GraphKind kind, QSize size = QSize(900, 700)) {
    auto form = std::make_unique<g::TPlotForm>(graphs_.Graph(kind), dialogs_);
    form->resize(size);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) return nullptr;
    return form;
  }

 private slots:
  void initTestCase() {
    // Three stages in English units.
    QVERIFY(graphs_.ReadPlotText(GoldenPlot("three-stage/excavation.kv5p"), g::PlotProject{}));
  }

  void init() { dialogs_ = RecordingDialogs(); }

  void OpensWithTheLegendAndThePlotMenu() {
    auto form = Open(GraphKind::kDeflection);
    QVERIFY(form);
    QVERIFY(form->Scaled());
    Shot(*form, QStringLiteral("window-deflection"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Deflection vs Depth"));
    // The legend sits in a corner of the plot, inside it.
    const g::TPlotLayout l = form->CanvasLayout();
    const QRect legend = form->Legend()->geometry();
    QVERIFY(form->Legend()->isVisible());
    QVERIFY(legend.right() <= l.plot.right && legend.bottom() <= l.plot.bottom);
    QVERIFY(legend.left() >= l.plot.left && legend.top() >= l.plot.top);
    // 15 items (with two separators), then one checked item per line.
    QMenu* menu = form->PlotMenu();
    emit menu->aboutToShow();
    const QList<QAction*> actions = menu->actions();
    QCOMPARE(actions.size(), 15 + 3);
    const QStringList texts = {"Show &Legend",
                               "Show &Soil Layer",
                               "Show &Wall Geometry",
                               "Show &Markers",
                               "&Font Size",
                               "L&ine Width",
                               "U&nits",
                               "&Graph Title",
                               "&Edit Legend",
                               "&Active Curves",
                               "",
                               "&Print...",
                               "Page Set&up",
                               "Save &To Disk...",
                               ""};
    for (int i = 0; i < texts.size(); ++i) QCOMPARE(actions[i]->text(), texts[i]);
    QCOMPARE(actions[15]->text(), QStringLiteral("Stage: 1"));
    QCOMPARE(actions[17]->text(), QStringLiteral("Stage: 3"));
    QVERIFY(actions[16]->isChecked());
    // No layer group in the deflection graph: the strip item is hidden.
    QVERIFY(!actions[1]->isVisible());
    // Clicking a line item hides the line.
    actions[16]->trigger();
    QVERIFY(!graphs_.pltDef().Line(LineGroup::kMain, 1).Shown);
    actions[16]->trigger();
    QVERIFY(graphs_.pltDef().Line(LineGroup::kMain, 1).Shown);
  }

  // Plot > Units: the run summary's units (checked) or the engine's, named
  // with their units; choosing the other fills every graph again in it and
  // scales the open windows again, and the owner is told (it keeps the
  // choice); choosing it back restores the summary's.
  void UnitsOfTheGraphsFromThePlotMenu() {
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    g::TGraphWindows windows(graphs_, area, dialogs_);
    std::vector<g::GraphUnits> told;
    windows.UnitsChanged = [&told](g::GraphUnits u) { told.push_back(u); };
    g::TPlotForm* form = windows.ShowWindow(GraphKind::kMoment);
    QVERIFY(form);
    QMenu* units = nullptr;
    for (QAction* a : form->PlotMenu()->actions())
      if (a->text() == QStringLiteral("U&nits")) units = a->menu();
    QVERIFY(units);
    emit form->PlotMenu()->aboutToShow();
    const QList<QAction*> choices = units->actions();
    QCOMPARE(choices.size(), 2);
    QCOMPARE(choices[0]->text(), QStringLiteral("Run Summary's (ft, in, kips, kip-ft)"));
    QCOMPARE(choices[1]->text(), QStringLiteral("Engine's, as in the Report (in, lb, lb-in)"));
    QVERIFY(choices[0]->isChecked());
    const double summary_max = form->Painter().Full(0).x.max;
    choices[1]->trigger();
    QCOMPARE(graphs_.Units(), g::GraphUnits::kEngine);
    QCOMPARE(graphs_.pltMom().XCaption, std::string("Bending Moment (lb-in)"));
    QCOMPARE(told, std::vector<g::GraphUnits>{g::GraphUnits::kEngine});
    emit form->PlotMenu()->aboutToShow();
    QVERIFY(choices[1]->isChecked());
    // The window scaled itself again: lb-in run to 12000 times kip-ft.
    QVERIFY(form->Painter().Full(0).x.max > 1000 * summary_max);
    QTest::mouseMove(form->Canvas(), QPoint(form->Canvas()->width() / 2, 100));
    QVERIFY2(form->ReadOut()->text().startsWith(QStringLiteral("Bending Moment (lb-in): ")),
             qPrintable(form->ReadOut()->text()));
    choices[0]->trigger();
    QCOMPARE(graphs_.Units(), g::GraphUnits::kSummary);
    QCOMPARE(graphs_.pltMom().XCaption, std::string("Bending Moment (kip-ft)"));
    QCOMPARE(form->Painter().Full(0).x.max, summary_max);
    QCOMPARE(told.size(), std::size_t{2});
    windows.CloseAll();
  }

  void MouseReadOutInsideTheWindow() {
    auto form = Open(GraphKind::kMoment);
    QVERIFY(form);
    const g::TPlotLayout l = form->CanvasLayout();
    const g::TAxesRange r = form->Painter().Current(0);
    const QPoint at(l.plot.left + l.plot.Width() / 4, l.plot.top + l.plot.Height() / 2);
    QTest::mouseMove(form->Canvas(), at);
    const double x = r.x.min + r.x.Width() * (at.x() - l.plot.left) / l.plot.Width();
    const double y = r.y.min + r.y.Width() * (at.y() - l.plot.top) / l.plot.Height();
    // The values go to the read-out line of the window, named by the axes;
    // the caption (which a maximized window lends the main window) stays.
    QVERIFY(form->ReadOut()->isVisible());
    QVERIFY(form->isAncestorOf(form->ReadOut()));
    QCOMPARE(form->ReadOut()->text(),
             QString::fromStdString("Bending Moment (kip-ft): " + g::FormatGeneral(x, 5) +
                                    "     Depth (ft): " + g::FormatGeneral(y, 5)));
    QCOMPARE(form->windowTitle(), QStringLiteral("Moment vs Depth"));
    // Outside the plot the cursor is clamped to its edge.
    QTest::mouseMove(form->Canvas(), QPoint(1, 1));
    QCOMPARE(form->ReadOut()->text(),
             QString::fromStdString("Bending Moment (kip-ft): " + g::FormatGeneral(r.x.min, 5) +
                                    "     Depth (ft): " + g::FormatGeneral(r.y.min, 5)));
    QCOMPARE(form->windowTitle(), QStringLiteral("Moment vs Depth"));
    Shot(*form, QStringLiteral("window-moment-readout"));
  }

  // Each panel of the three-panel graph reads out with its own captions.
  void ReadOutNamesThePanelUnderThePointer() {
    auto form = Open(GraphKind::kDeflectionMomentShear, QSize(1100, 700));
    QVERIFY(form);
    const g::TPlotLayout l = form->CanvasLayout();
    QCOMPARE(l.panel_count, 3);
    const struct {
      int panel;
      const char* x_caption;
    } cases[] = {{0, "Deflection (in): "}, {1, "Bending Moment (kip-ft): "}, {2, "Shear (kips): "}};
    for (const auto& c : cases) {
      const g::TPixelRect& r = l.panels[static_cast<std::size_t>(c.panel)];
      QTest::mouseMove(form->Canvas(), QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
      const QString text = form->ReadOut()->text();
      QVERIFY2(text.startsWith(QLatin1String(c.x_caption)), qPrintable(text));
      QVERIFY2(text.contains(QLatin1String("Depth (ft): ")), qPrintable(text));
    }
  }

  // The legend opens in the corner of the plot that hides the fewest curve
  // points: bottom-right unless curves run there, then top-right,
  // bottom-left, top-left.
  void TheLegendOpensWhereItHidesNoCurve() {
    using Points = std::vector<g::TFloatPoint>;
    const auto across = [](double y) { return Points{{0, y}, {5, y}, {10, y}}; };
    const auto down = [](double x) { return Points{{x, 0}, {x, 5}, {x, 10}}; };
    const struct {
      const char* name;
      std::vector<Points> lines;
      bool right, bottom;  // the expected corner
    } cases[] = {
        {"curves in the middle",
         {{{0, 0}, {5, 5}}, {{3, 5}, {5, 5.5}}, {{4, 4}, {6, 6}}},
         true,
         true},
        // (a short line at the top middle makes the Y range 0 to 10)
        {"curves along the bottom",
         {across(0.5), across(1.0), across(1.5), {{5, 9.9}, {5, 10}}},
         true,
         false},
        {"curves down the right", {down(9.2), down(9.5), down(9.8)}, false, true},
        {"curves along the bottom and down the right",
         {across(0.5), across(1.0), down(9.5)},
         false,
         false},
    };
    for (const auto& c : cases) {
      g::TGraphPlot plot;
      plot.Caption = "Test";
      plot.SetLineCount(LineGroup::kMain, static_cast<int>(c.lines.size()));
      for (std::size_t i = 0; i < c.lines.size(); ++i)
        plot.Line(LineGroup::kMain, static_cast<int>(i)).Points = c.lines[i];
      g::TPlotForm form(plot, dialogs_);
      form.resize(900, 700);
      form.show();
      QVERIFY(QTest::qWaitForWindowExposed(&form));
      const g::TPlotLayout l = form.CanvasLayout();
      const QRect legend = form.Legend()->geometry();
      const int mid_x = (l.plot.left + l.plot.right) / 2, mid_y = (l.plot.top + l.plot.bottom) / 2;
      QVERIFY2((legend.left() > mid_x) == c.right, c.name);
      QVERIFY2((legend.top() > mid_y) == c.bottom, c.name);
      QVERIFY2(legend.right() <= l.plot.right && legend.bottom() <= l.plot.bottom, c.name);
      QVERIFY2(legend.left() >= l.plot.left && legend.top() >= l.plot.top, c.name);
    }
  }

  // Resizing the window moves the legend to the corner that then hides the
  // fewest curves, until the user drags it; then it stays where it was put.
  void TheLegendFollowsTheWindowUntilDragged() {
    auto form = Open(GraphKind::kMoment, QSize(500, 400));
    QVERIFY(form);
    form->resize(1000, 800);
    QTest::qWait(50);
    const auto inside_a_corner = [&form] {
      const g::TPlotLayout l = form->CanvasLayout();
      const QRect r = form->Legend()->geometry();
      const int near = form->logicalDpiX() / 8;
      return (std::abs(r.right() - l.plot.right) < near ||
              std::abs(r.left() - l.plot.left) < near) &&
             (std::abs(r.bottom() - l.plot.bottom) < near || std::abs(r.top() - l.plot.top) < near);
    };
    QVERIFY(inside_a_corner());
    QWidget* legend = form->Legend();
    QTest::mousePress(legend, Qt::LeftButton, {}, QPoint(5, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(-100, -100),
                     legend->mapToGlobal(QPointF(-100, -100)), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(legend, &move);
    QTest::mouseRelease(legend, Qt::LeftButton, {}, QPoint(-100, -100));
    const QPoint dragged = legend->pos();
    QVERIFY(!inside_a_corner());
    form->resize(1200, 900);
    QTest::qWait(50);
    QCOMPARE(legend->pos(), dragged);
  }

  // The p-y curves open where they bend, as the figures show them; zooming
  // out reaches their last points.
  void PYCurvesOpenWhereTheyBend() {
    g::GraphSet set;
    QVERIFY(
        set.ReadPlotText(GoldenPlot("py-sheet-pile-sand/sheet-pile-sand.kv5p"), g::PlotProject{}));
    g::TPlotForm form(set.pltPY(), dialogs_);
    form.resize(900, 700);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const auto bend = g::CurvesRange(set.pltPY().Lines(LineGroup::kMain));
    QVERIFY(bend.has_value());
    QCOMPARE(form.Painter().Current(0), *bend);
    QVERIFY(form.Painter().Full(0).x.Width() > 10 * bend->x.Width());
    const g::TPlotLayout l = form.CanvasLayout();
    const QPoint middle((l.plot.left + l.plot.right) / 2, (l.plot.top + l.plot.bottom) / 2);
    for (int i = 0; i < 20; ++i) form.RightPressed(middle);
    QCOMPARE(form.Painter().Current(0).x, form.Painter().Full(0).x);
  }

  // Twenty p-y curves: the legend is set in columns within half the plot's
  // height, and a double click in the second column toggles that curve.
  void ALongLegendIsSetInColumns() {
    g::TGraphPlot plot;
    plot.Caption = "p-y Curves";
    plot.CurveName = "Depth ";
    plot.SetLineCount(LineGroup::kMain, 20);
    for (int i = 0; i < 20; ++i)
      plot.Line(LineGroup::kMain, i).Points = {{0, 0}, {1.0 + i, 10.0 + i}, {2.0, 40.0}};
    g::TPlotForm form(plot, dialogs_);
    form.resize(900, 600);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const g::TPlotLayout l = form.CanvasLayout();
    QWidget* legend = form.Legend();
    QVERIFY2(legend->height() <= l.plot.Height() / 2 + 3,
             qPrintable(QString::number(legend->height())));
    QVERIFY(legend->geometry().bottom() <= l.plot.bottom && legend->geometry().top() >= l.plot.top);
    // Rows of the columns: the first entry of the last column toggles a
    // line past the first column's count.
    const int rows = (legend->height() - 3) / (legend->fontMetrics().height() * 3 / 2);
    QVERIFY(rows > 0 && rows < 20);
    const int columns = (20 + rows - 1) / rows;
    QVERIFY(columns >= 2);
    const QPoint last_column(legend->width() - legend->width() / columns / 2, 1 + 5);
    QTest::mouseDClick(legend, Qt::LeftButton, {}, last_column);
    const int toggled = (columns - 1) * rows;
    QVERIFY(!plot.Line(LineGroup::kMain, toggled).Shown);
    for (int i = 0; i < 20; ++i)
      if (i != toggled) QVERIFY(plot.Line(LineGroup::kMain, i).Shown);
    Shot(form, QStringLiteral("window-long-legend"));
  }

  void RubberBandZoomAndRightClickZoomOut() {
    auto form = Open(GraphKind::kShear);
    QVERIFY(form);
    QWidget* canvas = form->Canvas();
    const g::TPlotLayout l = form->CanvasLayout();
    const g::TAxesRange full = form->Painter().Full(0);
    // A box over the middle half of both axes, drawn from bottom-right up.
    const QPoint a(l.plot.left + 3 * l.plot.Width() / 4, l.plot.top + 3 * l.plot.Height() / 4);
    const QPoint b(l.plot.left + l.plot.Width() / 4, l.plot.top + l.plot.Height() / 4);
    QTest::mousePress(canvas, Qt::LeftButton, {}, a);
    QTest::mouseMove(canvas, b);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, b);
    const g::TAxesRange zoomed = form->Painter().Current(0);
    const auto data = [&](QPoint p) {
      return std::pair{full.x.min + full.x.Width() * (p.x() - l.plot.left) / l.plot.Width(),
                       full.y.min + full.y.Width() * (p.y() - l.plot.top) / l.plot.Height()};
    };
    QCOMPARE(zoomed.x.min, data(b).first);
    QCOMPARE(zoomed.x.max, data(a).first);
    QCOMPARE(zoomed.y.min, data(b).second);  // depth grows downwards
    QCOMPARE(zoomed.y.max, data(a).second);
    Shot(*form, QStringLiteral("window-shear-zoomed"));
    // A box of zero height does nothing.
    QTest::mousePress(canvas, Qt::LeftButton, {}, b);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(a.x(), b.y()));
    QCOMPARE(form->Painter().Current(0), zoomed);
    // Right clicks zoom out until the full range, and stay there.
    for (int i = 0; i < 6; ++i) QTest::mouseClick(canvas, Qt::RightButton, {}, a);
    QCOMPARE(form->Painter().Current(0), full);
  }

  void TheLegendIsDraggedAndTogglesLines() {
    auto form = Open(GraphKind::kDeflection);
    QVERIFY(form);
    QWidget* legend = form->Legend();
    const QPoint before = legend->pos();
    QTest::mousePress(legend, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(legend, QPoint(5 - 200, 5 - 150));
    QTest::mouseRelease(legend, Qt::LeftButton, {}, QPoint(5 - 200, 5 - 150));
    QCOMPARE(legend->pos(), before - QPoint(200, 150));
    // Dragged far away it stays inside the window.
    QTest::mousePress(legend, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(legend, QPoint(-5000, -5000));
    QTest::mouseRelease(legend, Qt::LeftButton, {}, QPoint(-5000, -5000));
    QCOMPARE(legend->pos(), QPoint(0, 0));
    // A double click on the first entry hides the first line.
    QTest::mouseDClick(legend, Qt::LeftButton, {}, QPoint(10, 4));
    QVERIFY(!graphs_.pltDef().Line(LineGroup::kMain, 0).Shown);
    QTest::mouseDClick(legend, Qt::LeftButton, {}, QPoint(10, 4));
    QVERIFY(graphs_.pltDef().Line(LineGroup::kMain, 0).Shown);
  }

  void MenuSettingsReachTheGraph() {
    auto form = Open(GraphKind::kDeflectionMomentShear);
    QVERIFY(form);
    const int legend_height = form->Legend()->height();
    form->SetFontSize(20);
    QCOMPARE(graphs_.pltDMS().SizeFont, 20);
    QVERIFY(form->Legend()->height() > legend_height);
    form->SetMarkers(5);
    form->SetLineWidth(2);
    QCOMPARE(graphs_.pltDMS().Markers, 5);
    QCOMPARE(graphs_.pltDMS().WidthLine, 2);
    Shot(*form, QStringLiteral("window-dms-large-font"));
    form->SetFontSize(10);
    form->SetMarkers(1);
    form->SetLineWidth(1);
    form->SetTitle(QStringLiteral("Stage results"), true);
    Shot(*form, QStringLiteral("window-dms-title"));
    form->SetTitle(QString(), true);
  }

  void PrintsALandscapeVectorPage() {
    auto form = Open(GraphKind::kDeflectionMomentShear);
    QVERIFY(form);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageMargins(QMarginsF(1, 1, 1, 1), QPageLayout::Inch);
    form->PrintTo(printer);
    QVERIFY(dialogs_.messages.empty());
    const auto pdf = korvex::graphs::test::InspectPdf(file);
    QVERIFY(pdf.IsPdf());
    QVERIFY2(pdf.page_width > pdf.page_height, "landscape page");
    QVERIFY(pdf.HasText());
    QVERIFY(pdf.HasPaths());
    QVERIFY(pdf.largest_image < 100);  // no picture of the page
    QVERIFY(pdf.HasTitle(QStringLiteral("Deflection, Moment, Shear vs Depth")));  // the job title
    QFile::copy(file, QStringLiteral("/tmp/shots-graphs/printed-page.pdf"));
  }

  void SavesPicturesOfTheChosenSize() {
    auto form = Open(GraphKind::kPYCurves);
    QVERIFY(form);
    QTemporaryDir dir;
    // The defaults of the Save Attributes dialog: 6 × 4 in at the screen's
    // resolution, in true colour.
    g::TDlgFormat format;
    QCOMPARE(format.WidthInches(), 6.0);
    QCOMPARE(format.HeightInches(), 4.0);
    QCOMPARE(format.PixelsPerInch(), format.logicalDpiX());
    QCOMPARE(format.Colors(), 4);
    QCOMPARE(format.HeightBox()->minimum(), 2.0);
    QCOMPARE(format.ResolutionBox()->minimum(), 10);
    const QString bmp = dir.filePath(QStringLiteral("py.bmp"));
    QVERIFY(form->SaveBitmap(bmp, 6, 4, 72, format.Colors()));
    QImageReader bmp_reader(bmp);
    QCOMPARE(bmp_reader.format(), QByteArray("bmp"));
    QCOMPARE(bmp_reader.size(), QSize(432, 288));
    const QString png = dir.filePath(QStringLiteral("py.png"));
    QVERIFY(form->SaveBitmap(png, 8, 5, 150));
    const QImage image(png);
    QCOMPARE(image.size(), QSize(1200, 750));
    image.save(QStringLiteral("/tmp/shots-graphs/saved-py-curves.png"));
    // Curves were drawn (not only the white page and black frame).
    int coloured = 0;
    for (int y = 0; y < image.height(); y += 2)
      for (int x = 0; x < image.width(); x += 2) {
        const QRgb p = image.pixel(x, y);
        if (std::abs(qRed(p) - qBlue(p)) > 80 || std::abs(qGreen(p) - qBlue(p)) > 80) ++coloured;
      }
    QVERIFY(coloured > 100);
    // A picture too large to make: the message, no file.
    const QString huge = dir.filePath(QStringLiteral("huge.bmp"));
    QVERIFY(!form->SaveBitmap(huge, 100, 100, 2400));
    QCOMPARE(dialogs_.messages.size(), std::size_t{1});
    QCOMPARE(dialogs_.messages[0],
             std::string("There is not enough memory to complete this task."));
    QCOMPARE(dialogs_.kinds[0], std::string("error"));
    QVERIFY(!QFileInfo::exists(huge));
  }

  void LegendDialogNeedsANameForEveryLine() {
    g::TDlgLineNames dialog({QStringLiteral("Stage: 1"), QStringLiteral("Stage: 2")},
                            {Qt::black, Qt::blue}, dialogs_);
    dialog.show();
    QCOMPARE(dialog.List()->currentRow(), 0);
    QCOMPARE(dialog.NameEdit()->text(), QStringLiteral("Stage: 1"));
    dialog.NameEdit()->clear();
    dialog.StoreEdit();
    QCOMPARE(dialogs_.messages.size(), std::size_t{1});
    QCOMPARE(dialogs_.messages[0], std::string("The line must have a name!"));
    QCOMPARE(dialogs_.kinds[0], std::string("warning"));
    QCOMPARE(dialog.NameEdit()->text(), QStringLiteral("Stage: 1"));
    dialog.List()->setCurrentRow(1);
    dialog.NameEdit()->setText(QStringLiteral("Excavated"));
    QTest::keyClick(dialog.NameEdit(), Qt::Key_Return);
    QCOMPARE(dialog.Names()[1], QStringLiteral("Excavated"));
    QCOMPARE(dialog.List()->item(1)->text(), QStringLiteral("Excavated"));
    QVERIFY(dialog.isVisible());  // Enter stored the text, it did not close
    QVERIFY(dialog.minimumWidth() >= 195 && dialog.minimumHeight() >= 167);
  }

  void ActiveCurvesDialogAndTheFirstTwenty() {
    g::TDlgActiveLines dialog({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                              {true, true, false});
    QCOMPARE(dialog.List()->item(0)->text(), QStringLiteral(" yes :    a"));
    QCOMPARE(dialog.List()->item(2)->text(), QStringLiteral(" no  :    c"));
    dialog.List()->item(0)->setSelected(true);
    dialog.List()->item(2)->setSelected(true);
    dialog.ToggleSelected();
    QCOMPARE(dialog.Active(), (std::vector<bool>{false, true, true}));
    dialog.SetAll(false);
    QCOMPARE(dialog.Active(), (std::vector<bool>{false, false, false}));
    dialog.SetAll(true);
    QVERIFY(dialog.minimumWidth() >= 190 && dialog.minimumHeight() >= 234);

    // 25 lines: lines 21 to 25 start inactive, out of the legend and menu.
    g::TGraphPlot plot;
    plot.Caption = "Many";
    plot.SetLineCount(LineGroup::kMain, 25);
    for (int i = 0; i < 25; ++i) plot.Line(LineGroup::kMain, i).Points = {{0, 0}, {1.0 + i, 1}};
    g::TPlotForm form(plot, dialogs_);
    form.resize(800, 600);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(!plot.Line(LineGroup::kMain, 20).Active);
    QVERIFY(plot.Line(LineGroup::kMain, 19).Active);
    emit form.PlotMenu()->aboutToShow();
    QCOMPARE(form.PlotMenu()->actions().size(), 15 + 20);
    std::vector<bool> active(25, true);
    form.SetActiveLines(active);
    emit form.PlotMenu()->aboutToShow();
    QCOMPARE(form.PlotMenu()->actions().size(), 15 + 25);
  }

  void GraphWindowsInTheMdiArea() {
    QMdiArea area;
    area.resize(1000, 800);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    g::TGraphWindows windows(graphs_, area, dialogs_);
    g::TPlotForm* form = windows.ShowWindow(GraphKind::kDeflectionMomentShear);
    QVERIFY(form);
    QCOMPARE(area.subWindowList().size(), 1);
    QVERIFY(area.subWindowList()[0]->isMaximized());
    QCOMPARE(windows.Window(GraphKind::kDeflectionMomentShear), form);
    Shot(area, QStringLiteral("mdi-deflection-moment-shear"));
    // Showing again reuses the window; a minimized one is restored.
    area.subWindowList()[0]->showMinimized();
    QCOMPARE(windows.ShowWindow(GraphKind::kDeflectionMomentShear), form);
    QVERIFY(!area.subWindowList()[0]->isMinimized());
    QCOMPARE(area.subWindowList().size(), 1);
    // A window is freed when closed; the next show builds a new one.
    area.subWindowList()[0]->close();
    QTRY_COMPARE(area.subWindowList().size(), 0);
    QVERIFY(!windows.Window(GraphKind::kDeflectionMomentShear));
    QVERIFY(windows.ShowWindow(GraphKind::kEarthPressure));
    QCOMPARE(area.subWindowList().size(), 1);
    // A graph that cannot be scaled opens no window.
    g::GraphSet broken;
    broken.pltPY().SetLineCount(LineGroup::kMain, 1);
    broken.pltPY().Line(LineGroup::kMain, 0).Points = {{1e308, 0}, {-1e308, 1}};
    g::TGraphWindows none(broken, area, dialogs_);
    QVERIFY(!none.ShowWindow(GraphKind::kPYCurves));
    QCOMPARE(area.subWindowList().size(), 1);
    windows.CloseAll();
  }
};

QTEST_MAIN(PlotFormTest)
#include "plot_form_test.moc"
