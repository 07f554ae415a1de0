// Where the child windows of the main window open: inside the visible MDI
// area at the size of their content, cascading from the top left; Tile and
// Cascade keep them there, and so does a smaller frame; a window opens again
// where the user left it (remembered in the settings) until Window > Reset
// Window Positions forgets it. The main window is 1280 x 800, as on a small
// laptop; the 3-D view has a real OpenGL context (Xvfb).
#include <QAbstractScrollArea>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QSettings>
#include <QTableView>
#include <QtTest>
#include <memory>
#include <vector>

#include "korvex/drawings/view_3d.h"
#include "korvex/graphs/graph_set.h"
#include "korvex/project/project_tables.h"
#include "korvex/tables/table_column.h"
#include "korvex/ui/child_windows.h"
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

  // Opens every window the program has for the tied-back example after a
  // run: dialogs, tables and a sub-table, graphs, side view, 3-D view,
  // report viewer and history.
  void OpenEverything() {
    auto& p = P();
    p.ApplyAdditionalSurcharge = p.ApplyConcentratedLoads = p.ApplyTiebacks = true;
    p.ApplyRestraints = p.ApplyPYModification = p.ApplyLateralSprings = true;
    form_->UpdateCommands();
    for (const char* name :
         {"DataTitle", "DataProp", "DataCSD", "ToolSoilLayers", "DataRebar", "DataBoundCond",
          "TiebackGroundAnchorData1", "DataSoilLayer", "DataPYMod", "DataSoilSpring"}) {
      QVERIFY2(A(name)->isEnabled(), name);
      A(name)->trigger();
    }
    auto& layers = p.Tables().NewSoil();
    auto* parameters = dynamic_cast<korvex::tables::TTableColumn*>(
        &layers.Column(korvex::project::kLayerParametersColumn));
    QVERIFY(parameters && parameters->GetSubTable(0));
    form_->ShowTable(*parameters->GetSubTable(0));
    form_->CompDefClick();
    form_->CompMomClick();
    form_->CompLayersClick();
    form_->View3DClick();
    form_->SetEditorPath(QString());
    form_->CompOutputClick();
    form_->EditHistoryClick();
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
    // Five tiles: 3 columns (ceil sqrt 5) by 2 rows, the last row's two
    // windows sharing the width.
    const std::vector<QRect> tiles = korvex::ui::TileRects(5, area);
    const std::vector<QRect> expected = {QRect(0, 0, 333, 300), QRect(333, 0, 333, 300),
                                         QRect(666, 0, 334, 300), QRect(0, 300, 500, 300),
                                         QRect(500, 300, 500, 300)};
    QCOMPARE(tiles, expected);
    QCOMPARE(korvex::ui::TileRects(1, area), std::vector<QRect>{QRect(QPoint(), area)});
    QVERIFY(korvex::ui::TileRects(0, area).empty());
  }

  void everyWindowOpensInsideTheAreaCascadingFromTheTopLeft() {
    StartWithExample();
    form_->CompRunClick();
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

  void tileAndCascadeKeepEveryWindowInside() {
    StartWithExample();
    form_->CompRunClick();
    form_->WaitForRun();
    OpenEverything();
    A("WindowTile")->trigger();
    ExpectAllInside("after Tile");
    A("WindowCascade")->trigger();
    ExpectAllInside("after Cascade");
    const auto windows = form_->MdiArea()->subWindowList(QMdiArea::CreationOrder);
    QCOMPARE(windows.front()->pos(), QPoint(0, 0));
    QCOMPARE(windows.back()->geometry().topLeft(),
             QPoint(windows.back()->x(), windows.back()->x()));
    // A graph opened maximized comes back at the size it asked for (800 x
    // 600 and its frame), not squeezed.
    QWidget* graph = form_->GraphWindow(korvex::graphs::GraphKind::kDeflection);
    QVERIFY(graph);
    QVERIFY2(graph->width() >= 800 && graph->height() >= 600,
             qPrintable(QStringLiteral("%1x%2").arg(graph->width()).arg(graph->height())));

    // A smaller frame keeps them inside too.
    const QRect before = Area();
    form_->resize(form_->minimumSizeHint().expandedTo(QSize(800, 560)));
    QTRY_VERIFY(Area().height() < before.height());
    ExpectAllInside("in a smaller frame");
    A("WindowTile")->trigger();
    ExpectAllInside("after Tile in a smaller frame");
  }

  void theThreeDViewTakesMostOfTheAreaWithItsPanel() {
    StartWithExample();
    form_->CompRunClick();
    form_->WaitForRun();
    A("DataTitle")->trigger();  // something already open
    form_->View3DClick();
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
    auto* view = qobject_cast<korvex::drawings::TDlgBlock*>(w->widget());
    QVERIFY(view);
    view->DeformedShapeClick();
    auto* tool = view->DeformedShapeTool();
    QVERIFY(tool->isVisible());
    QVERIFY(!tool->isWindow());
    // The panel lies inside the view's window, so inside the area.
    const QRect panel(tool->mapTo(form_->MdiArea()->viewport(), QPoint()), tool->size());
    QVERIFY(w->geometry().contains(panel));
    // It opens with a factor that shows the bend, not 1.
    QVERIFY(view->Options().factor > 1);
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
    QCOMPARE(w->size(), QSize(420, 380));
    QCOMPARE(w->geometry().bottomRight(), Area().bottomRight());

    // Tables are remembered each under their own name.
    A("ToolSoilLayers")->trigger();
    QMdiSubWindow* table = form_->TableWindow(P().Tables().NewSoil());
    QVERIFY(table);
    table->move(60, 70);
    table->close();
    QTRY_VERIFY(!form_->TableWindow(P().Tables().NewSoil()));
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
    table = form_->TableWindow(P().Tables().NewSoil());
    QCOMPARE(table->pos(), QPoint(0, 0));
  }
};

QTEST_MAIN(WindowPlacementTest)
#include "window_placement_test.moc"
