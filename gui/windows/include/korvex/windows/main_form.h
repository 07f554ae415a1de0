#pragma once
// TMainForm: the desktop program's one top-level window. A multiple-document
// frame whose children are the input dialogs, the table windows, the text
// viewer, the graphs and the drawings. It owns the project's tables,
// the menus and toolbar, the recent-file list and the text-editor setting,
// and the commands that create, open, save and run a project.
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "korvex/document/project_document.h"
#include "korvex/plots/graph_set.h"
#include "korvex/project/program_data.h"
#include "korvex/project/project_tables.h"
#include "korvex/windows/child_windows.h"
#include "korvex/windows/command_table.h"
#include "korvex/windows/message_box_dialogs.h"
#include "korvex/windows/recent_files.h"
#include "korvex/windows/window_host.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QStyle;
class QToolBar;
class QFileSystemWatcher;
class QUndoStack;

namespace korvex::graphs {
class TGraphWindows;
}
namespace korvex::engine {
struct Analysis;
}

namespace korvex::ui {

class TTextViewer;
class THelpWindow;
class TDlgExport;
class RunController;
class UndoStackHistory;

// What the open and save dialogs are asked (filters in Qt's form, e.g.
// "Korvex 2015 (*.kv5d)") and what they answer. An empty path is Cancel;
// `filter_index` is the 1-based position of the chosen filter.
struct FileDialogRequest {
  bool save = false;
  QString title;
  QString initial_path;
  QStringList filters;
};
struct FileDialogAnswer {
  QString path;
  int filter_index = 1;
};
using FileDialogFunction =
    std::function<FileDialogAnswer(QWidget* parent, const FileDialogRequest& request)>;
// The platform's file dialog.
FileDialogAnswer RunFileDialog(QWidget* parent, const FileDialogRequest& request);

// Settings location (QSettings): organisation, application and group.
inline constexpr const char* kSettingsOrganization = "Obrant";
inline constexpr const char* kSettingsApplication = "KORVEX";
inline constexpr const char* kSettingsGroup = "2015.5.15";
inline constexpr const char* kCaptionPrefix = "KORVEX 2015.5.15 - ";
inline constexpr const char* kApplicationTitle = "KORVEX 2015";
inline constexpr const char* kSaveQuestion = "Do you want to save any changes?";
inline constexpr const char* kEditorError = "An error occurred in running the Word Processor";

// The display name of a data file: its file name as it is on disk, without
// the extension when it is "kvd" (any case).
QString DataFileDisplayName(const QString& path);

// Reads the table definitions beside the program (project_tables.ktd) and
// gives the tables their comments. Throws what ProjectTables::FromFile
// throws.
std::unique_ptr<project::ProjectTables> LoadProjectTables(const std::filesystem::path& folder);
// The comments shown under the grids of the tables.
void SetTableComments(project::ProjectTables& tables);

// Where the window's results come from: a plot-data file read into the
// graphs, and how many lines of data a graph has. The window's own reader
// fills Graphs(); tests may put one of theirs in front of it.
class ResultReader {
 public:
  virtual ~ResultReader() = default;
  // Reads the plot-data file; true when results are available.
  virtual bool ReadPlotFile(const QString& plot_file) = 0;
  // Takes the results of an analysis in memory; `plot_file` has just been
  // written from it. True when results are available.
  virtual bool FillFromAnalysis(std::shared_ptr<const engine::Analysis> analysis,
                                const QString& plot_file) = 0;
  // Lines of data of graph `item` (the graph command's name, e.g.
  // "CompDef"); more than one enables the graph.
  virtual int GraphLineCount(const QString& item) const = 0;
};

// The main window. Its rooms, one file each: the frame (main_form.cpp), the
// table of commands and the menus (main_form_commands.cpp), the child
// windows (child_windows.cpp), file commands (main_form_files.cpp), the run
// (main_form_run.cpp), results, graphs and drawings (main_form_results.cpp)
// and help (main_form_help.cpp).
class TMainForm : public QMainWindow, public WindowHost, private project::DocumentObserver {
  Q_OBJECT
 public:
  // The window reads its settings and starts with a new project.
  explicit TMainForm(std::unique_ptr<project::ProjectTables> tables, QWidget* parent = nullptr);
  ~TMainForm() override;

  // WindowHost
  project::ProjectDocument& Document() override { return *document_; }
  const project::TProgramData& Project() const override { return document_->Data(); }
  project::UserDialogs& Dialogs() override { return *dialogs_; }
  void ShowTable(tables::TGridTable& table, bool modal = false) override;
  void CloseTable(tables::TGridTable& table) override;
  QString EditorPath() const override { return editor_path_; }
  void SetEditorPath(const QString& path) override { editor_path_ = path; }

  // Seams for tests and for the windows of later work.
  void SetDialogs(project::UserDialogs* dialogs);  // nullptr: the message boxes
  void SetFileDialog(FileDialogFunction f) { file_dialog_ = std::move(f); }
  void SetProgramFolder(const std::filesystem::path& folder);
  const std::filesystem::path& ProgramFolder() const noexcept { return program_folder_; }
  // The reader of results: nullptr puts the window's own back (reading into
  // Graphs(); after a run a file it cannot read is reported once, on
  // opening it is not).
  void SetResultReader(ResultReader* reader);
  ResultReader& Results() const noexcept { return *results_; }
  // The eight result graphs, filled from the plot-data file.
  graphs::GraphSet& Graphs() noexcept { return graphs_; }
  // The window of a graph (null when not open).
  QWidget* GraphWindow(graphs::GraphKind kind) const;
  // Creates the window of a table (owned by the caller's parent afterwards).
  using TableWindowFactory = ChildWindows::TableWindowFactory;
  void SetTableWindowFactory(TableWindowFactory f);
  // Creates the dialog of class `name` ("TdlgTitle", "TDlgProp", ...).
  using DialogFactory = ChildWindows::DialogFactory;
  void RegisterDialog(const QString& name, DialogFactory f);

  // Opening and saving, as the commands do them. Opening reads the whole
  // file aside first; one that cannot be read completely is named in a
  // warning and leaves the open project as it was. True when the file
  // became the open project.
  bool OpenFileByName(const QString& path);  // after the save question
  bool OpenCommandLineFile(const QString& argument);
  // The first of the files dropped on the window (after the save question).
  bool OpenDroppedFiles(const QList<QUrl>& urls);
  bool AskToSave();  // false: the command stops
  // Run Analysis goes on after RunAnalysis returns, on a worker thread.
  bool RunInProgress() const;
  void WaitForRun();  // processes events until the run in progress is over
  RunController& Runs();
  bool ResultsAvailable() const noexcept { return results_available_; }
  const RecentFiles& Recent() const noexcept { return recent_; }

  // The child windows by what they show (null when not open).
  ChildWindows& Children() const noexcept { return *children_; }
  QMdiSubWindow* TableWindow(const tables::TGridTable& table) const;
  QMdiSubWindow* DialogWindow(const QString& name) const;
  TTextViewer* TextViewer(const QString& path) const;
  // The help window (null until Help opened a document in it).
  THelpWindow* HelpWindow() const;
  QMdiArea* MdiArea() const noexcept { return mdi_; }
  QAction* Action(const QString& name) const;  // by the item name, e.g. "FileSave"
  QMenu* Menu(const QString& name) const;      // "FileMenu", "DataMenu", ...
  QString StatusText() const;                  // the stage text of the status bar
  // Whether the project has changes not saved: the history away from its
  // saved state, or a window that changed the data without the document.
  bool IsModified() const;
  // The undo stack under the document's history (the Edit menu and the
  // history window show it).
  QUndoStack& UndoStack() const;
  // The undo history window (null when not open).
  QWidget* HistoryWindow() const;

  // Reads and writes the per-user settings.
  void ReadSettings();
  void WriteSettings() const;

 signals:
  // A project became the open one (New, Open); `path` is its data file.
  void ProjectOpened(const QString& path);
  // The project was written under `path` (Save, Save As, a run's save).
  void ProjectSaved(const QString& path);
  // A plot-data file was read (after an open or a run); `ok` whether
  // results are available from it.
  void PlotDataRead(const QString& plot_file, bool ok);

 public slots:
  void CreateNewProject();
  void OpenProjectFile();
  bool SaveProjectFile();
  bool SaveProjectFileAs();
  void ExitProgram();
  void RunAnalysis();
  void ShowEmbedmentStudy();
  void ShowSectionCheck();
  void ShowLimitEquilibrium();
  void EditInputText();
  void EditRunNotes();
  void EditOutputText();
  void ViewOutputFile();
  void ShowWallGeometry();
  void Show3DView();
  void ShowPYCurves();
  void ShowDeflection();
  void ShowMoment();
  void ShowShear();
  void ShowNetReaction();
  void ShowDeflectionMomentShear();
  void ShowEarthPressure();
  void ShowEarthPressureCombined();
  void ExportToExcel();
  // File > Export Calculation Package...: the last run's package as a PDF.
  void ExportPackageToPdf();
  void ShowHelpContents();
  void ShowUsersManual();
  void ShowTechnicalManual();
  void CheckForUpdates();
  void ShowAbout();
  void UndoEdit();
  void RedoEdit();
  void ShowEditHistory();
  // Applies the rules of every command: enabled, checked, visible (the
  // menus, the result and stage buttons, the long-term submenus), and the
  // stage text of the status bar.
  void UpdateCommands();
  // The side view and the 3-D view redrawn from the current project, the
  // 3-D view with the deflection of the plot-data file beside the data file.
  void RefreshDrawings();
  // The child windows of the drawings (null when not open).
  QMdiSubWindow* SideViewWindow() const;
  QMdiSubWindow* View3DWindow() const;
  // The export dialog, once "Export Plots To Excel" has made it.
  TDlgExport* ExportDialog() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Keeps the caption's mark to the project's state: a closing or
  // maximized child window makes Qt set the frame's mark from its own.
  void changeEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  class OwnResults;
  struct GraphItem {
    const char* name;
    const char* caption;
    const char* hint;
    const char* icon;
    void (TMainForm::*slot)();
  };
  static const GraphItem kGraphItems[8];

  // project::DocumentObserver
  void DocumentChanged(const project::DocumentChange& change) override;
  void HistoryChanged() override;
  QString HistoryStartLabel() const;
  const project::TProgramData& Data() const { return document_->Data(); }

  // main_form_edit.cpp: Undo and Redo from a field's keys (`input`: the
  // window of input it lies in, or null).
  class FieldUndoKeys;
  void FieldUndoRedo(QWidget* field, InputWindow* input, bool redo);
  FieldUndoKeys* field_undo_keys_ = nullptr;
  // main_form_commands.cpp
  void CreateCommands();
  void CreateFileCommands(QStyle* style);
  void CreateEditCommands();
  void CreateDataCommands();
  void CreateOptionCommands();
  void CreateStageCommands();
  void CreateResultCommands(QStyle* style);
  void CreateWindowAndHelpCommands();
  void CreateMenus();
  void CreateToolBar();
  void UpdateFileMenu();
  void UpdateResultFileCommands();
  void UpdateWindowMenu();
  // main_form_files.cpp
  bool ReadFile(const QString& path, int file_version);
  bool SaveTo(const QString& path);
  void CarrySectionSettings(const std::string& from, const std::string& to);
  void UpdateCaption();
  void AddRecent(const QString& path);
  void AfterProjectReplaced();
  // main_form_results.cpp
  void OpenTextFile(const QString& path, const QString& place = QString());
  bool ReadPlotData(const QString& plot_file);
  // Puts results into the graphs with `fill` (given the plot-data file);
  // the graph windows open meanwhile are made again from them.
  bool ShowResults(const QString& plot_file, const std::function<bool(const QString&)>& fill);
  bool GraphEnabled(const QString& item) const;
  bool GraphsAvailable() const;
  void ShowGraph(graphs::GraphKind kind);
  QMdiSubWindow* ShowGraphWindow(graphs::GraphKind kind);  // its window, or null
  void DrawingsFollowProject();                            // the geometry, not the results
  QString DataFilePath(const char* extension) const;
  void UpdateDisabledTips();  // main_form_commands.cpp
  // The data file's folder, watched: the result commands follow the files
  // that appear or go there (main_form_files.cpp).
  void WatchDataFolder();
  QFileSystemWatcher* data_folder_watcher_ = nullptr;
  // main_form_help.cpp
  void OpenDocument(const QString& file_name, const QString& tip);
  QPointer<THelpWindow> help_window_;
  // Options and stages (main_form_commands.cpp).
  void SetOption(const char* key, bool on);
  // Runs a document edit; a refused one shows its message.
  void EditDocument(const std::function<void()>& edit);
  // Closes the table windows of the options that are off.
  void CloseTablesOfOptionsOff();
  void SetUnits(int system);
  void SetEarthPressureOption(int option);
  void SetLongTerm(bool on);
  void AbandonRun();  // the project it was for goes
  void SwitchToStage(int stage);
  void SaveCurrentStage();
  void CopyPreviousStage();
  bool ActiveChildCommits();

  std::unique_ptr<project::ProjectTables> tables_;
  std::unique_ptr<project::ProjectDocument> document_;
  std::unique_ptr<UndoStackHistory> history_;  // the document's, over a QUndoStack
  QPointer<QMdiSubWindow> history_window_;
  MessageBoxDialogs message_boxes_;
  project::UserDialogs* dialogs_;
  RunController* run_ = nullptr;  // made for the first run
  FileDialogFunction file_dialog_;
  std::filesystem::path program_folder_;
  // The side view and the 3-D view: one of each at a time.
  QPointer<QMdiSubWindow> side_view_;
  QPointer<QMdiSubWindow> view_3d_;
  QPointer<TDlgExport> export_dlg_;  // made on first use, reused
  bool results_available_ = false;
  // The last run's analysis and when it was made, for the calculation
  // package (none after New or Open).
  std::shared_ptr<const engine::Analysis> package_analysis_;
  std::string package_time_;
  std::string package_text_;  // the data text it analysed, and its file
  std::string package_file_;
  std::string run_text_;  // the same of the run under way
  std::string run_file_;
  graphs::GraphSet graphs_;
  std::unique_ptr<graphs::TGraphWindows> graph_windows_;
  std::unique_ptr<ResultReader> own_results_;
  ResultReader* results_ = nullptr;
  QString editor_path_;
  RecentFiles recent_;

  QMdiArea* mdi_;
  ChildWindows* children_;
  CommandTable commands_;
  QLabel* status_label_;
  QToolBar* toolbar_;
  QHash<QString, QMenu*> menus_;
  QList<QAction*> recent_actions_;
  QAction* recent_separator_ = nullptr;
  QList<QAction*> window_actions_;
  QList<QAction*> stage_buttons_;
};

}  // namespace korvex::ui
