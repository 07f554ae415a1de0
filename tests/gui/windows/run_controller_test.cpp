// Run Analysis off the interface thread: the analysis runs on a worker while
// the interface thread goes on processing events, a busy dialog offers
// Cancel, and an abandoned run writes nothing.
#include "korvex/windows/run_controller.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "korvex/files/project_files.h"
#include "korvex/project/project_tables.h"
#include "recording_dialogs.h"

namespace fs = std::filesystem;
using korvex::project::AnalysedRun;
using korvex::project::MemoryRunDriver;
using korvex::project::MemoryRunHooks;
using korvex::project::PreparedRun;
using korvex::project::RunOutcome;
using korvex::ui::RunController;
using korvex::ui::test::RecordingDialogs;

Q_DECLARE_METATYPE(korvex::project::RunOutcome)

namespace {

const fs::path kSource = KORVEX_SOURCE_DIR;
const fs::path kEngineFolder = KORVEX_ENGINE_FOLDER;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A gate a worker waits at; opened for good when the test ends, so that a
// failing test never leaves a worker waiting for the controller to join.
struct Gate {
  QSemaphore semaphore;
  void Acquire() { semaphore.acquire(); }
  void Release() { semaphore.release(); }
  ~Gate() { semaphore.release(1000); }
};

}  // namespace

class RunControllerTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { qRegisterMetaType<RunOutcome>(); }

  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    tables_ = korvex::project::ProjectTables::FromFile(kSource / "core" / "tables" / "definitions" /
                                                       "project_tables.ktd");
    project_ = std::make_unique<korvex::project::TProgramData>(*tables_);
    data_file_ = fs::path(dir_->path().toStdString()) / "cantilever.kv5d";
    fs::copy_file(kSource / "examples" / "cantilever-sheet-pile" / "cantilever.kv5d", data_file_);
    korvex::project::OpenProject(*project_, data_file_.string(),
                                 korvex::project::FileVersion::k2015, dialogs_);
    dialogs_ = RecordingDialogs{};
    shown_ = 0;
    window_ = std::make_unique<QWidget>();
    window_->show();
  }

  void cleanup() {
    window_.reset();
    project_.reset();
    tables_.reset();
    dir_.reset();
  }

  // The interface thread's timer keeps firing while the worker holds the
  // run: the worker is released only after the timer has fired five times,
  // which needs the event loop to run during the analysis.
  void theAnalysisRunsOnAWorkerWhileTheEventLoopRuns() {
    RunController controller(window_.get(), dialogs_, kEngineFolder);
    controller.SetBusyDelay(0);
    Gate gate;
    std::atomic<QThread*> worker{nullptr};
    controller.SetAnalyser([&](PreparedRun run) {
      worker = QThread::currentThread();
      gate.Acquire();
      return MemoryRunDriver::Analyse(std::move(run));
    });
    QSignalSpy running(&controller, &RunController::RunningChanged);
    QSignalSpy finished(&controller, &RunController::Finished);

    int ticks = 0;
    bool busy_seen = false;
    bool busy_cursor_seen = false;
    qint64 largest_gap = 0;
    QElapsedTimer since_last;
    QTimer timer;
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, this, [&] {
      if (since_last.isValid())
        largest_gap = std::max(largest_gap, since_last.restart());
      else
        since_last.start();
      if (!controller.IsRunning()) return;
      ++ticks;
      if (controller.BusyDialog() && controller.BusyDialog()->isVisible()) busy_seen = true;
      const QCursor* cursor = QGuiApplication::overrideCursor();
      if (cursor && cursor->shape() == Qt::BusyCursor) busy_cursor_seen = true;
      if (ticks == 5) gate.Release();
    });
    timer.start();

    QVERIFY(controller.Start(*project_, Hooks()));
    QVERIFY(controller.IsRunning());
    QVERIFY(!controller.Start(*project_, Hooks()));  // one run at a time
    QVERIFY(finished.wait(10000));
    timer.stop();

    QVERIFY(worker.load() != nullptr);
    QVERIFY(worker.load() != QThread::currentThread());
    // The worker waits for the fifth tick, so the run could only end with
    // the interface thread's event loop running; a loaded machine may tick
    // again before the result arrives.
    QVERIFY(ticks >= 5);
    QVERIFY(busy_seen);
    QVERIFY(busy_cursor_seen);
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(!controller.BusyDialog());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).value<RunOutcome>(), RunOutcome::kCompleted);
    QCOMPARE(running.count(), 2);
    QCOMPARE(running.at(0).at(0).toBool(), true);
    QCOMPARE(running.at(1).at(0).toBool(), false);
    QVERIFY(dialogs_.kinds == std::vector<std::string>{"information"});
    QVERIFY(dialogs_.messages[0].rfind("Computations are completed.", 0) == 0);
    QCOMPARE(shown_, 1);
    QVERIFY(controller.Driver().LastAnalysis() != nullptr);
    QVERIFY(ReadText(Result(".kv5p")) == controller.Driver().LastAnalysis()->plot);
    // As data, not as a pass mark: how long the interface thread went
    // without its timer during the run.
    qInfo("largest gap between the interface thread's timer ticks: %lld ms", largest_gap);
  }

  // Cancel in the busy dialog abandons the run: no messages, no results
  // shown, the previous result files as they were.
  void cancelAbandonsTheRun() {
    for (const char* ext : {".kv5o", ".kv5p", ".kv5r"})
      std::ofstream(Result(ext), std::ios::binary) << "the previous run's " << ext;
    RunController controller(window_.get(), dialogs_, kEngineFolder);
    controller.SetBusyDelay(0);
    Gate gate;
    controller.SetAnalyser([&](PreparedRun run) {
      gate.Acquire();
      return MemoryRunDriver::Analyse(std::move(run));
    });
    QSignalSpy finished(&controller, &RunController::Finished);
    QSignalSpy cancelled(&controller, &RunController::Cancelled);

    QVERIFY(controller.Start(*project_, Hooks()));
    QTRY_VERIFY(controller.BusyDialog() && controller.BusyDialog()->isVisible());
    // KORVEX_SCREENSHOTS=folder keeps a picture of the busy dialog to look at.
    if (const QString shots = qEnvironmentVariable("KORVEX_SCREENSHOTS"); !shots.isEmpty())
      QVERIFY(controller.BusyDialog()->grab().save(shots + "/run-busy-dialog.png"));
    QPushButton* cancel = controller.BusyDialog()->findChild<QPushButton*>();
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    QCOMPARE(cancelled.count(), 1);
    QVERIFY(!controller.IsRunning());
    QVERIFY(!QGuiApplication::overrideCursor());

    gate.Release();  // the engine finishes after all
    controller.Wait();
    QCOMPARE(finished.count(), 0);
    QVERIFY(dialogs_.messages.empty());
    QCOMPARE(shown_, 0);
    for (const char* ext : {".kv5o", ".kv5p", ".kv5r"})
      QVERIFY(ReadText(Result(ext)) == std::string("the previous run's ") + ext);
  }

  // A run started after a cancelled one gets its own results, whenever the
  // abandoned engine call comes back.
  void anAbandonedRunDoesNotDisturbTheNextOne() {
    RunController controller(window_.get(), dialogs_, kEngineFolder);
    Gate first_gate, second_gate;
    std::atomic<bool> first_done{false};
    controller.SetAnalyser([&](PreparedRun run) {
      first_gate.Acquire();
      run.data_text.replace(0, run.data_text.find('\n'), "THE ABANDONED RUN");
      AnalysedRun analysed = MemoryRunDriver::Analyse(std::move(run));
      first_done = true;
      return analysed;
    });
    QSignalSpy finished(&controller, &RunController::Finished);
    QVERIFY(controller.Start(*project_, Hooks()));
    controller.Cancel();

    controller.SetAnalyser([&](PreparedRun run) {
      second_gate.Acquire();
      return MemoryRunDriver::Analyse(std::move(run));
    });
    QVERIFY(controller.Start(*project_, Hooks()));
    // The abandoned call comes back while the new run is going.
    first_gate.Release();
    QTRY_VERIFY(first_done.load());
    QTest::qWait(50);
    QCOMPARE(finished.count(), 0);
    QVERIFY(controller.IsRunning());
    second_gate.Release();
    QVERIFY(finished.wait(10000));
    controller.Wait();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(shown_, 1);
    QVERIFY(dialogs_.kinds == std::vector<std::string>{"information"});
    const std::string report = ReadText(Result(".kv5o"));
    QVERIFY(report.find("END OF ANALYSIS") != std::string::npos);
    QVERIFY(report.find("THE ABANDONED RUN") == std::string::npos);
  }

  // While the outcome of a run is shown, the run is still going: a second
  // run cannot start from inside its messages, and Cancel is too late.
  void theOutcomeIsShownBeforeTheRunEnds() {
    struct Answering : korvex::project::UserDialogs {
      std::function<void()> on_message;
      void Information(const std::string&) override { on_message(); }
      void Warning(const std::string&) override { on_message(); }
      bool YesNo(const std::string&) override { return false; }
      korvex::project::Answer YesNoCancel(const std::string&) override {
        return korvex::project::Answer::kNo;
      }
    } answering;
    RunController controller(window_.get(), answering, kEngineFolder);
    QSignalSpy finished(&controller, &RunController::Finished);
    QSignalSpy cancelled(&controller, &RunController::Cancelled);
    int messages = 0;
    bool started_inside = true;
    answering.on_message = [&] {
      ++messages;
      QVERIFY(controller.IsRunning());
      started_inside = controller.Start(*project_, Hooks());
      controller.Cancel();
    };
    QVERIFY(controller.Start(*project_, Hooks()));
    QVERIFY(finished.wait(10000));
    QCOMPARE(messages, 1);
    QVERIFY(!started_inside);
    QCOMPARE(cancelled.count(), 0);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(shown_, 1);
    QVERIFY(!controller.IsRunning());
  }

  // A run quicker than the busy dialog's delay never shows it, not even while
  // the outcome's message box waits for an answer.
  void aQuickRunShowsNoBusyDialog() {
    struct Waiting : korvex::project::UserDialogs {
      bool busy_visible = false;
      int messages = 0;
      void Information(const std::string&) override { Wait(); }
      void Warning(const std::string&) override { Wait(); }
      bool YesNo(const std::string&) override { return false; }
      korvex::project::Answer YesNoCancel(const std::string&) override {
        return korvex::project::Answer::kNo;
      }
      void Wait() {  // as a message box does, with its own event loop
        ++messages;
        QEventLoop loop;
        QTimer::singleShot(150, &loop, &QEventLoop::quit);
        loop.exec();
        for (QWidget* w : QApplication::topLevelWidgets())
          if (qobject_cast<QProgressDialog*>(w) && w->isVisible()) busy_visible = true;
      }
    } waiting;
    RunController controller(window_.get(), waiting, kEngineFolder);
    controller.SetBusyDelay(50);
    QSignalSpy finished(&controller, &RunController::Finished);
    QVERIFY(controller.Start(*project_, Hooks()));
    QVERIFY(finished.wait(10000));
    QCOMPARE(waiting.messages, 1);
    QVERIFY(!waiting.busy_visible);
    QTest::qWait(100);
    for (QWidget* w : QApplication::topLevelWidgets())
      QVERIFY(!(qobject_cast<QProgressDialog*>(w) && w->isVisible()));
  }

  // Runs that end in their preparation start no worker and say why at once.
  void aRunEndedBeforeTheEngineStartsNoWorker() {
    RunController controller(window_.get(), dialogs_, dir_->path().toStdString());
    bool analysed = false;
    controller.SetAnalyser([&](PreparedRun run) {
      analysed = true;
      return AnalysedRun{std::move(run), nullptr};
    });
    QSignalSpy finished(&controller, &RunController::Finished);
    // No engine library in that folder.
    QVERIFY(!controller.Start(*project_, Hooks()));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).value<RunOutcome>(), RunOutcome::kEngineNotLoaded);
    QVERIFY(dialogs_.messages == std::vector<std::string>{"Attempt to initialize DLL failed"});
    QVERIFY(!controller.IsRunning());
    QVERIFY(!controller.BusyDialog());
    QVERIFY(!analysed);
  }

 private:
  MemoryRunHooks Hooks() {
    MemoryRunHooks hooks;
    hooks.save = [this] {
      korvex::project::SaveProject(*project_);
      return true;
    };
    hooks.show_results = [this](std::shared_ptr<const korvex::engine::Analysis> a,
                                const std::string&) {
      ++shown_;
      return a != nullptr;
    };
    return hooks;
  }
  fs::path Result(const char* ext) const {
    fs::path p = data_file_;
    return p.replace_extension(ext);
  }

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<korvex::project::ProjectTables> tables_;
  std::unique_ptr<korvex::project::TProgramData> project_;
  std::unique_ptr<QWidget> window_;
  RecordingDialogs dialogs_;
  fs::path data_file_;
  int shown_ = 0;
};

QTEST_MAIN(RunControllerTest)
#include "run_controller_test.moc"
