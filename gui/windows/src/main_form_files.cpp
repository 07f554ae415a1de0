// File commands of the main window: New, Open, Save, Save As, the recent
// files, dropped files, the command-line file, and closing the window.
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMdiArea>
#include <QMimeData>
#include <exception>
#include <filesystem>

#include "korvex/design/section_check.h"
#include "korvex/files/project_files.h"
#include "korvex/library/names_file_writer.h"
#include "korvex/project/data_file_names.h"
#include "korvex/windows/main_form.h"

namespace korvex::ui {

namespace {

const QStringList kOpenFilters = {"Korvex 2015 (*.kv5d)", "Korvex 2013 (*.kv4d)",
                                  "Korvex 3.0 (*.kvd)", "Korvex 2.0 (*.kvd)", "All Files (*)"};
const QStringList kSaveFilters = {"Korvex 2015 (*.kv5d)", "All Files (*)"};

}  // namespace

FileDialogAnswer RunFileDialog(QWidget* parent, const FileDialogRequest& request) {
  QFileDialog dialog(parent, request.title);
  dialog.setNameFilters(request.filters);
  if (request.save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix("kv5d");
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
  const QFileInfo initial(request.initial_path);
  if (!request.initial_path.isEmpty()) {
    dialog.setDirectory(initial.absolutePath());
    if (request.save) dialog.selectFile(initial.fileName());
  }
  FileDialogAnswer answer;
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return answer;
  answer.path = dialog.selectedFiles().first();
  answer.filter_index = static_cast<int>(request.filters.indexOf(dialog.selectedNameFilter())) + 1;
  if (answer.filter_index < 1) answer.filter_index = 1;
  return answer;
}

// The caption with the platform's mark of unsaved changes ("[*]").
void TMainForm::UpdateCaption() {
  setWindowTitle(kCaptionPrefix + DataFileDisplayName(QString::fromStdString(Data().DataFileName)) +
                 "[*]");
  setWindowModified(IsModified());
  WatchDataFolder();
}

void TMainForm::WatchDataFolder() {
  if (!data_folder_watcher_) return;
  const QString folder = QFileInfo(DataFilePath(nullptr)).absolutePath();
  const QStringList watched = data_folder_watcher_->directories();
  if (watched == QStringList{folder}) return;
  if (!watched.isEmpty()) data_folder_watcher_->removePaths(watched);
  if (QFileInfo(folder).isDir()) data_folder_watcher_->addPath(folder);
}

bool TMainForm::AskToSave() {
  if (!IsModified()) return true;
  switch (dialogs_->YesNoCancel(kSaveQuestion)) {
    case project::Answer::kYes:
      return SaveProjectFile() && Data().DataFileName != project::kDefaultDataFileName;
    case project::Answer::kNo:
      return true;
    case project::Answer::kCancel:
      break;
  }
  return false;
}

// What every command that makes another project the open one does after.
void TMainForm::AfterProjectReplaced() {
  package_analysis_.reset();
  UpdateCaption();
  HistoryChanged();
  UpdateCommands();
  RefreshDrawings();
  emit ProjectOpened(QString::fromStdString(Data().DataFileName));
}

void TMainForm::CreateNewProject() {
  if (!ActiveChildCommits() || !AskToSave()) return;
  if (!children_->CloseAll()) return;  // a child refused to close
  AbandonRun();
  document_->CloseFiles();
  document_->New();
  results_available_ = false;
  AfterProjectReplaced();
}

void TMainForm::OpenProjectFile() {
  if (!ActiveChildCommits() || !AskToSave()) return;
  FileDialogRequest request;
  request.title = tr("Open");
  request.initial_path = QDir::currentPath() + '/';
  request.filters = kOpenFilters;
  const FileDialogAnswer answer = file_dialog_(this, request);
  if (answer.path.isEmpty()) return;
  // "All Files" chooses the layout by the extension, as opening by name
  // does (read as the 2.0 layout, a current file would come out garbled).
  const int version =
      answer.filter_index >= 1 && answer.filter_index <= 4
          ? answer.filter_index
          : static_cast<int>(project::FileVersionForPath(answer.path.toStdString()));
  ReadFile(answer.path, version);
}

bool TMainForm::OpenFileByName(const QString& path) {
  if (!ActiveChildCommits() || !AskToSave()) return false;
  return ReadFile(path, static_cast<int>(project::FileVersionForPath(path.toStdString())));
}

bool TMainForm::OpenCommandLineFile(const QString& argument) {
  QString path = argument;
  if (!QFileInfo(path).fileName().contains('.')) path += ".kv4d";
  return OpenFileByName(path);
}

bool TMainForm::ReadFile(const QString& path, int file_version) {
  const QFileInfo info(path);
  const QString absolute = info.absoluteFilePath();
  const auto version = static_cast<project::FileVersion>(file_version);
  // The whole file is read aside first: one that cannot be read completely
  // changes nothing, not even the caption or the open windows.
  try {
    project::ReadDataFileCompletely(Data().Tables(), absolute.toStdString(), version);
  } catch (const std::exception& e) {
    dialogs_->Error(e.what());
    // A file that is gone leaves the recent-file list after its message.
    if (!info.exists() && recent_.Remove(absolute)) WriteSettings();
    return false;
  }
  // Another project: the windows of this one close.
  if (!children_->CloseAll()) return false;  // a child refused to close
  AbandonRun();
  // The stage files of the project left go (read again from the same file,
  // it needs none).
  document_->CloseFiles();
  try {
    document_->Open(absolute.toStdString(), version, *dialogs_);
  } catch (const std::exception& e) {
    // Changed between the two reads: the project is as it was.
    dialogs_->Error(e.what());
    return false;
  }
  QDir::setCurrent(info.absolutePath());
  results_available_ = false;
  const QString plot =
      QString::fromStdString(project::with_extension(absolute.toStdString(), ".kv5p"));
  if (QFileInfo::exists(plot)) ReadPlotData(plot);
  AddRecent(absolute);
  dialogs_->Information("Data file: " + DataFileDisplayName(absolute).toStdString() +
                        ", has been read by KORVEX 2015");
  AfterProjectReplaced();
  return true;
}

bool TMainForm::SaveProjectFile() {
  if (!ActiveChildCommits()) return false;
  if (project::NeedsSaveAs(Data())) return SaveProjectFileAs();
  try {
    document_->Save();
  } catch (const std::exception& e) {
    dialogs_->Error(e.what());
    return false;
  }
  UpdateCaption();
  emit ProjectSaved(DataFilePath(nullptr));
  return true;
}

bool TMainForm::SaveProjectFileAs() {
  if (!ActiveChildCommits()) return false;
  const QString current = DataFilePath(nullptr);
  FileDialogRequest request;
  request.save = true;
  request.title = "Save " + DataFileDisplayName(current) + " As";
  request.initial_path =
      project::HasCurrentExtension(current.toStdString())
          ? current
          : QString::fromStdString(project::with_extension(current.toStdString(), ".kv5d"));
  request.filters = kSaveFilters;
  const FileDialogAnswer answer = file_dialog_(this, request);
  if (answer.path.isEmpty()) return false;
  return SaveTo(answer.path);
}

// The same project under another name: the engineer's windows stay open
// and show it; only the results beside the old name are left behind.
bool TMainForm::SaveTo(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  const std::string previous = Data().DataFileName;
  try {
    document_->SaveAs(absolute.toStdString());
  } catch (const std::exception& e) {
    // The document kept the old name.
    UpdateCaption();
    dialogs_->Error(e.what());
    return false;
  }
  CarrySectionSettings(previous, absolute.toStdString());
  UpdateCaption();
  HistoryChanged();  // the history window's start names the file
  AddRecent(absolute);
  results_available_ = false;
  UpdateCommands();
  emit ProjectSaved(absolute);
  return true;
}

// The section check's settings live beside the data file, so they go with
// it to the new name, as the stage files do. Settings beside the new name
// that belonged to the file just replaced would check this wall against
// another wall's section: they go.
void TMainForm::CarrySectionSettings(const std::string& from, const std::string& to) {
  namespace fs = std::filesystem;
  const fs::path source = design::section_settings_file(from);
  const fs::path target = design::section_settings_file(to);
  std::error_code ignored;
  if (fs::equivalent(source, target, ignored)) return;
  std::error_code ec;
  if (fs::exists(source, ignored))
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
  else
    fs::remove(target, ec);
  if (ec)
    dialogs_->Warning("The section check settings could not be written beside the new name (" +
                      target.string() + ": " + ec.message() +
                      "). Open Computation > Section Check and apply them again.");
}

void TMainForm::ExitProgram() {
  close();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (!ActiveChildCommits() || !AskToSave()) {
    event->ignore();
    return;
  }
  WriteSettings();
  if (!children_->CloseAll()) {
    event->ignore();
    return;
  }
  AbandonRun();
  document_->CloseFiles();
  event->accept();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  const auto urls = event->mimeData()->urls();
  if (!urls.isEmpty() && urls.first().isLocalFile()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  const auto urls = event->mimeData()->urls();
  if (urls.isEmpty() || !urls.first().isLocalFile()) return;
  event->acceptProposedAction();
  OpenDroppedFiles(urls);
}

bool TMainForm::OpenDroppedFiles(const QList<QUrl>& urls) {
  if (urls.isEmpty() || !urls.first().isLocalFile()) return false;
  return OpenFileByName(urls.first().toLocalFile());
}

}  // namespace korvex::ui
