// The run command of the main window: saved and checked here, analysed in
// memory on a worker thread (RunController) while the window stays live;
// the engineer's windows stay open and show the new results.
#include <QDateTime>
#include <exception>

#include "korvex/engine/analysis.h"
#include "korvex/windows/main_form.h"
#include "korvex/windows/run_controller.h"

namespace korvex::ui {

RunController& TMainForm::Runs() {
  if (!run_) {
    run_ = new RunController(
        this, [this]() -> project::UserDialogs& { return *dialogs_; }, program_folder_, this);
    connect(run_, &RunController::RunningChanged, this, &TMainForm::UpdateCommands);
    connect(run_, &RunController::Finished, this, [this](project::RunOutcome outcome) {
      if (outcome == project::RunOutcome::kCompleted || outcome == project::RunOutcome::kStopped)
        results_available_ = run_->Driver().ResultsAvailable();
      UpdateCaption();
      UpdateCommands();
    });
  }
  return *run_;
}

void TMainForm::SetProgramFolder(const std::filesystem::path& folder) {
  program_folder_ = folder;
  // The next run loads the engine from there.
  if (run_) run_->SetProgramFolder(folder);
}

bool TMainForm::RunInProgress() const {
  return run_ && run_->IsRunning();
}

void TMainForm::WaitForRun() {
  if (run_) run_->Wait();
}

void TMainForm::AbandonRun() {
  if (RunInProgress()) run_->Cancel();
}

void TMainForm::RunAnalysis() {
  if (RunInProgress() || !ActiveChildCommits()) return;
  project::MemoryRunHooks hooks;
  hooks.save = [this] { return SaveProjectFile(); };
  // The engine analyses the data file as Save wrote it, every stage joined.
  hooks.data_text = [this](const project::TProgramData&) {
    run_text_ = document_->DataText();
    run_file_ = Data().DataFileName;
    return run_text_;
  };
  hooks.show_results = [this](std::shared_ptr<const engine::Analysis> analysis,
                              const std::string& plot) {
    // The package shows the input this run analysed, whatever is edited
    // or saved after it.
    package_analysis_ = analysis;
    package_text_ = run_text_;
    package_file_ = run_file_;
    package_time_ =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString();
    return ShowResults(QString::fromStdString(plot), [this, analysis](const QString& file) {
      return results_->FillFromAnalysis(analysis, file);
    });
  };
  hooks.after_run = [this] {
    UpdateCommands();
    RefreshDrawings();
  };
  hooks.open_report = [this](const std::string& report, const std::string& place) {
    OpenTextFile(QString::fromStdString(report), QString::fromStdString(place));
  };
  try {
    Runs().Start(Data(), std::move(hooks));
  } catch (const std::exception& e) {
    dialogs_->Warning(e.what());
  }
  UpdateCaption();
  UpdateCommands();
}

}  // namespace korvex::ui
