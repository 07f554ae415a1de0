#pragma once
// RunController: Run Analysis off the interface thread.
//
// Start() saves and checks on the interface thread (MemoryRunDriver::
// Prepare), then the engine analyses the data text on a worker thread while
// the window stays live: a busy dialog ("Running the analysis ...") with a
// Cancel button appears when the run takes longer than a moment. When the
// analysis is back, the result files are written beside the data file, the
// outcome is shown with the usual messages and the results are handed on
// (hooks.show_results), all on the interface thread; then Finished(outcome)
// is emitted. Cancel abandons the run: nothing is written (the previous
// result files stay), nothing is shown, Cancelled() is emitted. The
// application shows the busy cursor (the arrow with a wait sign) while the
// engine works.
//
// Wiring in the main window (one controller for the window's lifetime,
// made on first use; see main_form_run.cpp):
//   run_ = new RunController(this, [this]() -> UserDialogs& { return *dialogs_; },
//                            program_folder_, this);
//   connect(run_, &RunController::RunningChanged, ...);   // disable Run
//   connect(run_, &RunController::Finished, ...);         // caption, buttons
//   RunAnalysis: run_->Start(document_->Data(), hooks);
// with hooks.save = the Save command (SaveProjectFile), hooks.data_text = the
// document's DataText(), hooks.show_results = the result windows' filling
// from the analysis, hooks.open_report = the text viewer (see memory_run.h).
// SetProgramFolder changes where the next run loads the engine from. New,
// Open and closing the window call Cancel() first, so that no result lands
// on another project.
#include <QList>
#include <QObject>
#include <QPointer>
#include <filesystem>
#include <functional>
#include <memory>

#include "korvex/runs/memory_run.h"

class QProgressDialog;
class QThread;
class QWidget;

namespace korvex::ui {

class RunController : public QObject {
  Q_OBJECT

 public:
  // `window` parents the busy dialog; `dialogs` shows the run's messages;
  // the engine library is loaded from `program_folder`.
  RunController(QWidget* window, project::UserDialogs& dialogs,
                std::filesystem::path program_folder, QObject* parent = nullptr);
  // The same with the window's current message boxes, asked for at each use.
  RunController(QWidget* window, std::function<project::UserDialogs&()> dialogs,
                std::filesystem::path program_folder, QObject* parent = nullptr);
  // Abandons a run in progress and waits for its worker.
  ~RunController() override;

  // Starts Run Analysis. False when nothing was started: a run is already
  // going, or the preparation ended the run (Finished has been emitted with
  // its outcome, e.g. kNotSaved or kCheckFailed).
  bool Start(const project::TProgramData& project, project::MemoryRunHooks hooks);
  // From Start until the outcome has been shown (or the run abandoned).
  bool IsRunning() const noexcept { return running_; }
  // Abandons the run in progress (the busy dialog's Cancel); too late once
  // its result files are being written.
  void Cancel();
  // Waits until the run in progress is over (finished or abandoned) while
  // processing events; for closing the window and for tests.
  void Wait();

  void SetProgramFolder(std::filesystem::path folder) { program_folder_ = std::move(folder); }
  const std::filesystem::path& ProgramFolder() const noexcept { return program_folder_; }

  // Delay before the busy dialog appears (milliseconds).
  void SetBusyDelay(int ms) { busy_delay_ms_ = ms; }
  // The busy dialog of the run in progress (null when none).
  QProgressDialog* BusyDialog() const;
  const project::MemoryRunDriver& Driver() const noexcept { return driver_; }

  // Test seam: what runs on the worker thread instead of
  // MemoryRunDriver::Analyse (which it may call itself).
  using Analyser = std::function<project::AnalysedRun(project::PreparedRun)>;
  void SetAnalyser(Analyser analyser) { analyser_ = std::move(analyser); }

 signals:
  void RunningChanged(bool running);
  void Finished(korvex::project::RunOutcome outcome);
  void Cancelled();

 private:
  void OnAnalysed(const project::AnalysedRun& analysed);
  void ShowBusy(const std::string& data_file);
  void CloseBusy();
  void SetRunning(bool running);
  void SetBusyCursor(bool on);

  QWidget* window_;
  std::function<project::UserDialogs&()> dialogs_;
  std::filesystem::path program_folder_;
  project::MemoryRunDriver driver_;
  project::MemoryRunHooks hooks_;
  Analyser analyser_;
  QList<QThread*> workers_;  // the run in progress and abandoned ones still busy
  QPointer<QProgressDialog> busy_;
  int busy_delay_ms_ = 250;
  int generation_ = 0;  // of the run in progress; abandoning one moves it on
  bool running_ = false;
  bool finishing_ = false;  // writing the files and showing the outcome
  bool cursor_set_ = false;
};

}  // namespace korvex::ui
