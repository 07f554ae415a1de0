// The main window over the project document: the Edit menu names the edit,
// undo and redo give back the saved file byte for byte, the caption's
// modified mark follows the saved state, New and Open clear the history,
// the history window, and the engineer's windows stay open through Save As
// and Run.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QUndoView>
#include <QtTest>
#include <functional>
#include <memory>

#include "korvex/document/project_document.h"
#include "korvex/drawings/drawings.h"
#include "korvex/plots/graph_set.h"
#include "korvex/project/project_tables.h"
#include "korvex/windows/data_edit.h"
#include "korvex/windows/main_form.h"
#include "korvex/windows/table_form.h"
#include "main_window_fixture.h"
#include "recording_dialogs.h"
#include "scratch_settings.h"
#include "typing.h"

using korvex::ui::test::ReadAll;

namespace {
void ProcessDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}
}  // namespace

class MainFormEditTest : public QObject, korvex::ui::test::MainWindowFixture {
  Q_OBJECT

 private:
  // What Save writes now.
  QByteArray Saved() {
    if (!Form().SaveProjectFile()) qFatal("the project was not saved");
    return ReadAll(QString::fromStdString(P().DataFileName));
  }
  QString CopyExample(const QString& relative, const QString& name) {
    return Copy(Example(relative), name);
  }

 private slots:
  void initTestCase() {
    QDir().mkpath("/tmp/shots-c");
    StartSession();
  }
  void init() { SetUpWindow(); }
  void cleanup() { TearDownWindow(); }

  // Each command from the menus and windows, in both unit systems: undo gives
  // back the file saved before it, redo the file saved after it, byte for
  // byte; the Edit menu names it.
  void undoAndRedoGiveBackTheSavedFile_data() {
    QTest::addColumn<QString>("example");
    QTest::newRow("English") << "cantilever-sheet-pile/cantilever.kv5d";
    QTest::newRow("SI") << "soldier-pile-stiff-clay-si/soldier-pile-clay.kv5d";
  }
  void undoAndRedoGiveBackTheSavedFile() {
    QFETCH(QString, example);
    QVERIFY(Form().OpenFileByName(CopyExample(example, "undo.kv5d")));
    korvex::project::ProjectTables& t = Doc().Tables();
    struct Case {
      const char* menu_text;  // the Edit menu's Undo item after it
      std::function<void()> edit;
    };
    const Case cases[] = {
        {"&Undo Free Height of Wall", [&] { Doc().SetField("FreeHeight", P().FreeHeight + 24); }},
        {"&Undo Apply Tieback (Ground  Anchor)",
         [&] { A("ApplyTiebackGroundAnchor1")->trigger(); }},
        {"&Undo Units", [&] { A("OptionsOtherUnits")->trigger(); }},
        {"&Undo Generate Trapezoidal-Distribution Pressure (Anchored Walls)",
         [&] { A("OptionsPressureTrapezoidal")->trigger(); }},
        {"&Undo Insert Rows", [&] { Doc().InsertRows(t.WallStiffness(), 0, 1); }},
        {"&Undo Title", [&] { Doc().SetTitle("Another wall"); }},
    };
    for (const Case& c : cases) {
      const QByteArray before = Saved();
      c.edit();
      QCOMPARE(A("EditUndo")->text(), QString(c.menu_text));
      QVERIFY2(A("EditUndo")->isEnabled(), c.menu_text);
      const QByteArray after = Saved();
      QVERIFY2(after != before, c.menu_text);
      A("EditUndo")->trigger();
      QCOMPARE(A("EditRedo")->text(), QString(c.menu_text).replace("&Undo", "&Redo"));
      QVERIFY2(Saved() == before, c.menu_text);
      A("EditRedo")->trigger();
      QVERIFY2(Saved() == after, c.menu_text);
    }
    // A cell names its column and layer.
    Doc().InsertRows(t.SoilLayers(), 1, 1);
    Doc().SetCell(t.SoilLayers(), korvex::project::kLayerTypeColumn, 1, "4");  // sand
    korvex::tables::TGridTable& sand =
        *t.SoilLayers().Cell(korvex::project::kLayerParametersColumn, 1).GetSubTable();
    Doc().SetCell(sand, 1, 0, "35");
    QCOMPARE(A("EditUndo")->text(), QString("&Undo Friction Angle, layer 2"));
  }

  // Ctrl+Z undoes; Ctrl+Shift+Z and Ctrl+Y both redo.
  void theShortcutsUndoAndRedo() {
    Form().show();
    QVERIFY(QTest::qWaitForWindowActive(&Form()));
    const double height = P().FreeHeight;
    Doc().SetField("FreeHeight", height + 10);
    QTest::keyClick(&Form(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(P().FreeHeight, height);
    QTest::keyClick(&Form(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(P().FreeHeight, height + 10);
    QTest::keyClick(&Form(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(P().FreeHeight, height);
    QTest::keyClick(&Form(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(P().FreeHeight, height + 10);
  }

  // Undo and Redo keys in a field are the project's Undo and Redo, as a user
  // meets them: Increments typed 1e400 and Enter (the field shows its limit
  // 300), then 45 and Enter, another window clicked and this one again, then
  // Ctrl+Z. The project's value before the edit is back, in the project and
  // the field, and Redo is offered; the field's own text undo (which showed
  // 300 and stored it as a new edit) is not reached.
  void undoKeysInAFieldAreTheProjects() {
    QVERIFY(
        Form().OpenFileByName(CopyExample("cantilever-sheet-pile/cantilever.kv5d", "keys.kv5d")));
    QCOMPARE(P().NodeCount, 60);
    dialogs_.messages.clear();
    Form().show();
    QVERIFY(QTest::qWaitForWindowActive(&Form()));
    A("DataTitle")->trigger();
    QWidget* title = Form().DialogWindow("TdlgTitle")->widget();
    auto* title_box = title->findChild<QLineEdit*>("Title");
    A("DataProp")->trigger();
    QWidget* prop = Form().DialogWindow("TDlgProp")->widget();
    korvex::ui::TDataEdit* nodes = korvex::ui::test::Field(*prop, "NodeCount");
    auto active = [this] { return Form().MdiArea()->activeSubWindow()->widget(); };

    QTest::mouseClick(nodes, Qt::LeftButton);
    QCOMPARE(active(), prop);
    QTest::keyClick(nodes, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(nodes, "1e400");
    QTest::keyClick(nodes, Qt::Key_Return);
    QCOMPARE(nodes->text(), QString("300"));
    QCOMPARE(dialogs_.messages.size(), std::size_t{1});
    QTest::keyClicks(nodes, "45");  // Enter left the whole text selected
    QTest::keyClick(nodes, Qt::Key_Return);
    QCOMPARE(nodes->text(), QString("45"));
    QTest::mouseClick(title_box, Qt::LeftButton);
    QCOMPARE(active(), title);
    QCOMPARE(P().NodeCount, 45);
    QCOMPARE(A("EditUndo")->text(), QString("&Undo Increments (nodes)"));
    QTest::mouseClick(nodes, Qt::LeftButton);
    QCOMPARE(active(), prop);
    QCOMPARE(QApplication::focusWidget(), nodes);

    QTest::keyClick(nodes, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(P().NodeCount, 60);
    QCOMPARE(nodes->text(), QString("60"));
    QVERIFY(A("EditRedo")->isEnabled());
    QCOMPARE(A("EditRedo")->text(), QString("&Redo Increments (nodes)"));
    QVERIFY(!A("EditUndo")->isEnabled());
    // Leaving the field stores nothing: Redo is still there.
    QTest::mouseClick(title_box, Qt::LeftButton);
    QTest::mouseClick(nodes, Qt::LeftButton);
    QCOMPARE(P().NodeCount, 60);
    QVERIFY(A("EditRedo")->isEnabled());
    QCOMPARE(Form().UndoStack().count(), 1);

    // Redo from the field: Ctrl+Shift+Z and Ctrl+Y.
    QTest::keyClick(nodes, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(P().NodeCount, 45);
    QCOMPARE(nodes->text(), QString("45"));
    QTest::keyClick(nodes, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(P().NodeCount, 60);
    QTest::keyClick(nodes, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(P().NodeCount, 45);

    // Text still being typed is dropped first, then the last edit undone.
    QTest::keyClick(nodes, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(nodes, "77");
    QTest::keyClick(nodes, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(P().NodeCount, 60);
    QCOMPARE(nodes->text(), QString("60"));
    QTest::mouseClick(title_box, Qt::LeftButton);
    QCOMPARE(P().NodeCount, 60);
    QCOMPARE(A("EditRedo")->text(), QString("&Redo Increments (nodes)"));
    QCOMPARE(Form().UndoStack().count(), 1);
    QCOMPARE(dialogs_.messages.size(), std::size_t{1});

    // The same in a table's cell: the cell being typed keeps its value, the
    // last edit is undone.
    korvex::tables::TGridTable& stiffness = Doc().Tables().WallStiffness();
    Form().ShowTable(stiffness);
    auto* form = qobject_cast<korvex::ui::TTableForm*>(Form().TableWindow(stiffness)->widget());
    QVERIFY(form != nullptr);
    korvex::ui::test::Type(*form, 0, 3, "6e9");
    QCOMPARE(static_cast<double>(stiffness.Cell(3, 0).GetReal()), 6e9);
    korvex::ui::test::Type(*form, 0, 3, "7e9", false);
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(qobject_cast<QLineEdit*>(editor) != nullptr);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(static_cast<double>(stiffness.Cell(3, 0).GetReal()), 5.336e9);
    QVERIFY(A("EditRedo")->isEnabled());
    QVERIFY(form->CommitInput());
    QCOMPARE(static_cast<double>(stiffness.Cell(3, 0).GetReal()), 5.336e9);
    QTest::keyClick(form->Grid(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(static_cast<double>(stiffness.Cell(3, 0).GetReal()), 6e9);
    QCOMPARE(dialogs_.messages.size(), std::size_t{1});
  }

  // The mark follows every edit at once, whatever window made it: a cell of
  // a layer's parameter table (and the table closed after), a field of Wall
  // Configuration left with Tab or Enter.
  void theModifiedMarkFollowsEveryEditAtOnce() {
    QVERIFY(Form().OpenFileByName(
        CopyExample("sheet-pile-sand-generated/sheet-pile-sand.kv5d", "marked.kv5d")));
    Form().show();
    QVERIFY(QTest::qWaitForWindowActive(&Form()));
    QVERIFY(!Form().isWindowModified());
    korvex::tables::TGridTable& layers = Doc().Tables().SoilLayers();
    korvex::tables::TGridTable& sand =
        *layers.Cell(korvex::project::kLayerParametersColumn, 0).GetSubTable();
    Form().ShowTable(layers);
    Form().ShowTable(sand);
    auto* form = qobject_cast<korvex::ui::TTableForm*>(Form().TableWindow(sand)->widget());
    QVERIFY(form != nullptr);
    korvex::ui::test::Type(*form, 0, 2, "95");
    QCOMPARE(A("EditUndo")->text(), QString("&Undo k(py), layer 1"));
    QVERIFY(Form().isWindowModified());
    QVERIFY(Form().TableWindow(sand)->close());
    QCoreApplication::processEvents();
    QVERIFY(Form().isWindowModified());
    QCOMPARE(A("EditUndo")->text(), QString("&Undo k(py), layer 1"));
    A("EditUndo")->trigger();
    QVERIFY(!Form().isWindowModified());

    A("DataCSD")->trigger();
    QWidget* csd = Form().DialogWindow("TdlgCSD")->widget();
    korvex::ui::TDataEdit* slope = korvex::ui::test::Field(*csd, "BackfillSlope");
    korvex::ui::TDataEdit* load = korvex::ui::test::Field(*csd, "SurchargeAtTop");
    QTest::mouseClick(slope, Qt::LeftButton);
    QTest::keyClick(slope, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(slope, "5");
    QVERIFY(!Form().isWindowModified());  // typing is no edit yet
    QTest::keyClick(slope, Qt::Key_Tab);
    QVERIFY(Form().isWindowModified());
    QCOMPARE(A("EditUndo")->text(), QString("&Undo Slope of the backfill, Beta"));
    QCOMPARE(P().BackfillSlope, 5.0);
    QTest::keyClick(load, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(load, "100");
    QTest::keyClick(load, Qt::Key_Return);
    QCOMPARE(P().SurchargeAtTop, 100.0 / 144);
    QVERIFY(Form().isWindowModified());
    QCOMPARE(Form().UndoStack().count(), 2);  // the undone cell edit is gone
    A("EditUndo")->trigger();
    A("EditUndo")->trigger();
    QVERIFY(!Form().isWindowModified());
    QVERIFY(dialogs_.messages.size() <= 1);  // the open's own
  }

  // The caption's mark of unsaved changes follows the history's saved state.
  void theModifiedMarkFollowsTheSavedState() {
    QVERIFY(
        Form().OpenFileByName(CopyExample("cantilever-sheet-pile/cantilever.kv5d", "mark.kv5d")));
    QCOMPARE(Form().windowTitle(), QString("KORVEX 2015.5.15 - mark.kv5d[*]"));
    QVERIFY(!Form().isWindowModified());
    A("OptionsConcentrate")->trigger();
    QVERIFY(Form().isWindowModified());
    A("EditUndo")->trigger();
    QVERIFY(!Form().isWindowModified());  // back where it was saved
    A("EditRedo")->trigger();
    QVERIFY(Form().isWindowModified());
    QVERIFY(Form().SaveProjectFile());
    QVERIFY(!Form().isWindowModified());
    A("EditUndo")->trigger();  // away from the saved state again
    QVERIFY(Form().isWindowModified());
    QVERIFY(Form().IsModified());
  }

  // The history belongs to the project: New and Open clear it; an option
  // switched back by Undo shows in the Options menu at once.
  void newAndOpenClearTheHistory() {
    A("ApplyTiebackGroundAnchor1")->trigger();
    QVERIFY(A("ApplyTiebackGroundAnchor1")->isChecked());
    QVERIFY(A("TiebackGroundAnchorData1")->isEnabled());
    A("EditUndo")->trigger();
    QVERIFY(!A("ApplyTiebackGroundAnchor1")->isChecked());
    QVERIFY(!A("TiebackGroundAnchorData1")->isEnabled());
    A("EditRedo")->trigger();
    dialogs_.answers = {korvex::project::Answer::kNo};  // not saved
    A("FileNew")->trigger();
    QVERIFY(!A("EditUndo")->isEnabled());
    QVERIFY(!A("EditRedo")->isEnabled());
    QCOMPARE(A("EditUndo")->text(), QString("&Undo"));
    QCOMPARE(Form().UndoStack().count(), 0);
    QVERIFY(!Form().isWindowModified());

    A("OptionsSurcharge")->trigger();
    QVERIFY(A("EditUndo")->isEnabled());
    dialogs_.answers = {korvex::project::Answer::kNo};
    QVERIFY(
        Form().OpenFileByName(CopyExample("cantilever-sheet-pile/cantilever.kv5d", "open.kv5d")));
    QVERIFY(!A("EditUndo")->isEnabled());
    QCOMPARE(Form().UndoStack().count(), 0);
  }

  // Undo survives stage switches: undoing an edit of another stage shows
  // that stage, and the stage buttons and status text follow.
  void undoReachesBackIntoAnotherStage() {
    QVERIFY(Form().OpenFileByName(
        CopyExample("three-stage-excavation/excavation.kv5d", "stages.kv5d")));
    A("ToolStage2")->trigger();
    QCOMPARE(P().CurrentStage, 2);
    const double height = P().FreeHeight;
    Doc().SetField("FreeHeight", height + 36);
    A("ToolStage1")->trigger();
    QCOMPARE(Form().StatusText(), QString("Construction Stage Number: 1"));
    QVERIFY(A("EditUndo")->isEnabled());
    A("EditUndo")->trigger();
    QCOMPARE(P().CurrentStage, 2);
    QCOMPARE(P().FreeHeight, height);
    QVERIFY(A("ToolStage2")->isChecked());
    QVERIFY(A("Stage2")->isChecked());
    QVERIFY(A("CopyPreviousStage")->isEnabled());
    QCOMPARE(Form().StatusText(), QString("Construction Stage Number: 2"));
    QVERIFY(!Form().isWindowModified());
    // Copy Previous Stage asks first, then is one edit.
    const std::string stage_2 = Doc().StageText(2);
    dialogs_.answers = {korvex::project::Answer::kNo};
    A("CopyPreviousStage")->trigger();
    QCOMPARE(dialogs_.questions.back(),
             std::string("Do you want to copy all information from Stage 1 to Stage 2"));
    QVERIFY(!A("EditUndo")->isEnabled());
    A("CopyPreviousStage")->trigger();  // Yes
    QCOMPARE(A("EditUndo")->text(), QString("&Undo Copy Previous Stage"));
    QVERIFY(Doc().StageText(2) != stage_2);
    A("EditUndo")->trigger();
    QCOMPARE(Doc().StageText(2), stage_2);
  }

  // The 3-D view is rebuilt by each edit, undo and redo as it is made,
  // without being activated.
  void theDrawingsFollowEachEdit() {
    QVERIFY(Form().OpenFileByName(CopyExample("cantilever-sheet-pile/cantilever.kv5d", "d.kv5d")));
    A("View3D")->trigger();
    A("CompLayers")->trigger();  // active: the 3-D view is not
    auto* view = qobject_cast<korvex::drawings::TDlgView3D*>(Form().View3DWindow()->widget());
    QVERIFY(view);
    QCoreApplication::processEvents();
    QSignalSpy rebuilt(view, &korvex::drawings::TDlgView3D::sceneChanged);
    Doc().SetField("FreeHeight", P().FreeHeight + 60);
    QCOMPARE(rebuilt.count(), 1);
    A("EditUndo")->trigger();
    QCOMPARE(rebuilt.count(), 2);
    A("OptionsSI")->trigger();
    QCOMPARE(rebuilt.count(), 3);
  }

  // The history window lists the edits; choosing one goes back to it. It
  // stays open through New.
  void theHistoryWindow() {
    QVERIFY(
        Form().OpenFileByName(CopyExample("cantilever-sheet-pile/cantilever.kv5d", "hist.kv5d")));
    Form().show();
    const double height = P().FreeHeight;
    Doc().SetField("FreeHeight", height + 12);
    A("OptionsConcentrate")->trigger();
    A("OptionsSI")->trigger();
    A("EditHistory")->trigger();
    auto* view = qobject_cast<QUndoView*>(Form().HistoryWindow());
    QVERIFY(view);
    QCOMPARE(view->model()->rowCount(), 4);  // the start and three edits
    QCOMPARE(view->model()->index(0, 0).data().toString(), QString("<hist.kv5d as opened>"));
    QCOMPARE(view->model()->index(1, 0).data().toString(), QString("Free Height of Wall"));
    QCOMPARE(view->model()->index(3, 0).data().toString(), QString("Units"));
    view->setCurrentIndex(view->model()->index(1, 0));
    QCOMPARE(P().UnitSystem(), 1);
    QVERIFY(!P().ApplyConcentratedLoads);
    QCOMPARE(P().FreeHeight, height + 12);
    QCOMPARE(A("EditRedo")->text(), QString("&Redo Apply Concentrated Loads"));
    Form().grab().save(QStringLiteral("/tmp/shots-c/history-window.png"));
    dialogs_.answers = {korvex::project::Answer::kNo};
    A("FileNew")->trigger();
    QCOMPARE(Form().HistoryWindow(), view);
    QCOMPARE(view->model()->rowCount(), 1);
    QCOMPARE(view->model()->index(0, 0).data().toString(), QString("<new project>"));
  }

  // Save As and Run keep every child window where the engineer put it; the
  // graph windows show the results of the new run.
  void saveAsAndRunKeepTheWindows() {
    QVERIFY(
        Form().OpenFileByName(CopyExample("cantilever-sheet-pile/cantilever.kv5d", "wall.kv5d")));
    Form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form()));
    A("DataProp")->trigger();
    // The soil-layer table (greyed in the menus: this wall's soil is not used).
    Form().ShowTable(P().Tables().SoilLayers(), false);
    QPointer<QMdiSubWindow> prop = Form().DialogWindow("TDlgProp");
    QPointer<QMdiSubWindow> soil = Form().TableWindow(P().Tables().SoilLayers());
    QVERIFY(prop && soil);
    soil->move(50, 40);

    file_answers_ << work_->filePath("renamed.kv5d");
    QVERIFY(Form().SaveProjectFileAs());
    ProcessDeletes();
    QVERIFY(prop && soil);
    QCOMPARE(soil->pos(), QPoint(50, 40));
    QCOMPARE(Form().windowTitle(), QString("KORVEX 2015.5.15 - renamed.kv5d[*]"));

    Form().RunAnalysis();

    Form().WaitForRun();
    ProcessDeletes();
    QVERIFY(prop && soil);
    QVERIFY(Form().ResultsAvailable());
    A("CompDef")->trigger();
    QVERIFY(Form().GraphWindow(korvex::graphs::GraphKind::kDeflection));
    // A second run: the deflection graph is still open, made from the
    // new file's results.
    Form().RunAnalysis();
    Form().WaitForRun();
    ProcessDeletes();
    QVERIFY(prop && soil);
    QVERIFY(Form().GraphWindow(korvex::graphs::GraphKind::kDeflection));
    QCOMPARE(Form().MdiArea()->subWindowList().size(), 3);
    QVERIFY(ReadAll(work_->filePath("renamed.kv5o")).contains("END OF ANALYSIS"));

    // A run keeps the window the user works in in front: the graph, made
    // again from the new results, stays where it was, behind it.
    auto* graph = qobject_cast<QMdiSubWindow*>(
        Form().GraphWindow(korvex::graphs::GraphKind::kDeflection)->parentWidget());
    graph->showNormal();
    graph->setGeometry(30, 20, 600, 450);
    Form().MdiArea()->setActiveSubWindow(prop);
    QCOMPARE(Form().MdiArea()->subWindowList(QMdiArea::StackingOrder).back(), prop.data());
    Form().RunAnalysis();
    Form().WaitForRun();
    ProcessDeletes();
    QCOMPARE(Form().MdiArea()->activeSubWindow(), prop.data());
    const auto stacked = Form().MdiArea()->subWindowList(QMdiArea::StackingOrder);
    QCOMPARE(stacked.back(), prop.data());
    graph = qobject_cast<QMdiSubWindow*>(
        Form().GraphWindow(korvex::graphs::GraphKind::kDeflection)->parentWidget());
    QVERIFY(!graph->isMaximized());
    QCOMPARE(graph->geometry(), QRect(30, 20, 600, 450));
    QVERIFY(stacked.indexOf(graph) < stacked.indexOf(prop.data()));
  }
};

QTEST_MAIN(MainFormEditTest)
#include "main_form_edit_test.moc"
