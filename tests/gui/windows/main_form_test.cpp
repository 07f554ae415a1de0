// The main window: menu enabling, option toggles, long-term and stage menus,
// recent files, the save question, Save As for older files, runs with the
// real engine and with a missing or refusing one, and locale-independent
// saving.
#include "korvex/windows/main_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <QtTest>
#include <clocale>
#include <functional>
#include <memory>

#include "korvex/files/project_files.h"
#include "korvex/project/program_data.h"
#include "korvex/tables/table_column.h"
#include "korvex/windows/data_edit.h"
#include "korvex/windows/export_dialog.h"
#include "korvex/windows/staged_construction_dialog.h"
#include "korvex/windows/table_chart_form.h"
#include "korvex/windows/text_viewer.h"
#include "main_window_fixture.h"
#include "recording_dialogs.h"
#include "scratch_settings.h"

using korvex::project::Answer;
using korvex::ui::FileDialogAnswer;
using korvex::ui::FileDialogRequest;
using korvex::ui::TMainForm;
using korvex::ui::test::RecordingDialogs;

using korvex::ui::test::BinDir;
using korvex::ui::test::ReadAll;
using korvex::ui::test::SourceDir;

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& part) {
  for (const auto& s : list)
    if (s.find(part) != std::string::npos) return true;
  return false;
}
void ProcessDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

}  // namespace

class MainFormTest : public QObject, korvex::ui::test::MainWindowFixture {
  Q_OBJECT

 private:
  void Show(const char* menu) { emit form_->Menu(menu)->aboutToShow(); }
  // Changes the project through the document: the window follows.
  void Change(const std::function<void(korvex::project::TProgramData&)>& change) {
    Form().Document().Edit("Change", change);
  }

 private slots:
  void initTestCase() { StartSession(); }
  void init() { SetUpWindow(); }
  void cleanup() { TearDownWindow(); }

  void captionAndDisplayName() {
    QCOMPARE(Form().windowTitle(), QString("KORVEX 2015.5.15 - NewWall.kv5d[*]"));
    // The title the window system gets: the modified mark and nothing else.
    // An application display name would be appended to it by the platform.
    Form().show();
    QCOMPARE(Form().windowHandle()->title(), QString("KORVEX 2015.5.15 - NewWall.kv5d"));
    Change([](auto& p) { p.Title = "Edited"; });
    QCOMPARE(Form().windowHandle()->title(), QString("KORVEX 2015.5.15 - NewWall.kv5d*"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    // The file name as it is on disk: its case is its own.
    QCOMPARE(korvex::ui::DataFileDisplayName("/a/b/wall.KVD"), QString("wall"));
    QCOMPARE(korvex::ui::DataFileDisplayName("/a/b/wall.kv4d"), QString("wall.kv4d"));
    QCOMPARE(korvex::ui::DataFileDisplayName("x.y.kvd"), QString("x.y"));
    QCOMPARE(korvex::ui::DataFileDisplayName("/a/sand-wall.kv5d"), QString("sand-wall.kv5d"));
    QCOMPARE(korvex::ui::DataFileDisplayName("/a/Sand-Wall.KV5D"), QString("Sand-Wall.KV5D"));
  }

  // The data file's name is shown as it is on disk, in the caption and in
  // the messages. A staged project's stage files, which Save writes beside
  // it, go when the project is left (New, Open, Exit) and come back with
  // the next Save; the project reads them from nowhere but its data file.
  void fileNameAsOnDiskAndStageFilesGoWithTheProject() {
    const QString file = Copy(Example("three-stage-excavation/excavation.kv5d"), "sand-wall.kv5d");
    auto stage_files = [this] {
      int n = 0;
      for (int k = 1; k <= 5; ++k)
        n += QFileInfo::exists(work_->filePath(QString("sand-wall.st%1").arg(k)));
      return n;
    };
    QVERIFY(Form().OpenFileByName(file));
    QCOMPARE(Form().windowTitle(), QString("KORVEX 2015.5.15 - sand-wall.kv5d[*]"));
    QVERIFY(Contains(dialogs_.messages, "Data file: sand-wall.kv5d, has been read by KORVEX 2015"));
    QCOMPARE(P().StageCount, 3);
    QCOMPARE(stage_files(), 0);
    Doc().SetTitle("Saved once");
    QVERIFY(Form().SaveProjectFile());
    QCOMPARE(stage_files(), 3);
    Form().CreateNewProject();
    QCOMPARE(stage_files(), 0);
    QVERIFY(QFileInfo::exists(file));

    QVERIFY(Form().OpenFileByName(file));
    QCOMPARE(P().Title, std::string("Saved once"));
    QCOMPARE(P().StageCount, 3);
    A("ToolStage2")->trigger();
    QCOMPARE(P().CurrentStage, 2);
    QVERIFY(Form().SaveProjectFile());
    QCOMPARE(stage_files(), 3);
    // Another file opened leaves them behind no more than Exit does.
    const QString other = Copy(Example("cantilever-sheet-pile/cantilever.kv5d"), "other.kv5d");
    QVERIFY(Form().OpenFileByName(other));
    QCOMPARE(stage_files(), 0);
    QVERIFY(Form().OpenFileByName(file));
    QVERIFY(Form().SaveProjectFile());
    QCOMPARE(stage_files(), 3);
    QVERIFY(Form().close());
    QCOMPARE(stage_files(), 0);
    // What the stage files held is in the data file.
    auto tables = korvex::ui::LoadProjectTables(BinDir().toStdString());
    korvex::project::TProgramData read(*tables);
    korvex::ui::test::RecordingDialogs quiet;
    korvex::project::OpenProject(read, file.toStdString(), korvex::project::FileVersion::k2015,
                                 quiet);
    QCOMPARE(read.StageCount, 3);
    QCOMPARE(read.Title, std::string("Saved once"));
  }

  // The first size never exceeds the screen's free area (the offscreen
  // screen is smaller than the roomy default).
  void firstSizeFitsTheScreen() {
    const QSize free = Form().screen()->availableGeometry().size();
    QVERIFY2(free.width() < 1100 || free.height() < 760,
             "the screen is not smaller than the default");
    QVERIFY(Form().width() <= free.width());
    QVERIFY(Form().height() <= free.height());
  }

  void dataMenuFollowsOptions() {
    struct Case {
      bool korvex::project::TProgramData::*flag;
      const char* item;
    };
    const Case cases[] = {
        {&korvex::project::TProgramData::ApplyRestraints, "DataSoilLayer"},
        {&korvex::project::TProgramData::ApplyConcentratedLoads, "DataBoundCond"},
        {&korvex::project::TProgramData::ApplyLateralSprings, "DataSoilSpring"},
        {&korvex::project::TProgramData::ApplyTiebacks, "TiebackGroundAnchorData1"},
        {&korvex::project::TProgramData::ApplyExternalPYCurves, "DataPYCurves"},
        {&korvex::project::TProgramData::ApplyMEICurves, "DataEICurves"},
        {&korvex::project::TProgramData::ApplyPYModification, "DataPYMod"},
        {&korvex::project::TProgramData::ApplyAdditionalSurcharge, "DataRebar"},
    };
    for (const Case& c : cases) {
      Change([&](auto& p) { p.*c.flag = true; });
      Show("DataMenu");
      QVERIFY2(A(c.item)->isEnabled(), c.item);
      Change([&](auto& p) { p.*c.flag = false; });
      Show("DataMenu");
      QVERIFY2(!A(c.item)->isEnabled(), c.item);
    }
    // Soil layers and wall configuration need generated p-y curves or
    // earth pressure from the file.
    Change([](auto& p) {
      p.GeneratePYCurves = false;
      p.EarthPressureFromFile = false;
    });
    Show("DataMenu");
    QVERIFY(!A("DataAxLoads")->isEnabled());
    QVERIFY(!A("DataCSD")->isEnabled());
    QVERIFY(A("DataTitle")->isEnabled());
    Change([](auto& p) { p.EarthPressureFromFile = true; });
    Show("DataMenu");
    QVERIFY(A("DataAxLoads")->isEnabled());
    QVERIFY(A("DataCSD")->isEnabled());
    // Distributed loads only with user-specified earth pressure.
    QVERIFY(!A("DistributedActiveEarthPressureMenu")->isEnabled());
    A("OptionsPressureUser")->trigger();
    QCOMPARE(P().EarthPressureOption, 1);
    QVERIFY(P().UserEarthPressure);
    Show("DataMenu");
    QVERIFY(A("DistributedActiveEarthPressureMenu")->isEnabled());
    QVERIFY(Form().IsModified());
  }

  // A greyed item says which option switches it on; once enabled it says
  // nothing of the kind. The Data and Options menus show tooltips.
  void greyedItemsNameTheOptionThatEnablesThem() {
    QVERIFY(Form().Menu("DataMenu")->toolTipsVisible());
    QVERIFY(Form().Menu("OptionsMenu")->toolTipsVisible());
    struct Case {
      bool korvex::project::TProgramData::*flag;
      const char* item;
      const char* tip;
    };
    const Case cases[] = {
        {&korvex::project::TProgramData::ApplyTiebacks, "TiebackGroundAnchorData1",
         "Switch on \"Apply Tieback (Ground  Anchor)\" in the Options menu to use this item."},
        {&korvex::project::TProgramData::ApplyMEICurves, "DataEICurves",
         "Switch on \"Apply Nonlinear Moment vs EI Curves\" in the Options menu to use this "
         "item."},
        {&korvex::project::TProgramData::ApplyAdditionalSurcharge, "DataRebar",
         "Switch on \"Apply Additional Surcharge Loads\" in the Options menu to use this item."},
        {&korvex::project::TProgramData::ApplyPYModification, "DataPYMod",
         "Switch on \"Apply External p-y Modification Factors\" in the Options menu to use this "
         "item."},
        {&korvex::project::TProgramData::GeneratePYCurves, "DataCSD",
         "Switch on \"Generate p-y Curves\" in the Options menu to use this item."},
        {&korvex::project::TProgramData::GeneratePYCurves, "ToolSoilLayers",
         "Switch on \"Generate p-y Curves\" in the Options menu to use this item."},
        {&korvex::project::TProgramData::UserEarthPressure, "DistributedActiveEarthPressureMenu",
         "Choose \"Earth-Pressure Specified by User\" in Options > Earth-Pressure Options to "
         "use this item."},
    };
    for (const Case& c : cases) {
      Change([&](auto& p) {
        p.*c.flag = false;
        p.EarthPressureFromFile = false;
        p.EarthPressureOption = 2;
      });
      QVERIFY2(!A(c.item)->isEnabled(), c.item);
      QCOMPARE(A(c.item)->toolTip(), QString(c.tip));
      Change([&](auto& p) {
        p.*c.flag = true;
        if (c.flag == &korvex::project::TProgramData::UserEarthPressure) p.EarthPressureOption = 1;
      });
      QVERIFY2(A(c.item)->isEnabled(), c.item);
      QVERIFY2(!A(c.item)->toolTip().contains("Options"), c.item);
    }
    // A toolbar button keeps its own hint while enabled.
    QCOMPARE(A("DataCSD")->toolTip(), QString("Wall Configuration"));
  }

  // The toolbar buttons that repeat a menu item are enabled as that item,
  // in every state and without the menu being opened; the report's button
  // follows the report file as it comes and goes.
  void toolbarButtonsFollowTheirMenuItems() {
    const std::pair<const char*, const char*> pairs[] = {
        {"ToolSoilLayers", "DataAxLoads"},
        {"ToolStaged", "OptionsStaged"},
        {"ToolViewOutput", "CompOutput"},
    };
    auto same = [&](const char* state) {
      for (const auto& [button, item] : pairs)
        QVERIFY2(A(button)->isEnabled() == A(item)->isEnabled(),
                 qPrintable(QString("%1: %2").arg(state, button)));
    };
    QVERIFY(!A("ToolViewOutput")->isEnabled());
    same("new project");
    Change([](auto& p) {
      p.GeneratePYCurves = false;
      p.EarthPressureFromFile = false;
    });
    same("soil not used");
    QVERIFY(!A("ToolSoilLayers")->isEnabled());
    Change([](auto& p) { p.GeneratePYCurves = true; });
    same("soil used");
    Change([](auto& p) { p.LongTermAnalysis = true; });
    same("long-term");
    Change([](auto& p) { p.LongTermAnalysis = false; });

    const QString file = Copy(Example("cantilever-sheet-pile/cantilever.kv5d"), "cantilever.kv5d");
    dialogs_.answers = {Answer::kNo};  // the edits above are not saved
    QVERIFY(Form().OpenFileByName(file));
    same("opened");
    Form().RunAnalysis();
    Form().WaitForRun();
    QVERIFY(A("ToolViewOutput")->isEnabled());
    same("after the run");
    // The report deleted outside the program: the button greys at once.
    QVERIFY(QFile::remove(work_->filePath("cantilever.kv5o")));
    QTRY_VERIFY(!A("ToolViewOutput")->isEnabled());
    same("report deleted");
    QCOMPARE(A("ToolViewOutput")->toolTip(),
             QString("There is no report yet: run the analysis first."));
  }

  void optionsMenuShowsFlags() {
    Change([](auto& p) {
      p.ApplyTiebacks = true;
      p.GeneratePYCurves = false;
    });
    Show("OptionsMenu");
    QVERIFY(A("ApplyTiebackGroundAnchor1")->isChecked());
    QVERIFY(!A("OptionsKPYOP")->isChecked());
    QVERIFY(A("OptionsEnglish")->isChecked());
    // An earth-pressure option of 0 (an older file) shows as user-specified;
    // opening the menu changes nothing in the project.
    Change([](auto& p) { p.EarthPressureOption = 0; });
    Show("OptionsKoutpt");
    Show("OptionsMenu");
    QCOMPARE(P().EarthPressureOption, 0);
    QVERIFY(A("OptionsPressureUser")->isChecked());
    // Units: a radio group that converts the project.
    Change([](auto& p) { p.FreeHeight = 240; });
    A("OptionsSI")->trigger();
    QCOMPARE(P().UnitSystem(), 2);
    QVERIFY(qAbs(P().FreeHeight - 240 * 0.0254) < 1e-12);
    QVERIFY(A("OptionsSI")->isChecked());
    QVERIFY(!A("OptionsEnglish")->isChecked());
  }

  void longTermMenus() {
    Show("DataMenu");
    QVERIFY(A("DataAxLoads")->isVisible());
    QVERIFY(!Form().Menu("SoilLayerDataMenu")->menuAction()->isVisible());
    A("OptionsLong")->trigger();
    QVERIFY(P().LongTermAnalysis);
    Show("OptionsMenu");
    QVERIFY(A("OptionsLong")->isChecked());
    QVERIFY(!A("OptionsStaged")->isEnabled());
    QCOMPARE(P().NextCaseCode, 9);
    QVERIFY(!A("ToolStaged")->isEnabled());
    QVERIFY(!A("ToolSoilLayers")->isEnabled());
    Show("DataMenu");
    QVERIFY(Form().Menu("SoilLayerDataMenu")->menuAction()->isVisible());
    QVERIFY(Form().Menu("DataLoading")->menuAction()->isVisible());
    QVERIFY(!A("DataAxLoads")->isVisible());
    QVERIFY(!A("DistributedActiveEarthPressureMenu")->isVisible());
    // And back.
    A("OptionsLong")->trigger();
    QVERIFY(!P().LongTermAnalysis);
    Show("OptionsMenu");
    QVERIFY(A("OptionsStaged")->isEnabled());
    QVERIFY(A("ToolSoilLayers")->isEnabled());
    Show("DataMenu");
    QVERIFY(A("DataAxLoads")->isVisible());
    QVERIFY(!Form().Menu("DataLoading")->menuAction()->isVisible());
  }

  void stageMenuOfThreeStages() {
    QVERIFY(!Form().Menu("StageMenu")->menuAction()->isVisible());
    const QString file = Copy(Example("three-stage-excavation/excavation.kv5d"), "excavation.kv5d");
    QVERIFY(Form().OpenFileByName(file));
    QCOMPARE(P().StageCount, 3);
    QVERIFY(Form().Menu("StageMenu")->menuAction()->isVisible());
    QCOMPARE(Form().StatusText(), QString("Construction Stage Number: 1"));
    Show("StageMenu");
    QVERIFY(A("Stage1")->isEnabled());
    QVERIFY(A("Stage1")->isChecked());
    QVERIFY(A("Stage3")->isEnabled());
    QVERIFY(!A("Stage4")->isEnabled());
    QVERIFY(!A("Stage5")->isEnabled());
    QVERIFY(A("SaveCurrentStage")->isEnabled());
    QVERIFY(!A("CopyPreviousStage")->isEnabled());
    QVERIFY(A("ToolStage3")->isVisible());
    QVERIFY(!A("ToolStage4")->isVisible());
    QVERIFY(A("ToolStage1")->isChecked());
    // Options: the long-term item is disabled while staged.
    Show("OptionsMenu");
    QVERIFY(!A("OptionsLong")->isEnabled());
    QVERIFY(A("OptionsStaged")->isChecked());
    // A stage button switches the stage.
    A("ToolStage2")->trigger();
    QCOMPARE(P().CurrentStage, 2);
    QCOMPARE(Form().StatusText(), QString("Construction Stage Number: 2"));
    Show("StageMenu");
    QVERIFY(A("Stage2")->isChecked());
    QVERIFY(A("CopyPreviousStage")->isEnabled());
    QVERIFY(A("ToolStage2")->isChecked());
    // A disabled stage cannot be reached through its action either.
    A("Stage4")->trigger();
    QCOMPARE(P().CurrentStage, 2);
  }

  void optionTogglesCloseTheirTables() {
    auto& tables = P().Tables();
    struct Case {
      const char* toggle;
      korvex::tables::TGridTable* table;
    };
    const Case cases[] = {{"OptionsConcentrate", &tables.ConcentratedLoads()},
                          {"OptionsLateralSpring", &tables.Springs()},
                          {"OptionsTipRes", &tables.Restraints()},
                          {"OptionsPYMod", &tables.PYModificationFactors()},
                          {"OptionsSurcharge", &tables.Surcharges()}};
    for (const Case& c : cases) {
      A(c.toggle)->setChecked(false);
      A(c.toggle)->trigger();  // on
      Form().ShowTable(*c.table);
      QPointer<QMdiSubWindow> w = Form().TableWindow(*c.table);
      QVERIFY2(w, c.toggle);
      // Showing it again brings the same window to the front.
      Form().ShowTable(*c.table);
      QCOMPARE(Form().MdiArea()->subWindowList().size(), 1);
      A(c.toggle)->trigger();  // off
      ProcessDeletes();
      QVERIFY2(!w, c.toggle);
    }
    // A table that no option governs stays open.
    Form().ShowTable(tables.SoilLayers());
    A("OptionsKPYOP")->trigger();
    ProcessDeletes();
    QVERIFY(Form().TableWindow(tables.SoilLayers()));
    // Closing a table closes the windows of its sub-tables too.
    auto* parameters = dynamic_cast<korvex::tables::TTableColumn*>(
        &tables.SoilLayers().Column(korvex::project::kLayerParametersColumn));
    QVERIFY(parameters);
    korvex::tables::TGridTable* sub = parameters->GetSubTable(0);
    QVERIFY(sub);
    Form().ShowTable(*sub);
    QPointer<QMdiSubWindow> sub_window = Form().TableWindow(*sub);
    QPointer<QMdiSubWindow> soil_window = Form().TableWindow(tables.SoilLayers());
    QVERIFY(sub_window);
    QCOMPARE(Form().MdiArea()->subWindowList().size(), 2);
    Form().CloseTable(tables.SoilLayers());
    ProcessDeletes();
    QVERIFY(!sub_window);
    QVERIFY(!soil_window);
  }

  void stagedDialogFromTheOptionsMenu() {
    // The dialog is modal: answer it once it is shown.
    QTimer::singleShot(0, this, [] {
      auto* dialog =
          qobject_cast<korvex::ui::TDlgStagedConstruction*>(QApplication::activeModalWidget());
      if (!dialog) return;
      dialog->StagedBox()->click();
      dialog->StageField()->setValue(3);
      dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    A("OptionsStaged")->trigger();
    QCOMPARE(P().StageCount, 3);
    QVERIFY(Form().Menu("StageMenu")->menuAction()->isVisible());
    QVERIFY(A("ToolStage3")->isVisible());
    QVERIFY(!A("ToolStage4")->isVisible());
    QCOMPARE(Form().StatusText(), QString("Construction Stage Number: 1"));
    Show("OptionsMenu");
    QVERIFY(!A("OptionsLong")->isEnabled());
    QVERIFY(A("OptionsStaged")->isChecked());
  }

  void stagedDialogFromTheToolbarIsNotModal() {
    Form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form()));
    A("ToolStaged")->trigger();
    auto* dialog = Form().findChild<korvex::ui::TDlgStagedConstruction*>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isModal());
    // Reused while open.
    A("ToolStaged")->trigger();
    QCOMPARE(Form().findChildren<korvex::ui::TDlgStagedConstruction*>().size(), 1);
    dialog->StagedBox()->click();
    QCOMPARE(dialog->StageField()->value(), 2);
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(P().StageCount, 2);
    QVERIFY(A("ToolStage2")->isVisible());
    QVERIFY(!A("ToolStage3")->isVisible());
    QVERIFY(Form().Menu("StageMenu")->menuAction()->isVisible());
  }

  void unitSwitchRefreshesOpenDialogs() {
    const QString file = Copy(Example("cantilever-sheet-pile/cantilever.kv5d"), "units.kv5d");
    QVERIFY(Form().OpenFileByName(file));
    Form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form()));
    // (The Data menu offers it only with generated earth pressure or p-y
    // curves; this file has neither.)
    Form().Children().ShowDialog("TdlgCSD");
    QMdiSubWindow* w = Form().DialogWindow("TdlgCSD");
    QVERIFY(w);
    korvex::ui::TDataEdit* free_height = nullptr;
    for (auto* f : w->widget()->findChildren<korvex::ui::TDataEdit*>())
      if (f->Caption().startsWith("Free Heigh&t")) free_height = f;
    QVERIFY(free_height);
    QCOMPARE(free_height->text(), QString("12"));  // 144 in shown in feet
    A("OptionsSI")->trigger();
    QCOMPARE(free_height->text(), QString("3.6576"));
    // The same dialog is reused.
    Form().Children().ShowDialog("TdlgCSD");
    QCOMPARE(Form().DialogWindow("TdlgCSD"), w);
    QCOMPARE(Form().MdiArea()->subWindowList().size(), 1);
  }

  void refusedEntryKeepsItsWindowActive() {
    Form().show();
    QVERIFY(QTest::qWaitForWindowActive(&Form()));
    A("DataProp")->trigger();
    QMdiSubWindow* prop = Form().DialogWindow("TDlgProp");
    QVERIFY(prop);
    auto* field = prop->widget()->findChild<korvex::ui::TDataEdit*>();
    QVERIFY(field);
    field->setFocus();
    field->setText("abc");
    // Another window is not opened over a refused entry.
    A("DataTitle")->trigger();
    QVERIFY(!Form().DialogWindow("TdlgTitle"));
    QCOMPARE(Form().MdiArea()->activeSubWindow(), prop);
    QCOMPARE(dialogs_.messages.size(), std::size_t{1});
    // Corrected, it is stored and the other window opens.
    field->setText("40");
    A("DataTitle")->trigger();
    QMdiSubWindow* title = Form().DialogWindow("TdlgTitle");
    QVERIFY(title);
    QCOMPARE(Form().MdiArea()->activeSubWindow(), title);
    QCOMPARE(P().NodeCount, 40);
    // Activating another window away from a refused entry re-activates it.
    Form().MdiArea()->setActiveSubWindow(prop);
    field->setFocus();
    field->setText("-5");
    Form().MdiArea()->setActiveSubWindow(title);
    QCOMPARE(Form().MdiArea()->activeSubWindow(), prop);
    QCOMPARE(dialogs_.messages.size(), std::size_t{2});
    QCOMPARE(P().NodeCount, 40);
    field->setText("50");
    Form().MdiArea()->setActiveSubWindow(title);
    QCOMPARE(Form().MdiArea()->activeSubWindow(), title);
    QCOMPARE(P().NodeCount, 50);
  }

  void recentFiles() {
    QStringList files;
    for (int i = 1; i <= 11; ++i)
      files << Copy(Example("cantilever-sheet-pile/cantilever.kv5d"),
                    QString("wall%1.kv5d").arg(i));
    for (const QString& f : files) QVERIFY(Form().OpenFileByName(f));
    const QStringList& recent = Form().Recent().Paths();
    QCOMPARE(recent.size(), 10);
    QCOMPARE(recent.first(), files[10]);
    QVERIFY(!recent.contains(files[0]));  // the oldest dropped
    QCOMPARE(recent.last(), files[1]);
    // Re-opening the third entry moves it to the top, no duplicate.
    const QString third = recent[2];
    QVERIFY(Form().OpenFileByName(third));
    QCOMPARE(Form().Recent().Paths().size(), 10);
    QCOMPARE(Form().Recent().Paths().first(), third);
    QCOMPARE(Form().Recent().Paths().count(third), 1);
    QCOMPARE(Form().Recent().Paths()[1], files[10]);
    QCOMPARE(Form().Recent().Paths()[2], files[9]);
    QCOMPARE(Form().Recent().Paths()[3], files[7]);
    // The list is in the settings at once.
    QSettings s(korvex::ui::kSettingsOrganization, korvex::ui::kSettingsApplication);
    s.beginGroup(korvex::ui::kSettingsGroup);
    QCOMPARE(s.value("File1").toString(), third);
    QCOMPARE(s.value("File10").toString(), files[1]);
    // The menu shows them shortened to the current folder.
    Show("FileMenu");
    QVERIFY(A("FileRecent1")->isVisible());
    QCOMPARE(A("FileRecent1")->text(), QString("&1 ") + QFileInfo(third).fileName());
    QCOMPARE(A("FileRecent10")->text(), QString("1&0 wall2.kv5d"));
    // A new window reads them back; the recent item opens its file.
    form_->SetDialogs(nullptr);
    form_.reset();
    form_ = std::make_unique<TMainForm>(korvex::ui::LoadProjectTables(BinDir().toStdString()));
    form_->SetDialogs(&dialogs_);
    QCOMPARE(Form().Recent().Paths().first(), third);
    A("FileRecent2")->trigger();
    QCOMPARE(QString::fromStdString(P().DataFileName), files[10]);
    QVERIFY(Contains(dialogs_.messages, "Data file: wall11.kv5d, has been read by KORVEX 2015"));
  }

  // A file that cannot be read completely, by every way of opening: the
  // project, the caption and the files stay as they were; a warning names
  // the file, the line and what was expected there.
  void aFileThatCannotBeReadReplacesNothing() {
    const QString good = Copy(Example("three-stage-excavation/excavation.kv5d"), "good.kv5d");
    QVERIFY(Form().OpenFileByName(good));
    Doc().SetTitle("Edited title");
    Doc().GetHistory().SetClean();  // no save question on the way
    const QString caption = Form().windowTitle();
    const QByteArray good_text = ReadAll(good);
    const QString bad = work_->filePath("notes.kv5d");
    {
      QFile f(bad);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("Notes on the wall\nnot a data file\n");
    }
    const std::string message =
        "Data file: " + bad.toStdString() +
        " cannot be read.\nError on Line 2 Item 1\nAn integer was expected but not found.\n"
        "Check the file in a text editor, or open another data file.";
    const std::vector<std::function<void()>> ways = {
        [&] { QVERIFY(!Form().OpenFileByName(bad)); },
        [&] { QVERIFY(!Form().OpenDroppedFiles({QUrl::fromLocalFile(bad)})); },
        [&] { QVERIFY(!Form().OpenCommandLineFile(bad)); },
        [&] {
          file_answers_ << bad;
          Form().OpenProjectFile();
        },
    };
    for (const auto& open : ways) {
      dialogs_.messages.clear();
      dialogs_.kinds.clear();
      open();
      QCOMPARE(dialogs_.messages.size(), std::size_t{1});
      QCOMPARE(dialogs_.messages[0], message);
      QCOMPARE(dialogs_.kinds[0], std::string("error"));
      QCOMPARE(QString::fromStdString(P().DataFileName), good);
      QCOMPARE(P().Title, std::string("Edited title"));
      QCOMPARE(P().StageCount, 3);
      QCOMPARE(Form().windowTitle(), caption);
      QVERIFY(!Form().Recent().Paths().contains(bad));
      QVERIFY(!QFileInfo::exists(work_->filePath("notes.st1")));
    }
    // From the recent-file list: a file read once, spoilt since.
    const QString spoilt = Copy(good, "spoilt.kv5d");
    QVERIFY(Form().OpenFileByName(spoilt));
    QVERIFY(Form().OpenFileByName(good));
    Doc().SetTitle("Edited title");
    Doc().GetHistory().SetClean();
    QFile::remove(spoilt);
    QVERIFY(QFile::copy(bad, spoilt));
    dialogs_.messages.clear();
    dialogs_.kinds.clear();
    A("FileRecent2")->trigger();
    QCOMPARE(dialogs_.kinds, std::vector<std::string>{"error"});
    QCOMPARE(dialogs_.messages[0], "Data file: " + spoilt.toStdString() +
                                       message.substr(message.find(" cannot be read.")));
    QCOMPARE(QString::fromStdString(P().DataFileName), good);
    QCOMPARE(P().Title, std::string("Edited title"));
    QCOMPARE(Form().Recent().Paths(), (QStringList{good, spoilt}));  // still there to mend
    // Save writes the open project to its own file, never to the bad one.
    MarkEdited();
    QVERIFY(Form().SaveProjectFile());
    QCOMPARE(ReadAll(bad), QByteArray("Notes on the wall\nnot a data file\n"));
    QVERIFY(ReadAll(good).startsWith("Edited title\n"));
    QVERIFY(ReadAll(good) != good_text);
  }

  // At start-up a file that cannot be read leaves the new project.
  void aCommandLineFileThatCannotBeReadLeavesTheNewProject() {
    const QString cut = work_->filePath("cut.kv5d");
    {
      QFile f(cut);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(ReadAll(Example("cantilever-sheet-pile/cantilever.kv5d")).left(60));
    }
    QVERIFY(!Form().OpenCommandLineFile(cut));
    QCOMPARE(dialogs_.kinds, std::vector<std::string>{"error"});
    QVERIFY(dialogs_.messages[0].find("cannot be read.\nError after Line ") != std::string::npos);
    QCOMPARE(Form().windowTitle(), QString("KORVEX 2015.5.15 - NewWall.kv5d[*]"));
    QCOMPARE(P().DataFileName, std::string("NewWall.kv5d"));
    // A missing one is named too.
    dialogs_.messages.clear();
    QVERIFY(!Form().OpenCommandLineFile(work_->filePath("missing")));
    QCOMPARE(dialogs_.messages.size(), std::size_t{1});
    QVERIFY(dialogs_.messages[0].find("missing.kv4d cannot be read.\nThe file does not exist.") !=
            std::string::npos);
  }

  // A recent file that is gone is named, then dropped from the list.
  void aRecentFileThatIsGoneIsDroppedAfterItsMessage() {
    const QString kept = Copy(Example("cantilever-sheet-pile/cantilever.kv5d"), "kept.kv5d");
    const QString gone = Copy(Example("cantilever-sheet-pile/cantilever.kv5d"), "gone.kv5d");
    QVERIFY(Form().OpenFileByName(kept));
    QVERIFY(Form().OpenFileByName(gone));
    QVERIFY(Form().OpenFileByName(kept));
    QCOMPARE(Form().Recent().Paths(), (QStringList{kept, gone}));
    QVERIFY(QFile::remove(gone));
    dialogs_.messages.clear();
    dialogs_.kinds.clear();
    A("FileRecent2")->trigger();
    QCOMPARE(dialogs_.kinds, std::vector<std::string>{"error"});
    QVERIFY(dialogs_.messages[0].find(gone.toStdString() + " cannot be read.") !=
            std::string::npos);
    QCOMPARE(QString::fromStdString(P().DataFileName), kept);
    QCOMPARE(Form().Recent().Paths(), QStringList{kept});
    QSettings s(korvex::ui::kSettingsOrganization, korvex::ui::kSettingsApplication);
    s.beginGroup(korvex::ui::kSettingsGroup);
    QVERIFY(!s.contains("File2"));
  }

  // A run the engine stops: a warning with its error, and on Yes the report
  // opens in the viewer at the error.
  void aRunThatStopsOffersTheReportAtTheError() {
    const QString file = Copy(Example("cantilever-sheet-pile/cantilever.kv5d"), "stops.kv5d");
    QVERIFY(Form().OpenFileByName(file));
    Doc().Edit("Increment Length", [](korvex::project::TProgramData& p) { p.IncrementLength = 0; });
    Form().SetEditorPath(QString());
    dialogs_.messages.clear();
    dialogs_.kinds.clear();
    dialogs_.answers = {Answer::kYes};
    Form().RunAnalysis();
    Form().WaitForRun();
    QCOMPARE(dialogs_.kinds, std::vector<std::string>{"warning-question"});
    QVERIFY(dialogs_.messages[0].rfind("The analysis stopped at an input error", 0) == 0);
    QVERIFY(!Contains(dialogs_.messages, "Computations are completed"));
    korvex::ui::TTextViewer* viewer = Form().TextViewer(work_->filePath("stops.kv5o"));
    QVERIFY(viewer);
    QVERIFY(Form().MdiArea()->activeSubWindow() &&
            Form().MdiArea()->activeSubWindow()->widget() == viewer);
    auto* edit = viewer->findChild<QPlainTextEdit*>();
    QVERIFY(edit);
    QCOMPARE(edit->textCursor().selectedText(),
             QString("ERROR -- THE INCREMENT LENGTH MUST BE POSITIVE"));
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
  }

  void recentSeparatorOnlyWithFiles() {
    Show("FileMenu");
    QVERIFY(!A("FileRecent1")->isVisible());
    const auto actions = Form().Menu("FileMenu")->actions();
    const int exit = static_cast<int>(actions.indexOf(A("FileExit")));
    QVERIFY(actions[exit - 1]->isSeparator());
    QVERIFY(!actions[exit - 1]->isVisible());
  }

  void saveQuestion() {
    // Cancel stops the command: the project stays as it is.
    Doc().SetTitle("Changed");
    dialogs_.answers = {Answer::kCancel};
    Form().CreateNewProject();
    QCOMPARE(dialogs_.questions.back(), std::string("Do you want to save any changes?"));
    QCOMPARE(P().Title, std::string("Changed"));
    QVERIFY(Form().IsModified());
    // No goes on without saving.
    dialogs_.answers = {Answer::kNo};
    Form().CreateNewProject();
    QCOMPARE(P().Title, std::string("New Wall"));
    QVERIFY(dialog_requests_.isEmpty());
    // Yes saves (a new project asks for a name) and goes on.
    Doc().SetTitle("Saved one");
    dialogs_.answers = {Answer::kYes};
    const QString target = work_->filePath("saved.kv5d");
    file_answers_ << target;
    Form().CreateNewProject();
    QCOMPARE(dialog_requests_.size(), 1);
    QCOMPARE(dialog_requests_[0], QString("Save NewWall.kv5d As"));
    QVERIFY(ReadAll(target).startsWith("Saved one"));
    QCOMPARE(P().Title, std::string("New Wall"));
    // Yes with the Save As cancelled stops the command.
    Doc().SetTitle("Not saved");
    dialogs_.answers = {Answer::kYes};
    Form().CreateNewProject();
    QCOMPARE(P().Title, std::string("Not saved"));
    // Nothing asked when nothing changed.
    dialogs_.answers = {Answer::kNo};  // the change is dropped
    Form().CreateNewProject();
    const auto asked = dialogs_.questions.size();
    Form().CreateNewProject();
    QCOMPARE(dialogs_.questions.size(), asked);
  }

  void failedSaveAsKeepsTheName() {
    const QString file = Copy(Example("cantilever-sheet-pile/cantilever.kv5d"), "kept.kv5d");
    QVERIFY(Form().OpenFileByName(file));
    file_answers_ << work_->filePath("no-such-folder/other.kv5d");
    QVERIFY(!Form().SaveProjectFileAs());
    QCOMPARE(QString::fromStdString(P().DataFileName), file);
    QCOMPARE(Form().windowTitle(), QString("KORVEX 2015.5.15 - kept.kv5d[*]"));
    QVERIFY(!dialogs_.messages.empty());
    QVERIFY(Form().SaveProjectFile());  // the old name still saves
  }

  void closingAsks() {
    MarkEdited();
    dialogs_.answers = {Answer::kCancel};
    QVERIFY(!Form().close());
    dialogs_.answers = {Answer::kNo};
    QVERIFY(Form().close());
  }

  void olderFileIsSavedThroughSaveAs() {
    const QString old =
        Copy(SourceDir() + "/tests/core/files/data/curves-2013.kv4d", "curves.kv4d");
    QVERIFY(Form().OpenFileByName(old));
    QCOMPARE(QString::fromStdString(P().DataFileName), old);
    const QByteArray before = ReadAll(old);
    // Cancelled: nothing written, the name unchanged.
    Form().SaveProjectFile();
    QCOMPARE(dialog_requests_.size(), 1);
    QCOMPARE(dialog_initial_[0], work_->filePath("curves.kv5d"));
    QCOMPARE(QString::fromStdString(P().DataFileName), old);
    QCOMPARE(ReadAll(old), before);
    // Accepted: the ".kv5d" file is written, the old one left alone.
    file_answers_ << work_->filePath("curves.kv5d");
    QVERIFY(Form().SaveProjectFile());
    QCOMPARE(QString::fromStdString(P().DataFileName), work_->filePath("curves.kv5d"));
    QVERIFY(QFileInfo::exists(work_->filePath("curves.kv5d")));
    QCOMPARE(ReadAll(old), before);
    QCOMPARE(Form().windowTitle(), QString("KORVEX 2015.5.15 - curves.kv5d[*]"));
    QCOMPARE(Form().Recent().Paths().first(), work_->filePath("curves.kv5d"));
    // Saving again writes without asking.
    QVERIFY(Form().SaveProjectFile());
    QCOMPARE(dialog_requests_.size(), 2);
  }

  void openDialogFilterChoosesTheLayout() {
    const QString old =
        Copy(SourceDir() + "/tests/core/files/data/curves-2013.kv4d", "layout.kv4d");
    Form().OpenProjectFile();  // cancelled
    QCOMPARE(dialog_filters_,
             QStringList({"Korvex 2015 (*.kv5d)", "Korvex 2013 (*.kv4d)", "Korvex 3.0 (*.kvd)",
                          "Korvex 2.0 (*.kvd)", "All Files (*)"}));
    QVERIFY(dialogs_.messages.empty());
    // The 2013 filter reads the 2013 layout without complaint.
    file_answers_ << old;
    filter_answer_ = 2;
    Form().OpenProjectFile();
    QCOMPARE(dialogs_.messages.size(), std::size_t{1});
    QVERIFY(dialogs_.messages[0].rfind("Data file: layout.kv4d, has been read", 0) == 0);
    const int nodes = P().NodeCount;
    QVERIFY(nodes > 0);
    // "All Files" reads by the extension, as opening by name does.
    file_answers_ << old;
    filter_answer_ = 5;
    Form().OpenProjectFile();
    QCOMPARE(dialogs_.messages.size(), std::size_t{2});
    QCOMPARE(P().NodeCount, nodes);
  }

  void commandLineFile() {
    const QString file =
        Copy(SourceDir() + "/tests/core/files/data/curves-2013.kv4d", "older.kv4d");
    QVERIFY(Form().OpenCommandLineFile(work_->filePath("older")));
    QCOMPARE(QString::fromStdString(P().DataFileName), file);
    QVERIFY(!Form().OpenCommandLineFile(work_->filePath("missing")));
  }

  void fullRunOfAnExample() {
    const QString file = Copy(Example("cantilever-sheet-pile/cantilever.kv5d"), "cantilever.kv5d");
    QVERIFY(Form().OpenFileByName(file));
    QVERIFY(!A("ToolViewOutput")->isEnabled());
    Show("ComputationMenu");
    QVERIFY(A("CompInput")->isEnabled());
    QVERIFY(!A("CompKernel")->isEnabled());
    QVERIFY(!A("CompOutput")->isEnabled());
    Show("GraphicsMenu");
    QVERIFY(!A("CompDef")->isEnabled());
    QVERIFY(!A("ExportExcel")->isEnabled());
    bool plot_asked = false;
    connect(&Form(), &TMainForm::PlotDataRead, this, [&](const QString& plot, bool ok) {
      plot_asked = ok && plot == work_->filePath("cantilever.kv5p");
    });
    Form().RunAnalysis();
    Form().WaitForRun();
    QVERIFY(Contains(dialogs_.messages,
                     "Computations are completed. Please, check output file for results or "
                     "error messages."));
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    const QByteArray report = ReadAll(work_->filePath("cantilever.kv5o"));
    QVERIFY(report.contains("END OF ANALYSIS"));
    QVERIFY(QFileInfo::exists(work_->filePath("cantilever.kv5r")));
    QVERIFY(plot_asked);
    QVERIFY(Form().ResultsAvailable());
    QVERIFY(A("ToolViewOutput")->isEnabled());
    Show("ComputationMenu");
    QVERIFY(A("CompKernel")->isEnabled());
    QVERIFY(A("CompOutput")->isEnabled());
    QVERIFY(A("CompDef")->isEnabled());
    QVERIFY(A("DefMomShear")->isEnabled());
    // The report in the built-in viewer, phi shown as the Greek letter.
    Form().SetEditorPath(QString());
    Form().EditOutputText();
    korvex::ui::TTextViewer* viewer = Form().TextViewer(work_->filePath("cantilever.kv5o"));
    QVERIFY(viewer);
    QVERIFY(viewer->Text().contains("END OF ANALYSIS"));
    QVERIFY(!viewer->Text().contains(QChar(0xED)));
    QVERIFY(viewer->FindNext("END OF ANALYSIS"));
    QVERIFY(!viewer->FindNext("no such text in a report"));
    // The graph commands open the graph windows.
    Form().ShowDeflection();
    QVERIFY(Form().GraphWindow(korvex::graphs::GraphKind::kDeflection));
    // The export dialog lists the graphs of the run, the available ones
    // ticked, and is made once.
    Show("GraphicsMenu");
    QVERIFY(A("ExportExcel")->isEnabled());
    A("ExportExcel")->trigger();
    korvex::ui::TDlgExport* exporter = Form().ExportDialog();
    QVERIFY(exporter);
    QVERIFY(exporter->isVisible());
    QCOMPARE(exporter->List()->count(), 7);
    int ticked = 0;
    for (int i = 0; i < exporter->List()->count(); ++i)
      ticked += exporter->List()->item(i)->checkState() == Qt::Checked ? 1 : 0;
    QVERIFY(ticked >= 4);  // deflection, shear, moment, net reaction at least
    QVERIFY(exporter->GenerateButton()->isEnabled());
    exporter->close();
    A("ExportExcel")->trigger();
    QCOMPARE(Form().ExportDialog(), exporter);
    exporter->close();
  }

  // A moment-EI curve opens in the window with the chart of its points.
  void curveTablesOpenWithTheirChart() {
    auto& curves = Form().Project().Tables().MEICurves();
    curves.SetRowCount(1);
    korvex::tables::TGridTable* points = curves.Cell(2, 0).GetSubTable();
    QVERIFY(points);
    Form().ShowTable(*points);
    QMdiSubWindow* window = Form().TableWindow(*points);
    QVERIFY(window);
    QVERIFY(qobject_cast<korvex::ui::TTableChartForm*>(window->widget()));
    // A plain table keeps the plain window.
    Form().ShowTable(Form().Project().Tables().WallStiffness());
    QMdiSubWindow* plain = Form().TableWindow(Form().Project().Tables().WallStiffness());
    QVERIFY(plain);
    QVERIFY(!qobject_cast<korvex::ui::TTableChartForm*>(plain->widget()));
  }

  void reportBytesDecoded() {
    // The engine's phi (code page 437) in the silt tables' heading; a title
    // in UTF-8 and one written on Windows, each line in its encoding.
    const QByteArray bytes("Pu\xED\nWall 30\xC2\xB0\nWall 30\xB0");
    const QStringList lines = korvex::ui::DecodeReportText(bytes).split(QLatin1Char('\n'));
    QCOMPARE(lines, QStringList({QStringLiteral("Pu\u03C6"), QStringLiteral("Wall 30\u00B0"),
                                 QStringLiteral("Wall 30\u00B0")}));
  }

  void editorThatCannotStart() {
    const QString file = Copy(Example("cantilever-sheet-pile/cantilever.kv5d"), "edit.kv5d");
    QVERIFY(Form().OpenFileByName(file));
    Form().SetEditorPath(work_->filePath("no-such-editor"));
    Form().EditInputText();
    QCOMPARE(dialogs_.messages.back(),
             std::string("An error occurred in running the Word Processor"));
    QVERIFY(Form().MdiArea()->subWindowList().isEmpty());
  }

  void engineMissingOrRefusing() {
    const QString file = Copy(Example("cantilever-sheet-pile/cantilever.kv5d"), "engine.kv5d");
    QVERIFY(Form().OpenFileByName(file));
    QTemporaryDir empty;
    Form().SetProgramFolder(empty.path().toStdString());
    Form().RunAnalysis();
    Form().WaitForRun();
    QCOMPARE(dialogs_.messages.back(), std::string("Attempt to initialize DLL failed"));
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    QVERIFY(!QFileInfo::exists(work_->filePath("engine.kv5o")));

    // An engine of another interface version.
    Form().SetProgramFolder((BinDir() + "/../stand-in-engines/other_version").toStdString());
    Form().RunAnalysis();
    Form().WaitForRun();
    QVERIFY(dialogs_.messages.back().rfind(
                "Computations can not be performed. Executable files are not consistent.\n"
                "You may need to reinstall the program.",
                0) == 0);
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    QVERIFY(!Form().ResultsAvailable());

    // The window still works: edit, save, and run with the real engine.
    A("OptionsConcentrate")->trigger();
    QVERIFY(Form().IsModified());
    QVERIFY(Form().SaveProjectFile());
    QVERIFY(!Form().IsModified());
    Form().SetProgramFolder(BinDir().toStdString());
    Form().RunAnalysis();
    Form().WaitForRun();
    QVERIFY(dialogs_.messages.back().rfind("Computations are completed.", 0) == 0);
    QVERIFY(ReadAll(work_->filePath("engine.kv5o")).contains("END OF ANALYSIS"));
  }

  void newProjectIsNotRunWithoutAName() {
    Form().RunAnalysis();  // the Save As is cancelled
    Form().WaitForRun();
    QCOMPARE(dialog_requests_.size(), 1);
    QVERIFY(dialogs_.messages.empty());
  }

  void decimalCommaLocaleSavesTheSameBytes() {
    const QString file =
        Copy(Example("soldier-pile-stiff-clay-si/soldier-pile-clay.kv5d"), "si.kv5d");
    QVERIFY(Form().OpenFileByName(file));
    file_answers_ << work_->filePath("c-locale.kv5d");
    QVERIFY(Form().SaveProjectFileAs());
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) QSKIP("de_DE.UTF-8 is not installed (make deps)");
    file_answers_ << work_->filePath("comma-locale.kv5d");
    const bool saved = Form().SaveProjectFileAs();
    std::setlocale(LC_ALL, previous.c_str());
    QVERIFY(saved);
    const QByteArray c_bytes = ReadAll(work_->filePath("c-locale.kv5d"));
    QVERIFY(c_bytes.size() > 100);
    QCOMPARE(ReadAll(work_->filePath("comma-locale.kv5d")), c_bytes);
  }

  void commandsWithoutWindowsDoNotCrash() {
    for (const char* item : {"CompLayers", "View3D", "Comppy", "CompCombine", "ExportExcel",
                             "DataTitle", "DataAxLoads", "OptionofTexeEditor1"}) {
      Form().statusBar()->clearMessage();
      A(item)->setEnabled(true);
      A(item)->trigger();
      QVERIFY2(Form().statusBar()->currentMessage().contains("not available") ||
                   !Form().MdiArea()->subWindowList().isEmpty(),
               item);
    }
  }

  void droppedFileIsOpened() {
    const QString file = Copy(Example("cantilever-sheet-pile/cantilever.kv5d"), "dropped.kv5d");
    MarkEdited();
    dialogs_.answers = {Answer::kNo};
    QVERIFY(Form().acceptDrops());
    QVERIFY(Form().OpenDroppedFiles(
        {QUrl::fromLocalFile(file), QUrl::fromLocalFile(work_->filePath("other.kv5d"))}));
    QCOMPARE(dialogs_.questions.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(P().DataFileName), file);
    QCOMPARE(Form().windowTitle(), QString("KORVEX 2015.5.15 - dropped.kv5d[*]"));
  }

  void updateCheckNeedsAnAddress() {
    emit Form().Menu("HelpMenu")->aboutToShow();
    QVERIFY(!A("CheckforUpdates1")->isEnabled());
    {
      QSettings s(korvex::ui::kSettingsOrganization, korvex::ui::kSettingsApplication);
      s.beginGroup(korvex::ui::kSettingsGroup);
      s.setValue("UpdateAddress", "https://updates.example.org");
    }
    emit Form().Menu("HelpMenu")->aboutToShow();
    QVERIFY(A("CheckforUpdates1")->isEnabled());
  }

  void openClosesTheChildrenARunKeepsThem() {
    // A dialog left open over another project would store its values into
    // that project on its next deactivation: opening closes it first.
    const QString first = Copy(Example("cantilever-sheet-pile/cantilever.kv5d"), "first.kv5d");
    const QString second =
        Copy(Example("sheet-pile-sand-generated/sheet-pile-sand.kv5d"), "second.kv5d");
    QVERIFY(Form().OpenFileByName(first));
    Form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form()));
    A("DataProp")->trigger();
    QPointer<QMdiSubWindow> prop = Form().DialogWindow("TDlgProp");
    QVERIFY(prop);
    QVERIFY(Form().OpenFileByName(second));
    ProcessDeletes();
    QVERIFY(!prop);
    const std::string title = P().Title;
    // A run keeps the engineer's windows where they were.
    A("ToolSoilLayers")->trigger();
    QPointer<QMdiSubWindow> soil = Form().TableWindow(P().Tables().SoilLayers());
    QVERIFY(soil);
    soil->move(40, 30);
    A("DataProp")->trigger();
    prop = Form().DialogWindow("TDlgProp");
    QVERIFY(prop);
    Form().RunAnalysis();
    Form().WaitForRun();
    ProcessDeletes();
    QVERIFY(soil);
    QVERIFY(prop);
    QCOMPARE(Form().TableWindow(P().Tables().SoilLayers()), soil.data());
    QCOMPARE(soil->pos(), QPoint(40, 30));
    QCOMPARE(Form().MdiArea()->subWindowList().size(), 2);
    QCOMPARE(P().Title, title);
    QVERIFY(ReadAll(work_->filePath("second.kv5o")).contains("END OF ANALYSIS"));
  }

  void windowMenuListsChildren() {
    const QString file = Copy(Example("cantilever-sheet-pile/cantilever.kv5d"), "w.kv5d");
    QVERIFY(Form().OpenFileByName(file));
    Form().EditInputText();
    Show("ArrangeMenu");
    const auto actions = Form().Menu("ArrangeMenu")->actions();
    QCOMPARE(actions.last()->text(), QString("w.kv5d"));
    QVERIFY(actions.last()->isChecked());
  }
};

QTEST_MAIN(MainFormTest)
#include "main_form_test.moc"
