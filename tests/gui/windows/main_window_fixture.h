#pragma once
// MainWindowFixture: what a main-window test starts from. Settings in a
// scratch folder (StartSession, once), then for each test (SetUpWindow,
// TearDownWindow) a new main window over the built program's folder, its
// message boxes recorded, its file dialog scripted, and a work folder for
// copies of the files a test opens.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>
#include <memory>

#include "korvex/document/project_document.h"
#include "korvex/project/program_data.h"
#include "korvex/windows/main_form.h"
#include "recording_dialogs.h"
#include "scratch_settings.h"

namespace korvex::ui::test {

class MainWindowFixture {
 protected:
  void StartSession() {
    scratch_ = std::make_unique<QTemporaryDir>();
    UseScratchSettings(*scratch_);
  }

  void SetUpWindow() {
    QSettings(kSettingsOrganization, kSettingsApplication).clear();
    work_ = std::make_unique<QTemporaryDir>();
    dialogs_ = RecordingDialogs();
    dialog_requests_.clear();
    dialog_initial_.clear();
    file_answers_.clear();
    filter_answer_ = 1;
    form_ = std::make_unique<TMainForm>(LoadProjectTables(BinDir().toStdString()));
    form_->SetDialogs(&dialogs_);
    form_->SetProgramFolder(BinDir().toStdString());
    form_->SetFileDialog([this](QWidget*, const FileDialogRequest& r) {
      dialog_requests_ << r.title;
      dialog_initial_ << r.initial_path;
      FileDialogAnswer a;
      if (!file_answers_.isEmpty()) a.path = file_answers_.takeFirst();
      a.filter_index = filter_answer_;
      dialog_filters_ = r.filters;
      return a;
    });
  }

  void TearDownWindow() {
    form_->SetDialogs(nullptr);
    form_.reset();
    QDir::setCurrent(QDir::tempPath());
  }

  TMainForm& Form() { return *form_; }
  const project::TProgramData& P() { return form_->Project(); }
  project::ProjectDocument& Doc() { return form_->Document(); }
  // An edit that changes no value: the project is modified.
  void MarkEdited() {
    form_->Document().Edit("Change", [](project::TProgramData&) {});
  }
  QAction* A(const char* name) {
    QAction* a = form_->Action(name);
    if (!a) qFatal("no action %s", name);
    return a;
  }
  // A writable copy of `source` in the work folder.
  QString Copy(const QString& source, const QString& name) {
    const QString target = work_->filePath(name);
    QFile::remove(target);
    if (!QFile::copy(source, target)) qFatal("cannot copy %s", qPrintable(source));
    QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return target;
  }
  static QString Example(const QString& relative) { return SourceDir() + "/examples/" + relative; }

  std::unique_ptr<QTemporaryDir> scratch_;
  std::unique_ptr<QTemporaryDir> work_;
  std::unique_ptr<TMainForm> form_;
  RecordingDialogs dialogs_;
  QStringList dialog_requests_;  // titles of the file dialogs shown
  QStringList dialog_initial_;   // their starting paths
  QStringList file_answers_;     // paths the file dialog answers (empty: Cancel)
  int filter_answer_ = 1;        // the filter position it answers
  QStringList dialog_filters_;   // the filters of the last one
};

}  // namespace korvex::ui::test
