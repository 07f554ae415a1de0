#pragma once
// TMainForm: the desktop program's one top-level window. A multiple-document
// frame whose children are the input dialogs, the table windows, the text
// viewer and (later) the graphs and drawings. It owns the project's tables,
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

#include "korvex/graphs/graph_set.h"
#include "korvex/project/program_data.h"
#include "korvex/project/project_document.h"
#include "korvex/project/project_tables.h"
#include "korvex/project/run_driver.h"
#include "korvex/ui/message_box_dialogs.h"
#include "korvex/ui/recent_files.h"
#include "korvex/ui/window_host.h"

class QAction;
class QActionGroup;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace korvex::graphs {
class TGraphWindows;
}

namespace korvex::ui {

class TTextViewer;
class TExportDlg;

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

// Settings location (QSettings): organisation, application and group.
inline constexpr const char* kSettingsOrganization = "Obrant";
inline constexpr const char* kSettingsApplication = "KORVEX";
inline constexpr const char* kSettingsGroup = "2015.5.15";
inline constexpr const char* kCaptionPrefix = "KORVEX 2015.5.15 - ";
inline constexpr const char* kApplicationTitle = "KORVEX 2015";
inline constexpr const char* kSaveQuestion = "Do you want to save any changes?";
inline constexpr const char* kEditorError = "An error occurred in running the Word Processor";

// The display name of a data file: its file name, without the extension when
// it is "kvd" (any case), first character in upper case.
QString DataFileDisplayName(const QString& path);

// Reads the table definitions beside the program (project_tables.ktd) and
// gives the tables their comments. Throws what ProjectTables::FromFile
// throws.
std::unique_ptr<project::ProjectTables> LoadProjectTables(const std::filesystem::path& folder);
// The comments shown under the grids of the tables.
void SetTableComments(project::ProjectTables& tables);

class TMainForm : public QMainWindow, public WindowHost {
  Q_OBJECT
 public:
  // The window reads its settings and starts with a new project.
  explicit TMainForm(std::unique_ptr<project::ProjectTables> tables, QWidget* parent = nullptr);
  ~TMainForm() override;

  // WindowHost
  project::TProgramData& Project() override { return *project_; }
  project::ProjectDocument& Document() override { return *document_; }
  project::UserDialogs& Dialogs() override { return *dialogs_; }
  void ShowTable(tables::TGridTable& table, bool modal = false) override;
  void CloseTable(tables::TGridTable& table) override;
  void ProjectChanged() override;
  QString EditorPath() const override { return editor_path_; }
  void SetEditorPath(const QString& path) override { editor_path_ = path; }

  // Seams for tests and for the windows of later work.
  void SetDialogs(project::UserDialogs* dialogs);  // nullptr: the message boxes
  void SetFileDialog(FileDialogFunction f) { file_dialog_ = std::move(f); }
  void SetProgramFolder(const std::filesystem::path& folder) { program_folder_ = folder; }
  const std::filesystem::path& ProgramFolder() const noexcept { return program_folder_; }
  // Reads the plot-data file into the graphs; true on success. Set by the
  // window to read into Graphs() (after a run a file it cannot read is
  // reported once, on opening it is not); unset: no results are available.
  std::function<bool(const QString& plot_file)> plot_data_reader;
  // Number of lines of data in graph `item` (the graph action's name, e.g.
  // "CompDef"); more than one enables the graph. Set by the window from
  // Graphs(); unset: every graph counts as having data once results are
  // available.
  std::function<int(const QString& item)> graph_line_count;
  // The eight result graphs, filled from the plot-data file.
  graphs::GraphSet& Graphs() noexcept { return graphs_; }
  // The window of a graph (null when not open).
  QWidget* GraphWindow(graphs::GraphKind kind) const;
  // Creates the window of a table (owned by the caller's parent afterwards).
  using TableWindowFactory = std::function<QWidget*(tables::TGridTable&, WindowHost&)>;
  void SetTableWindowFactory(TableWindowFactory f) { table_window_factory_ = std::move(f); }
  // Creates the dialog of class `name` ("TdlgTitle", "TDlgProp", ...).
  using DialogFactory = std::function<QWidget*(WindowHost&)>;
  void RegisterDialog(const QString& name, DialogFactory f) { dialog_factories_[name] = f; }

  // Opening and saving, as the commands do them. Opening reads the whole
  // file aside first; one that cannot be read completely is named in a
  // warning and leaves the open project as it was. True when the file
  // became the open project.
  bool OpenFileByName(const QString& path);  // after the save question
  bool OpenCommandLineFile(const QString& argument);
  // The first of the files dropped on the window (after the save question).
  bool OpenDroppedFiles(const QList<QUrl>& urls);
  bool AskToSave();  // false: the command stops
  bool ResultsAvailable() const noexcept { return results_available_; }
  const RecentFiles& Recent() const noexcept { return recent_; }

  // The child windows by what they show (null when not open).
  QMdiSubWindow* TableWindow(const tables::TGridTable& table) const;
  QMdiSubWindow* DialogWindow(const QString& name) const;
  TTextViewer* TextViewer(const QString& path) const;
  QMdiArea* MdiArea() const noexcept { return mdi_; }
  QAction* Action(const QString& name) const;  // by the item name, e.g. "FileSave"
  QMenu* Menu(const QString& name) const;      // "FileMenu", "DataMenu", ...
  QString StatusText() const;                  // the stage text of the status bar

  // Reads and writes the per-user settings.
  void ReadSettings();
  void WriteSettings() const;

 public slots:
  void FileNewClick();
  void FileOpenClick();
  bool FileSaveClick();
  bool FileSaveAsClick();
  void FileExitClick();
  void CompRunClick();
  void CompInputClick();
  void CompKernelClick();
  void CompOutputClick();
  void ViewOutputClick();
  // Later work: the side view, 3D view, graphs and export.
  void CompLayersClick();
  void View3DClick();
  void ComppyClick();
  void CompDefClick();
  void CompMomClick();
  void CompShearClick();
  void CompSoilClick();
  void DefMomShearClick();
  void CompLDClick();
  void CompCombineClick();
  void ExportExcelClick();
  void HelpContentsClick();
  void UsersManualClick();
  void TechnicalManualClick();
  void CheckForUpdatesClick();
  void HelpAboutClick();
  // Updates the result buttons of the toolbar (report, graphs).
  void UpdateResultButtons();
  // The side view and the 3-D view redrawn from the current project, the
  // 3-D view with the deflection of the plot-data file beside the data file.
  void RefreshDrawings();
  // The child windows of the drawings (null when not open).
  QMdiSubWindow* SideViewWindow() const;
  QMdiSubWindow* View3DWindow() const;
  // The export dialog, once "Export Plots To Excel" has made it.
  TExportDlg* ExportDialog() const;
  // Shows the five stage buttons, the Stage menu and the status text by
  // StageCount, the current stage's button down.
  void UpdateStageControls();
  // The long-term submenus instead of the short-term items (and back).
  void UpdateLongTermMenus();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateActions();
  void CreateMenus();
  void CreateToolBar();
  QAction* MakeAction(const QString& name, const QString& caption, const char* icon = nullptr);
  void ShowDialog(const QString& name, bool modal = false);
  void CloseAllChildren();
  bool ActiveChildCommits();
  void OnSubWindowActivated(QMdiSubWindow* window);
  void OnUnitsChanged();
  void NotAvailable(const QString& what);
  // In the text editor, or in the program's viewer with `place` (a text of
  // the file) in view.
  void OpenTextFile(const QString& path, const QString& place = QString());
  void OpenDocument(const QString& file_name, const QString& tip);
  bool SaveTo(const QString& path, bool save_as);
  bool ReadFile(const QString& path, int file_version);
  void UpdateCaption();
  void AddRecent(const QString& path);
  void SetOption(bool project::TProgramData::*flag, bool on, tables::TGridTable* table);
  void SetUnits(int system);
  void SetEarthPressureOption(int option);
  void SwitchToStage(int stage);
  bool GraphEnabled(const QString& item) const;
  void ShowGraph(graphs::GraphKind kind);
  bool GraphsAvailable() const;
  QString DataFilePath(const char* extension) const;
  // Menu updates on aboutToShow.
  void UpdateFileMenu();
  void UpdateDataMenu();
  void UpdateOptionsMenu();
  void UpdateEarthPressureMenu();
  void UpdateStageMenu();
  void UpdateComputationMenu();
  void UpdateGraphicsMenu();
  void UpdateWindowMenu();

  std::unique_ptr<project::ProjectTables> tables_;
  // The document owns the project; project_ is its data.
  std::unique_ptr<project::ProjectDocument> document_;
  project::TProgramData* project_;
  // Every change of the document marks the project modified.
  struct ModifiedMark : project::DocumentObserver {
    TMainForm* form = nullptr;
    void DocumentChanged(const project::DocumentChange& /*change*/) override {
      form->ProjectChanged();
    }
  } modified_mark_;
  MessageBoxDialogs message_boxes_;
  project::UserDialogs* dialogs_;
  project::TRunDriver run_driver_;
  FileDialogFunction file_dialog_;
  std::filesystem::path program_folder_;
  TableWindowFactory table_window_factory_;
  std::map<QString, DialogFactory> dialog_factories_;
  std::map<const tables::TGridTable*, QPointer<QMdiSubWindow>> table_windows_;
  std::map<QString, QPointer<QMdiSubWindow>> dialog_windows_;
  std::map<QString, QPointer<QWidget>> popup_dialogs_;  // not-modal QDialogs
  QPointer<QMdiSubWindow> last_active_;
  // The side view and the 3-D view: one of each at a time.
  QPointer<QMdiSubWindow> side_view_;
  QPointer<QMdiSubWindow> view_3d_;
  QPointer<TExportDlg> export_dlg_;  // made on first use, reused
  bool reactivating_ = false;
  bool results_available_ = false;
  graphs::GraphSet graphs_;
  std::unique_ptr<graphs::TGraphWindows> graph_windows_;
  // Where the plot-data reader reports a file it cannot read (set only
  // while the plot data of a run is read).
  project::UserDialogs* plot_errors_to_ = nullptr;
  QString editor_path_;
  RecentFiles recent_;

  QMdiArea* mdi_;
  QLabel* status_label_;
  QToolBar* toolbar_;
  QHash<QString, QAction*> actions_;
  QHash<QString, QMenu*> menus_;
  QList<QAction*> recent_actions_;
  QAction* recent_separator_ = nullptr;
  QList<QAction*> window_actions_;
  QList<QAction*> stage_buttons_;
  QActionGroup* units_group_;
  QActionGroup* earth_pressure_group_;
  QActionGroup* stage_button_group_;
};

}  // namespace korvex::ui
