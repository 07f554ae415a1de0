// The result graphs in the main window: the plot data read on opening (no
// message, graphs disabled when it cannot be read) and after a run with the
// real engine (the message once when the engine left a file that cannot be
// read), the Graphics menu and buttons by the availability rules, and the
// graph commands opening their windows in the MDI area.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "../windows/recording_dialogs.h"
#include "../windows/scratch_settings.h"
#include "korvex/graphs/plot_form.h"
#include "korvex/windows/main_form.h"

namespace g = korvex::graphs;
using korvex::ui::TMainForm;
using korvex::ui::test::RecordingDialogs;

namespace {

constexpr const char* kReadFailed = "An error occurred in running the main program.";
const char* const kGraphItems[] = {"Comppy",   "CompDef",     "CompMom", "CompShear",
                                   "CompSoil", "DefMomShear", "CompLD",  "CompCombine"};

// Messages that start with `text`.
int Count(const std::vector<std::string>& list, const std::string& text) {
  return static_cast<int>(std::count_if(
      list.begin(), list.end(), [&](const std::string& m) { return m.rfind(text, 0) == 0; }));
}

// Spoils the plot-data file before the window's own reader takes the
// results.
class SpoilingReader final : public korvex::ui::ResultReader {
 public:
  explicit SpoilingReader(korvex::ui::ResultReader& own) : own_(own) {}
  static void Spoil(const QString& plot) {
    QFile f(plot);
    if (f.open(QIODevice::WriteOnly)) f.write("1 2\n");
  }
  bool ReadPlotFile(const QString& plot) override {
    Spoil(plot);
    return own_.ReadPlotFile(plot);
  }
  bool FillFromAnalysis(std::shared_ptr<const korvex::engine::Analysis> analysis,
                        const QString& plot) override {
    Spoil(plot);
    return own_.FillFromAnalysis(std::move(analysis), plot);
  }
  int GraphLineCount(const QString& item) const override { return own_.GraphLineCount(item); }

 private:
  korvex::ui::ResultReader& own_;
};

}  // namespace

class MainWindowGraphsTest : public QObject {
  Q_OBJECT
 private:
  std::unique_ptr<QTemporaryDir> scratch_;
  std::unique_ptr<QTemporaryDir> work_;
  std::unique_ptr<TMainForm> form_;
  RecordingDialogs dialogs_;

  QString Copy(const QString& source, const QString& name) {
    const QString target = work_->filePath(name);
    QFile::remove(target);
    if (!QFile::copy(source, target)) qFatal("cannot copy %s", qPrintable(source));
    QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return target;
  }
  QString Source(const QString& rel) {
    return qEnvironmentVariable("KORVEX_SOURCE_DIR") + QLatin1Char('/') + rel;
  }
  QAction* A(const char* name) { return form_->Action(name); }
  void ShowGraphicsMenu() { emit form_->Menu("GraphicsMenu")->aboutToShow(); }

 private slots:
  void initTestCase() {
    scratch_ = std::make_unique<QTemporaryDir>();
    korvex::ui::test::UseScratchSettings(*scratch_);
  }

  void init() {
    work_ = std::make_unique<QTemporaryDir>();
    dialogs_ = RecordingDialogs();
    const QString bin = qEnvironmentVariable("KORVEX_BIN_DIR");
    form_ = std::make_unique<TMainForm>(korvex::ui::LoadProjectTables(bin.toStdString()));
    form_->SetDialogs(&dialogs_);
    form_->SetProgramFolder(bin.toStdString());
    form_->resize(1100, 800);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }

  void cleanup() {
    form_->SetDialogs(nullptr);
    form_->Document().GetHistory().SetClean();
    form_.reset();
    QDir::setCurrent(QDir::tempPath());
  }

  void OpeningReadsThePlotDataSilently() {
    // A three-stage project with the plot file its run wrote beside it.
    const QString data =
        Copy(Source("examples/three-stage-excavation/excavation.kv5d"), "excavation.kv5d");
    Copy(Source("tests/golden/three-stage/excavation.kv5p"), "excavation.kv5p");
    QVERIFY(form_->OpenFileByName(data));
    QCOMPARE(Count(dialogs_.messages, kReadFailed), 0);
    QVERIFY(form_->ResultsAvailable());
    QVERIFY(form_->Graphs().PlotDataLoaded());
    QCOMPARE(form_->Graphs().pltDef().LineName(2), std::string("Stage: 3"));
    ShowGraphicsMenu();
    for (const char* item : kGraphItems) QVERIFY2(A(item)->isEnabled(), item);
    QVERIFY(A("ExportExcel")->isEnabled());

    // Each command opens its graph in the MDI area, maximized.
    A("DefMomShear")->trigger();
    QWidget* window = form_->GraphWindow(g::GraphKind::kDeflectionMomentShear);
    QVERIFY(window);
    QVERIFY(qobject_cast<g::TPlotForm*>(window));
    QMdiSubWindow* sub = form_->MdiArea()->activeSubWindow();
    QVERIFY(sub && sub->widget() == window);
    QVERIFY(sub->isMaximized());
    QDir().mkpath(QStringLiteral("/tmp/shots-graphs"));
    form_->grab().save(QStringLiteral("/tmp/shots-graphs/main-window-dms.png"));
    A("CompDef")->trigger();
    QVERIFY(form_->GraphWindow(g::GraphKind::kDeflection));
    QCOMPARE(form_->MdiArea()->subWindowList().size(), 2);
    // Again: the same window comes to the front.
    A("DefMomShear")->trigger();
    QCOMPARE(form_->MdiArea()->subWindowList().size(), 2);
    QCOMPARE(form_->MdiArea()->activeSubWindow()->widget(), window);

    // The plot file goes away: the graphs are disabled.
    QFile::remove(work_->filePath("excavation.kv5p"));
    ShowGraphicsMenu();
    for (const char* item : kGraphItems) QVERIFY2(!A(item)->isEnabled(), item);
  }

  void ABrokenPlotFileOnOpeningDisablesTheGraphsWithoutAMessage() {
    const QString data =
        Copy(Source("examples/cantilever-sheet-pile/cantilever.kv5d"), "cantilever.kv5d");
    Copy(Source("tests/golden/py-stop-zero-cohesion/zero-cohesion.kv5p"), "cantilever.kv5p");
    QVERIFY(form_->OpenFileByName(data));
    QCOMPARE(Count(dialogs_.messages, kReadFailed), 0);
    QVERIFY(!form_->ResultsAvailable());
    ShowGraphicsMenu();
    for (const char* item : kGraphItems) QVERIFY2(!A(item)->isEnabled(), item);
    // Called anyway (a stale shortcut), a command opens nothing.
    form_->ShowDeflection();
    QVERIFY(form_->MdiArea()->subWindowList().isEmpty());
    QVERIFY(form_->statusBar()->currentMessage().contains(QStringLiteral("run the analysis")));
  }

  void ARunFillsTheGraphs() {
    const QString data = Copy(Source("examples/soldier-pile-stiff-clay-si/soldier-pile-clay.kv5d"),
                              "soldier-pile-clay.kv5d");
    QVERIFY(form_->OpenFileByName(data));
    QVERIFY(!form_->ResultsAvailable());
    form_->RunAnalysis();
    form_->WaitForRun();
    QCOMPARE(Count(dialogs_.messages, kReadFailed), 0);
    QVERIFY(form_->ResultsAvailable());
    // SI units: captions in metres and kilonewtons (the run summary's),
    // layers from the project.
    QCOMPARE(form_->Graphs().pltMom().XCaption, std::string("Bending Moment (kN-m)"));
    QCOMPARE(form_->Graphs().pltDef().XCaption, std::string("Deflection (mm)"));
    QVERIFY(form_->Graphs().pltDMS().WallLineCount > 0);
    ShowGraphicsMenu();
    for (const char* item : kGraphItems) QVERIFY2(A(item)->isEnabled(), item);
    // The toolbar buttons are the same actions.
    QVERIFY(A("DefMomShear")->isEnabled());
    A("Comppy")->trigger();
    QVERIFY(form_->GraphWindow(g::GraphKind::kPYCurves));
    form_->grab().save(QStringLiteral("/tmp/shots-graphs/main-window-py-curves.png"));
  }

  // The graphs' units are a view setting of the program: chosen in a graph
  // window's Plot menu, kept in the settings, and the next window of the
  // program starts with them.
  void TheGraphsUnitsAreKept() {
    const QString data =
        Copy(Source("examples/three-stage-excavation/excavation.kv5d"), "excavation.kv5d");
    Copy(Source("tests/golden/three-stage/excavation.kv5p"), "excavation.kv5p");
    QVERIFY(form_->OpenFileByName(data));
    QCOMPARE(form_->Graphs().Units(), g::GraphUnits::kSummary);
    A("CompMom")->trigger();
    auto* window = qobject_cast<g::TPlotForm*>(form_->GraphWindow(g::GraphKind::kMoment));
    QVERIFY(window);
    emit window->UnitsChosen(g::GraphUnits::kEngine);
    QCOMPARE(form_->Graphs().pltMom().XCaption, std::string("Bending Moment (lb-in)"));
    {
      QSettings s(korvex::ui::kSettingsOrganization, korvex::ui::kSettingsApplication);
      s.beginGroup(korvex::ui::kSettingsGroup);
      QCOMPARE(s.value(QStringLiteral("Graph Units")).toString(), QStringLiteral("engine"));
    }
    cleanup();
    init();
    QCOMPARE(form_->Graphs().Units(), g::GraphUnits::kEngine);
    const QString again =
        Copy(Source("examples/three-stage-excavation/excavation.kv5d"), "excavation.kv5d");
    Copy(Source("tests/golden/three-stage/excavation.kv5p"), "excavation.kv5p");
    QVERIFY(form_->OpenFileByName(again));
    QCOMPARE(form_->Graphs().pltDef().YCaption, std::string("Depth (in)"));
    // Back to the summary's units for the other tests.
    A("CompDef")->trigger();
    window = qobject_cast<g::TPlotForm*>(form_->GraphWindow(g::GraphKind::kDeflection));
    QVERIFY(window);
    emit window->UnitsChosen(g::GraphUnits::kSummary);
    QCOMPARE(form_->Graphs().pltDef().YCaption, std::string("Depth (ft)"));
  }

  // After a run the graphs take the analysis in memory: a plot file spoilt
  // between the engine and the graphs does not reach them, and nothing is
  // reported about it.
  void APlotFileSpoiltAfterTheRunDoesNotReachTheGraphs() {
    const QString data = Copy(Source("examples/soldier-pile-stiff-clay-si/soldier-pile-clay.kv5d"),
                              "spoilt-plot.kv5d");
    QVERIFY(form_->OpenFileByName(data));
    SpoilingReader spoiling(form_->Results());
    form_->SetResultReader(&spoiling);
    dialogs_.messages.clear();
    dialogs_.kinds.clear();
    form_->RunAnalysis();
    form_->WaitForRun();
    QCOMPARE(dialogs_.messages.size(), std::size_t{1});
    QVERIFY(dialogs_.messages[0].rfind("Computations are completed.", 0) == 0);
    QCOMPARE(Count(dialogs_.messages, kReadFailed), 0);
    QVERIFY(form_->ResultsAvailable());
    QVERIFY(form_->Graphs().HasData(g::GraphKind::kDeflection));
    form_->SetResultReader(nullptr);
  }

  void ARunThatLeavesABrokenPlotFileSaysSoOnce() {
    // The soil stage stops this run: the plot file ends after the earth
    // pressure. The stop's warning says there are no results; the plot
    // file adds no second message.
    const QString data =
        Copy(Source("tests/golden/py-stop-zero-cohesion/zero-cohesion.kv5d"), "zero-cohesion.kv5d");
    QVERIFY(form_->OpenFileByName(data));
    dialogs_.answers = {korvex::project::Answer::kNo};
    form_->RunAnalysis();
    form_->WaitForRun();
    QCOMPARE(Count(dialogs_.messages, "The soil stage stopped the analysis: there are no results."),
             1);
    QCOMPARE(Count(dialogs_.messages, kReadFailed), 0);
    QVERIFY(!form_->ResultsAvailable());
    ShowGraphicsMenu();
    for (const char* item : kGraphItems) QVERIFY2(!A(item)->isEnabled(), item);
    // Opening the same project again reads it silently.
    dialogs_.messages.clear();
    QVERIFY(form_->OpenFileByName(data));
    QCOMPARE(Count(dialogs_.messages, kReadFailed), 0);
  }
};

QTEST_MAIN(MainWindowGraphsTest)
#include "main_window_graphs_test.moc"
