// The run command of the main window: save, check, analyse, then the
// results; the engineer's windows stay open and show the new results.
#include <QGuiApplication>
#include <exception>

#include "korvex/project/run_folder.h"
#include "korvex/ui/main_form.h"

namespace korvex::ui {

namespace {

// The busy cursor for the length of a command; message boxes and the file
// dialog shown meanwhile get the normal cursor back while they are open.
class BusyCursor {
 public:
  BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() {
    if (active_) QGuiApplication::restoreOverrideCursor();
  }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
  void Pause() {
    if (active_) QGuiApplication::restoreOverrideCursor();
    active_ = false;
  }
  void Resume() {
    if (!active_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    active_ = true;
  }

 private:
  bool active_ = true;
};

// UserDialogs that pause the busy cursor while a box is open.
class PausingDialogs final : public project::UserDialogs {
 public:
  PausingDialogs(project::UserDialogs& inner, BusyCursor& cursor)
      : inner_(inner), cursor_(cursor) {}
  void Information(const std::string& text) override {
    cursor_.Pause();
    inner_.Information(text);
    cursor_.Resume();
  }
  void Warning(const std::string& text) override {
    cursor_.Pause();
    inner_.Warning(text);
    cursor_.Resume();
  }
  bool WarningYesNo(const std::string& text) override {
    cursor_.Pause();
    const bool r = inner_.WarningYesNo(text);
    cursor_.Resume();
    return r;
  }
  bool YesNo(const std::string& text) override {
    cursor_.Pause();
    const bool r = inner_.YesNo(text);
    cursor_.Resume();
    return r;
  }
  project::Answer YesNoCancel(const std::string& text) override {
    cursor_.Pause();
    const auto r = inner_.YesNoCancel(text);
    cursor_.Resume();
    return r;
  }

 private:
  project::UserDialogs& inner_;
  BusyCursor& cursor_;
};

}  // namespace

void TMainForm::CompRunClick() {
  if (!ActiveChildCommits()) return;
  BusyCursor cursor;
  PausingDialogs dialogs(*dialogs_, cursor);
  bool plot_read = false;
  project::RunHooks hooks;
  hooks.save = [this, &cursor](project::TProgramData&) {
    cursor.Pause();
    FileSaveClick();
    cursor.Resume();
  };
  hooks.read_plot_data = [this, &plot_read, &dialogs](const std::string& plot) {
    plot_read = true;
    // After a completed run a plot file that cannot be read is reported
    // (once); after a run that stopped, the stop's warning has said that
    // the results are missing.
    plot_errors_to_ =
        run_driver_.LastRun().status == project::RunReport::Status::kCompleted ? &dialogs : nullptr;
    ReadPlotData(QString::fromStdString(plot));
    plot_errors_to_ = nullptr;
    return results_available_;
  };
  hooks.after_run = [this] {
    // The open graphs were made again from the new results; the drawings
    // show them too.
    UpdateCommands();
    RefreshDrawings();
  };
  hooks.open_report = [this](const std::string& report, const std::string& place) {
    OpenTextFile(QString::fromStdString(report), QString::fromStdString(place));
  };
  try {
    project::RunFolder run_folder;
    project::RunSettings settings;
    settings.program_folder = program_folder_;
    settings.run_folder = run_folder.path();
    const auto outcome = run_driver_.Run(*project_, dialogs, settings, hooks);
    if (outcome == project::RunOutcome::kCompleted && !plot_read) results_available_ = false;
  } catch (const std::exception& e) {
    dialogs.Warning(e.what());
  }
  UpdateCaption();
  UpdateCommands();
}

}  // namespace korvex::ui
