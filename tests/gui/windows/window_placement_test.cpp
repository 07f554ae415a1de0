// Where the child windows of the main window open: inside the visible MDI
// area at the size of their content, cascading from the top left; no window
// is squeezed below the size it can be read at: Tile lays them side by side
// and lets the area scroll, Cascade shows every title bar with the active
// window on top, a smaller frame keeps them in view as far as that allows,
// and the frame itself shows a dialog whole; a window opens again where the
// user left it (remembered in the settings) until Window > Reset Window
// Positions forgets it. The main window is 1280 x 800, as on a small laptop;
// the 3-D view has a real OpenGL context (Xvfb).
#include <QAbstractScrollArea>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QTableView>
#include <QtTest>
#include <memory>
#include <vector>

#include "korvex/drawings/view_3d.h"
#include "korvex/plots/graph_set.h"
#include "korvex/project/project_tables.h"
#include "korvex/tables/table_column.h"
#include "korvex/windows/child_windows.h"
#include "korvex/windows/data_edit.h"
#include "main_window_fixture.h"

using korvex::ui::ChildWindows;
using korvex::ui::test::MainWindowFixture;

class WindowPlacementTest : public QObject, public MainWindowFixture {
  Q_OBJECT

  QRect Area() const { return QRect(QPoint(), form_->MdiArea()->viewport()->size()); }

  // Every open child lies inside the area; what is outside is named.
  void ExpectAllInside(const char* when) {
    const QRect area = Area();
    QStringList outside;
    for (QMdiSubWindow* w : form_->MdiArea()->subWindowList()) {
      if (!w->isVisible() || w->isMinimized()) continue;
      if (!area.contains(w->geometry()))
        outside << QStringLiteral("%1 at %2,%3 %4x%5")
                       .arg(w->windowTitle())
                       .arg(w->x())
                       .arg(w->y())
                       .arg(w->width())
                       .arg(w->height());
    }
    QVERIFY2(outside.isEmpty(), qPrintable(QStringLiteral("%1, area %2x%3: %4")
                                               .arg(when)
                                               .arg(area.width())
                                               .arg(area.height())
                                               .arg(outside.join("; "))));
  }

  QString Geometries() const {
    QString text;
    for (QMdiSubWindow* w : form_->MdiArea()->subWindowList(QMdiArea::CreationOrder))
      text += QStringLiteral("\n%1 at %2,%3 %4x%5 (readable %6x%7)")
                  .arg(w->windowTitle())
                  .arg(w->x())
                  .arg(w->y())
                  .arg(w->width())
                  .arg(w->height())
                  .arg(w->minimumSizeHint().width())
                  .arg(w->minimumSizeHint().height());
    return text;
  }

  // The children shown (not minimized).
  QList<QMdiSubWindow*> Shown() const {
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* w : form_->MdiArea()->subWindowList())
      if (w->isVisible() && !w->isMinimized()) shown << w;
    return shown;
  }

  // A window no smaller than it can be read at: its minimum size, every
  // field beside (not over) its label and no narrower than it can show.
  void ExpectReadable(QMdiSubWindow* w, const char* when) {
    const QString name = QStringLiteral("%1 %2: ").arg(when, w->windowTitle());
    QVERIFY2(
        w->width() >= w->minimumSizeHint().width() && w->height() >= w->minimumSizeHint().height(),
        qPrintable(name + QStringLiteral("%1x%2, readable %3x%4")
                              .arg(w->width())
                              .arg(w->height())
                              .arg(w->minimumSizeHint().width())
                              .arg(w->minimumSizeHint().height())));
    for (auto* field : w->findChildren<korvex::ui::TDataEdit*>()) {
      if (!field->isVisible()) continue;
      QVERIFY2(field->width() >= field->minimumSizeHint().width(),
               qPrintable(name + field->objectName() + " squeezed"));
      if (QLabel* label = field->EditLabel()) {
        const QRect l(label->mapTo(w, QPoint()), label->size());
        const QRect f(field->mapTo(w, QPoint()), field->size());
        QVERIFY2(!l.intersects(f), qPrintable(name + field->objectName() + " over its label"));
      }
    }
  }

  // Six windows a user works with: three dialogs, a table, a graph and the
  // side view.
  void OpenSix() {
    Doc().SetOption("GeneratePYCurves", true);
    form_->UpdateCommands();
    for (const char* name : {"DataTitle", "DataProp", "DataCSD", "ToolSoilLayers"}) {
      QVERIFY2(A(name)->isEnabled(), name);
      A(name)->trigger();
    }
    form_->ShowDeflection();
    form_->ShowWallGeometry();
    QCoreApplication::processEvents();
  }

  // Opens every window the program has for the tied-back example after a
  // run: dialogs, tables and a sub-table, graphs, side view, 3-D view,
  // report viewer and history.
  void OpenEverything() {
    const auto& p = P();
    for (const char* option :
         {"ApplyAdditionalSurcharge", "ApplyConcentratedLoads", "ApplyTiebacks", "ApplyRestraints",
          "ApplyPYModification", "ApplyLateralSprings"})
      Doc().SetOption(option, true);
    form_->UpdateCommands();
    for (const char* name :
         {"DataTitle", "DataProp", "DataCSD", "ToolSoilLayers", "DataRebar", "DataBoundCond",
          "TiebackGroundAnchorData1", "DataSoilLayer", "DataPYMod", "DataSoilSpring"}) {
      QVERIFY2(A(name)->isEnabled(), name);
      A(name)->trigger();
    }
    auto& layers = p.Tables().SoilLayers();
    auto* parameters = dynamic_cast<korvex::tables::TTableColumn*>(
        &layers.Column(korvex::project::kLayerParametersColumn));
    QVERIFY(parameters && parameters->GetSubTable(0));
    form_->ShowTable(*parameters->GetSubTable(0));
    form_->ShowDeflection();
    form_->ShowMoment();
    form_->ShowWallGeometry();
    form_->Show3DView();
    form_->SetEditorPath(QString());
    form_->EditOutputText();
    form_->ShowEditHistory();
    QCoreApplication::processEvents();
  }

  void StartWithExample() {
    form_->resize(1280, 800);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    const QString file = Copy(Example("tied-back-layered-trapezoidal/tied-back-layered.kv5d"),
                              "tied-back-layered.kv5d");
    QVERIFY(form_->OpenFileByName(file));
  }

  // The settings group of the remembered places.
  static std::unique_ptr<QSettings> Places() {
    auto s = std::make_unique<QSettings>(korvex::ui::kSettingsOrganization,
                                         korvex::ui::kSettingsApplication);
    s->beginGroup(korvex::ui::kSettingsGroup);
    s->beginGroup(ChildWindows::kPlacesGroup);
    return s;
  }

 private slots:
  void initTestCase() { StartSession(); }
  void init() { SetUpWindow(); }
  void cleanup() { TearDownWindow(); }

  // The arithmetic, worked by hand on a 1000 x 600 area.
  void placementArithmetic() {
    const QSize area(1000, 600);
    // Moved inside, shrunk where larger than the area.
    QCOMPARE(korvex::ui::FitInside(QRect(900, 550, 300, 200), area), QRect(700, 400, 300, 200));
    QCOMPARE(korvex::ui::FitInside(QRect(-50, -20, 300, 200), area), QRect(0, 0, 300, 200));
    QCOMPARE(korvex::ui::FitInside(QRect(10, 10, 1500, 900), area), QRect(0, 0, 1000, 600));
    QCOMPARE(korvex::ui::FitInside(QRect(10, 20, 30, 40), area), QRect(10, 20, 30, 40));
    // A 400 x 300 cascade with 25 px steps: room for (600 - 300) / 25 = 12
    // steps, so the 14th window (index 13) starts again at the top left.
    QCOMPARE(korvex::ui::CascadeRect(0, QSize(400, 300), area, 25), QRect(0, 0, 400, 300));
    QCOMPARE(korvex::ui::CascadeRect(2, QSize(400, 300), area, 25), QRect(50, 50, 400, 300));
    QCOMPARE(korvex::ui::CascadeRect(12, QSize(400, 300), area, 25), QRect(300, 300, 400, 300));
    QCOMPARE(korvex::ui::CascadeRect(13, QSize(400, 300), area, 25), QRect(0, 0, 400, 300));
    // Larger than the area: it may shrink to two thirds of the area (666 x
    // 400), leaving room for min(334, 200) / 25 = 8 steps, and reaches to
    // the area's edges.
    QCOMPARE(korvex::ui::CascadeRect(0, QSize(1600, 1200), area, 25), QRect(0, 0, 1000, 600));
    QCOMPARE(korvex::ui::CascadeRect(3, QSize(1600, 1200), area, 25), QRect(75, 75, 925, 525));
    QCOMPARE(korvex::ui::CascadeRect(9, QSize(1600, 1200), area, 25), QRect(0, 0, 1000, 600));
    // Wider than the area only: full width from its step, its own height.
    QCOMPARE(korvex::ui::CascadeRect(2, QSize(1200, 300), area, 25), QRect(50, 50, 950, 300));
    // Never below the readable size: a window that cannot be read smaller
    // keeps that size and reaches past the area.
    QCOMPARE(korvex::ui::FitInside(QRect(10, 10, 1500, 900), area, QSize(1200, 500)),
             QRect(0, 0, 1200, 600));
    QCOMPARE(korvex::ui::FitInside(QRect(900, 100, 300, 200), area, QSize(400, 250)),
             QRect(600, 100, 400, 250));
    QCOMPARE(korvex::ui::CascadeRect(0, QSize(400, 300), area, 25, QSize(500, 350)),
             QRect(0, 0, 500, 350));

    // Cascade: a staircase of 25 px steps; each window the size it wants,
    // bounded by the area from its place, not below its readable size.
    {
      const std::vector<QSize> wanted = {{400, 300}, {400, 300}, {1600, 1200}, {500, 500}};
      const std::vector<QSize> readable = {{300, 200}, {300, 200}, {700, 400}, {300, 540}};
      const std::vector<QRect> expected = {
          QRect(0, 0, 400, 300), QRect(25, 25, 400, 300),
          QRect(50, 50, 950, 550),  // bounded by the area from (50, 50)
          // At (75, 75) its readable height (540) no longer fits: a new
          // staircase a quarter of the area further right.
          QRect(250, 0, 500, 540)};
      QCOMPARE(korvex::ui::CascadeRects(wanted, readable, area, 25), expected);
      // Every title bar (25 px here) shows above the window after it.
      const std::vector<QRect> six = korvex::ui::CascadeRects(
          std::vector<QSize>(6, QSize(600, 400)), std::vector<QSize>(6, QSize(400, 300)), area, 25);
      for (std::size_t i = 0; i + 1 < six.size(); ++i)
        QVERIFY(six[i].top() + 25 <= six[i + 1].top());
      QCOMPARE(six.back(), QRect(125, 125, 600, 400));
    }

    // Tile. Windows small enough: the grid of ceil(sqrt 5) = 3 columns by 2
    // rows, the last row's two windows sharing the width.
    const std::vector<QRect> tiles = korvex::ui::TileRects(std::vector<QSize>(5), area);
    const std::vector<QRect> expected = {QRect(0, 0, 333, 300), QRect(333, 0, 333, 300),
                                         QRect(666, 0, 334, 300), QRect(0, 300, 500, 300),
                                         QRect(500, 300, 500, 300)};
    QCOMPARE(tiles, expected);
    QCOMPARE(korvex::ui::TileRects({QSize()}, area), std::vector<QRect>{QRect(QPoint(), area)});
    QVERIFY(korvex::ui::TileRects({}, area).empty());
    // Four windows readable at 600 x 250 do not fit in 1000 x 600 at all.
    // Two columns need 1200 px across (1.2 areas, sideways, counting 1.8);
    // one column 4 x 250 = 1000 px down (1.67 areas): one column it is,
    // each window the full width, the area scrolling down.
    const std::vector<QRect> rows =
        korvex::ui::TileRects(std::vector<QSize>(4, QSize(600, 250)), area);
    const std::vector<QRect> stacked = {QRect(0, 0, 1000, 250), QRect(0, 250, 1000, 250),
                                        QRect(0, 500, 1000, 250), QRect(0, 750, 1000, 250)};
    QCOMPARE(rows, stacked);
    // A wide one among narrow ones: its row gives it its 700 px and shares
    // the 100 px left over; the rows share the height.
    const std::vector<QRect> mixed = korvex::ui::TileRects(
        {QSize(700, 200), QSize(200, 200), QSize(200, 200), QSize(200, 200)}, area);
    const std::vector<QRect> shared = {QRect(0, 0, 750, 300), QRect(750, 0, 250, 300),
                                       QRect(0, 300, 500, 300), QRect(500, 300, 500, 300)};
    QCOMPARE(mixed, shared);
    // Three that fit side by side only at their readable widths (400 + 300
    // + 300): one row, no scrolling, rather than the square grid's two rows
    // of 500 px windows that reach 400 px below the area.
    const std::vector<QRect> side =
        korvex::ui::TileRects({QSize(400, 500), QSize(300, 500), QSize(300, 500)}, area);
    const std::vector<QRect> beside = {QRect(0, 0, 400, 600), QRect(400, 0, 300, 600),
                                       QRect(700, 0, 300, 600)};
    QCOMPARE(side, beside);
  }

  void everyWindowOpensInsideTheAreaCascadingFromTheTopLeft() {
    StartWithExample();
    form_->RunAnalysis();
    form_->WaitForRun();
    QVERIFY(form_->ResultsAvailable());
    OpenEverything();
    QVERIFY(form_->MdiArea()->subWindowList().size() >= 16);
    QCoreApplication::processEvents();
    ExpectAllInside("at first open");

    // Tables and dialogs show their content without scroll bars (the area
    // has room for each of them alone).
    for (QMdiSubWindow* w : form_->MdiArea()->subWindowList()) {
      if (w->isMaximized()) continue;
      for (QTableView* grid : w->findChildren<QTableView*>())
        QVERIFY2(!grid->horizontalScrollBar()->isVisible(), qPrintable(w->windowTitle()));
    }

    // The first window of the cascade sits at the top left, the next ones
    // one step further down and right.
    const auto windows = form_->MdiArea()->subWindowList(QMdiArea::CreationOrder);
    QCOMPARE(windows.front()->pos(), QPoint(0, 0));
    QVERIFY(windows[1]->x() > 0 && windows[1]->y() == windows[1]->x());
  }

  // Tile lays the windows out side by side at no less than their readable
  // size; where they do not fit the area scrolls. No field covers its label,
  // no window covers another.
  void tileLaysWindowsOutAtTheirReadableSize() {
    StartWithExample();
    form_->RunAnalysis();
    form_->WaitForRun();
    OpenEverything();
    A("WindowTile")->trigger();
    QCoreApplication::processEvents();
    const auto windows = Shown();
    QVERIFY(windows.size() >= 16);
    QRect all;
    for (QMdiSubWindow* w : windows) {
      ExpectReadable(w, "after Tile");
      all = all.united(w->geometry());
      for (QMdiSubWindow* other : windows)
        QVERIFY2(w == other || !w->geometry().intersects(other->geometry()),
                 qPrintable(w->windowTitle() + " over " + other->windowTitle() + Geometries()));
    }
    QCOMPARE(all.topLeft(), QPoint(0, 0));
    // What lies beyond the area is reached by scrolling.
    QMdiArea* area = form_->MdiArea();
    QCOMPARE(area->verticalScrollBar()->isVisible(), all.height() > Area().height());
    QCOMPARE(area->horizontalScrollBar()->isVisible(), all.width() > Area().width());
    if (all.height() > Area().height())
      QVERIFY(area->verticalScrollBar()->maximum() >= all.height() - Area().height());

    // Six windows at 1280 x 800: tiled the same way.
    area->closeAllSubWindows();
    QCoreApplication::processEvents();
    OpenSix();
    A("WindowTile")->trigger();
    QCoreApplication::processEvents();
    for (QMdiSubWindow* w : Shown()) ExpectReadable(w, "six tiled");
  }

  // Cascade: a staircase with the active window last, on top and in view,
  // and the title bar of every window showing above the next.
  void cascadeShowsEveryTitleBar() {
    StartWithExample();
    form_->RunAnalysis();
    form_->WaitForRun();
    OpenSix();
    QMdiSubWindow* working = form_->DialogWindow("TDlgProp");
    QVERIFY(working);
    form_->MdiArea()->setActiveSubWindow(working);
    A("WindowCascade")->trigger();
    QCoreApplication::processEvents();
    const auto stacked = form_->MdiArea()->subWindowList(QMdiArea::StackingOrder);
    QCOMPARE(stacked.size(), 6);
    QCOMPARE(stacked.back(), working);
    QCOMPARE(form_->MdiArea()->activeSubWindow(), working);
    QVERIFY(Area().contains(working->geometry()));
    const int bar = form_->MdiArea()->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    for (qsizetype i = 0; i < stacked.size(); ++i) {
      QMdiSubWindow* w = stacked[i];
      ExpectReadable(w, "after Cascade");
      QVERIFY2(Area().contains(w->geometry()), qPrintable(w->windowTitle()));
      const QRect title(w->x(), w->y(), w->width(), bar);
      for (qsizetype j = i + 1; j < stacked.size(); ++j)
        QVERIFY2(!stacked[j]->geometry().intersects(title),
                 qPrintable(stacked[j]->windowTitle() + " hides the title of " + w->windowTitle()));
    }
    // A graph opened maximized comes back at the size it asked for (800 x
    // 600 and its frame) where the area has room, not squeezed.
    QWidget* graph = form_->GraphWindow(korvex::graphs::GraphKind::kDeflection);
    QVERIFY(graph);
    QVERIFY2(graph->height() >= 400,
             qPrintable(QStringLiteral("%1x%2").arg(graph->width()).arg(graph->height())));
  }

  // A smaller frame keeps the windows that were in view in view as far as
  // their size allows, and squeezes none of them.
  void aSmallerFrameSqueezesNoWindow() {
    StartWithExample();
    form_->RunAnalysis();
    form_->WaitForRun();
    OpenEverything();
    ExpectAllInside("at first open");
    const QRect before = Area();
    form_->resize(form_->minimumSize());
    QTRY_VERIFY(Area().height() < before.height());
    for (QMdiSubWindow* w : Shown()) {
      ExpectReadable(w, "in a smaller frame");
      // In view where its readable size fits, else from the top left.
      const QSize readable = w->minimumSizeHint();
      if (readable.width() <= Area().width() && readable.height() <= Area().height())
        QVERIFY2(QRect(QPoint(), form_->MdiArea()->maximumViewportSize()).contains(w->geometry()),
                 qPrintable(w->windowTitle()));
    }
  }

  // The frame cannot be made so small that a dialog's fields are squeezed
  // (a 520 x 380 frame used to leave them 6 px wide): its minimum shows
  // Wall Configuration, the largest dialog, whole.
  void theSmallestFrameShowsADialogWhole() {
    StartWithExample();
    form_->resize(520, 380);
    QCoreApplication::processEvents();
    QVERIFY(form_->width() > 520 && form_->height() > 380);
    QCOMPARE(form_->size(), form_->minimumSize().expandedTo(form_->minimumSizeHint()));
    A("DataCSD")->trigger();
    QMdiSubWindow* csd = form_->DialogWindow("TdlgCSD");
    QVERIFY(csd);
    QCoreApplication::processEvents();
    QVERIFY2(Area().contains(csd->geometry()), qPrintable(QStringLiteral("%1x%2 in %3x%4")
                                                              .arg(csd->width())
                                                              .arg(csd->height())
                                                              .arg(Area().width())
                                                              .arg(Area().height())));
    ExpectReadable(csd, "in the smallest frame");
  }

  void theThreeDViewTakesMostOfTheAreaWithItsPanel() {
    StartWithExample();
    form_->RunAnalysis();
    form_->WaitForRun();
    A("DataTitle")->trigger();  // something already open
    form_->Show3DView();
    QMdiSubWindow* w = form_->View3DWindow();
    QVERIFY(w);
    const QRect area = Area();
    QVERIFY(area.contains(w->geometry()));
    QVERIFY2(w->width() * w->height() >= 0.8 * area.width() * area.height(),
             qPrintable(QStringLiteral("%1x%2 in %3x%4")
                            .arg(w->width())
                            .arg(w->height())
                            .arg(area.width())
                            .arg(area.height())));
    auto* view = qobject_cast<korvex::drawings::TDlgView3D*>(w->widget());
    QVERIFY(view);
    view->ShowDeformedShape();
    auto* tool = view->DeformedShapeTool();
    QVERIFY(tool->isVisible());
    QVERIFY(!tool->isWindow());
    // The panel lies inside the view's window, so inside the area.
    const QRect panel(tool->mapTo(form_->MdiArea()->viewport(), QPoint()), tool->size());
    QVERIFY(w->geometry().contains(panel));
    // It opens with a factor that shows the bend, not 1.
    QVERIFY(view->Options().factor > 1);
  }

  // The 3-D view was stored as "TDlgBlock" before its class was renamed:
  // its place is still read and written under that key.
  void theThreeDViewKeepsItsPlaceUnderItsStoredName() {
    StartWithExample();
    form_->RunAnalysis();
    form_->WaitForRun();
    form_->Show3DView();
    QMdiSubWindow* w = form_->View3DWindow();
    QVERIFY(w);
    const QPoint moved(30, 20);
    w->move(moved);
    w->close();
    QTRY_VERIFY(!form_->View3DWindow());
    QCOMPARE(Places()->value("TDlgBlock").toRect().topLeft(), moved);
    QVERIFY(!Places()->contains("TDlgView3D"));
  }

  void aWindowOpensWhereItWasLeftUntilThePlacesAreReset() {
    StartWithExample();
    A("DataProp")->trigger();
    QMdiSubWindow* w = form_->DialogWindow("TDlgProp");
    QVERIFY(w);
    const QRect left(QPoint(220, 130), w->size() + QSize(40, 30));
    w->setGeometry(left);
    QCOMPARE(w->geometry(), left);
    w->close();
    QTRY_VERIFY(!form_->DialogWindow("TDlgProp"));
    QCOMPARE(Places()->value("TDlgProp").toRect(), left);
    A("DataProp")->trigger();
    w = form_->DialogWindow("TDlgProp");
    QCOMPARE(w->geometry(), left);
    w->close();
    QTRY_VERIFY(!form_->DialogWindow("TDlgProp"));

    // A place beyond today's area (a larger screen before) comes back inside.
    Places()->setValue("TDlgProp", QRect(4000, 3000, 420, 380));
    A("DataProp")->trigger();
    w = form_->DialogWindow("TDlgProp");
    QVERIFY(Area().contains(w->geometry()));
    // Its size, or the readable size of the dialog where that is larger.
    QCOMPARE(w->height(), 380);
    QVERIFY(w->width() >= 420 && w->width() >= w->minimumSizeHint().width());
    QCOMPARE(w->geometry().bottomRight(), Area().bottomRight());

    // Tables are remembered each under their own name.
    A("ToolSoilLayers")->trigger();
    QMdiSubWindow* table = form_->TableWindow(P().Tables().SoilLayers());
    QVERIFY(table);
    table->move(60, 70);
    table->close();
    QTRY_VERIFY(!form_->TableWindow(P().Tables().SoilLayers()));
    QCOMPARE(Places()->value("Table.NewSoil").toRect().topLeft(), QPoint(60, 70));

    // Reset: the places are forgotten and the open windows cascade from the
    // top left; a window opens again in the cascade.
    A("WindowResetPlaces")->trigger();
    QVERIFY(Places()->childKeys().isEmpty());
    QCOMPARE(w->pos(), QPoint(0, 0));
    w->close();
    QTRY_VERIFY(!form_->DialogWindow("TDlgProp"));
    QVERIFY(Places()->contains("TDlgProp"));  // closing remembers it again
    A("WindowResetPlaces")->trigger();
    A("ToolSoilLayers")->trigger();
    table = form_->TableWindow(P().Tables().SoilLayers());
    QCOMPARE(table->pos(), QPoint(0, 0));
  }
};

QTEST_MAIN(WindowPlacementTest)
#include "window_placement_test.moc"
