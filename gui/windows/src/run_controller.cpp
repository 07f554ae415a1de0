/*
 * Runs one analysis at a time. Start prepares the run through driver_ on the GUI thread, analyses
 * it on a QThread, and on the thread's finished signal OnAnalysed lets driver_.Finish apply the
 * hooks on the GUI thread. generation_ tags each run. Cancel and destruction raise it, so a worker
 * that finishes late has its result dropped. A busy dialog and an override cursor cover the wait
 * and are removed before the outcome's messages appear.
 */
#include "korvex/windows/run_controller.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QThread>
#include <QWidget>
#include <exception>

namespace korvex::ui {

// The reference is captured by reference, so the dialogs object must outlive the controller.
RunController::RunController(QWidget* window, project::UserDialogs& dialogs,
                             std::filesystem::path program_folder, QObject* parent)
    : RunController(
          window, [&dialogs]() -> project::UserDialogs& { return dialogs; },
          std::move(program_folder), parent) {}

RunController::RunController(QWidget* window, std::function<project::UserDialogs&()> dialogs,
                             std::filesystem::path program_folder, QObject* parent)
    : QObject(parent),
      window_(window),
      dialogs_(std::move(dialogs)),
      program_folder_(std::move(program_folder)) {}

RunController::~RunController() {
  // Raising the generation keeps any finished handler from delivering a result during teardown.
  ++generation_;
  CloseBusy();
  SetBusyCursor(false);
  // Abandoned or not, a worker still holds the engine's analysis: wait for it.
  for (QThread* worker : workers_) {
    worker->disconnect(this);
    worker->wait();
    delete worker;
  }
}

bool RunController::Start(const project::TProgramData& project, project::MemoryRunHooks hooks) {
  // A second Start while running does nothing and emits nothing.
  if (running_) return false;
  project::PreparedRun prepared;
  const project::RunOutcome outcome =
      driver_.Prepare(project, dialogs_(), program_folder_, hooks, prepared);
  // A failed preparation emits Finished with its outcome, and no thread is started.
  if (outcome != project::RunOutcome::kCompleted) {
    emit Finished(outcome);
    return false;
  }
  hooks_ = std::move(hooks);
  const int generation = ++generation_;
  const std::string data_file = prepared.data_file;
  auto result = std::make_shared<project::AnalysedRun>();
  // analyser_, when set, replaces the driver's own analysis.
  Analyser analyse = analyser_ ? analyser_ : &project::MemoryRunDriver::Analyse;
  QThread* worker = QThread::create(
      [result, analyse = std::move(analyse), prepared = std::move(prepared)]() mutable {
        // A copy is kept because analyse takes prepared by move. If it throws, the result still
        // carries the run.
        project::PreparedRun run = prepared;
        try {
          *result = analyse(std::move(prepared));
        } catch (const std::exception&) {
          // No analysis (out of memory): reported as a run without results.
          result->run = std::move(run);
          result->analysis.reset();
        }
      });
  worker->setObjectName(QStringLiteral("korvex-run"));
  connect(worker, &QThread::finished, this, [this, worker, result, generation] {
    workers_.removeOne(worker);
    worker->deleteLater();
    // The worker is always deleted, but its result is used only if no Cancel or teardown came in
    // between.
    if (generation == generation_ && running_) OnAnalysed(*result);
  });
  workers_.append(worker);
  SetRunning(true);
  SetBusyCursor(true);
  ShowBusy(data_file);
  worker->start();
  return true;
}

void RunController::OnAnalysed(const project::AnalysedRun& analysed) {
  CloseBusy();
  SetBusyCursor(false);
  // The run stays "running" until its messages have been answered, so that
  // no second run starts from inside them; it can no longer be abandoned.
  finishing_ = true;
  // Finish works on a local copy of the hooks.
  const project::MemoryRunHooks hooks = hooks_;
  const project::RunOutcome outcome = driver_.Finish(analysed, dialogs_(), hooks);
  finishing_ = false;
  SetRunning(false);
  emit Finished(outcome);
}

void RunController::Cancel() {
  // Once Finish has begun, Cancel is ignored.
  if (!running_ || finishing_) return;
  ++generation_;  // the worker's result is dropped when it comes
  CloseBusy();
  SetBusyCursor(false);
  SetRunning(false);
  emit Cancelled();
}

void RunController::Wait() {
  // Spins the event loop in 50 ms slices until no run is active and every worker has finished,
  // including abandoned workers.
  while (running_ || !workers_.isEmpty())
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

void RunController::ShowBusy(const std::string& data_file) {
  CloseBusy();
  const QString name = QString::fromStdString(std::filesystem::path(data_file).filename().string());
  busy_ = new QProgressDialog(
      tr("Running the analysis of %1 ...\n"
         "Cancel stops waiting for it; the results of the last run stay as they are.")
          .arg(name),
      tr("Cancel"), 0, 0, window_);
  busy_->setWindowTitle(tr("Run Analysis"));
  busy_->setObjectName(QStringLiteral("RunBusyDialog"));
  busy_->setWindowModality(Qt::WindowModal);
  busy_->setAutoClose(false);
  // With auto close and auto reset off, setValue never closes the dialog; only CloseBusy does.
  busy_->setAutoReset(false);
  // The dialog appears only after busy_delay_ms_, so a short run may never show it.
  busy_->setMinimumDuration(busy_delay_ms_);
  connect(busy_, &QProgressDialog::canceled, this, &RunController::Cancel);
  busy_->setValue(0);
}

QProgressDialog* RunController::BusyDialog() const {
  return busy_;
}

void RunController::CloseBusy() {
  if (!busy_) return;
  QProgressDialog* busy = busy_;
  busy_ = nullptr;
  busy->disconnect(this);
  // reset() stops the dialog's timer that would show it after its delay:
  // deleteLater() waits for this event loop, and the outcome's message box
  // runs one of its own first.
  busy->reset();
  busy->hide();
  busy->deleteLater();
}

void RunController::SetRunning(bool running) {
  // Emits only on a real change.
  if (running_ == running) return;
  running_ = running;
  emit RunningChanged(running);
}

void RunController::SetBusyCursor(bool on) {
  // Qt stacks override cursors, so the flag keeps each set matched by exactly one restore.
  if (on == cursor_set_) return;
  cursor_set_ = on;
  if (on)
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
  else
    QGuiApplication::restoreOverrideCursor();
}

}  // namespace korvex::ui
