// The frame of the main window: construction, the project it holds, the
// settings, and what it does for its children (WindowHost).
#include "korvex/windows/main_form.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <algorithm>

#include "korvex/graphs/plot_form.h"
#include "korvex/windows/concentrated_loads_dialog.h"
#include "korvex/windows/help_window.h"
#include "korvex/windows/options_dialog.h"
#include "korvex/windows/run_controller.h"
#include "korvex/windows/springs_dialog.h"
#include "korvex/windows/staged_construction_dialog.h"
#include "korvex/windows/surcharge_dialog.h"
#include "korvex/windows/table_chart_form.h"
#include "korvex/windows/tieback_dialog.h"
#include "korvex/windows/title_dialog.h"
#include "korvex/windows/undo_stack_history.h"
#include "korvex/windows/wall_configuration_dialog.h"
#include "korvex/windows/wall_properties_dialog.h"

// The icons live in the library's resources; a static library needs them
// registered explicitly.
static void InitUiResources() {
  Q_INIT_RESOURCE(korvex_ui);
}

namespace korvex::ui {
using project::TProgramData;

QString DataFileDisplayName(const QString& path) {
  const QFileInfo info(path);
  QString name = info.fileName();
  if (info.suffix().compare("kvd", Qt::CaseInsensitive) == 0 && !info.completeBaseName().isEmpty())
    name = info.completeBaseName();
  // As it is on disk: on a file system that tells case apart, "Wall.kv5d"
  // is another file than "wall.kv5d".
  return name;
}

// The window's own results: the plot-data file read into its graphs.
class TMainForm::OwnResults final : public ResultReader {
 public:
  explicit OwnResults(TMainForm& form) : form_(form) {}
  bool ReadPlotFile(const QString& plot) override {
    return form_.graphs_.ReadPlotFile(plot.toStdString(), form_.Project(), nullptr);
  }
  bool FillFromAnalysis(std::shared_ptr<const engine::Analysis> analysis,
                        const QString& plot) override {
    return form_.graphs_.FillFromAnalysis(std::move(analysis), form_.Project(), plot.toStdString());
  }
  int GraphLineCount(const QString& item) const override {
    for (const graphs::GraphKind kind : graphs::kAllGraphs)
      if (item == QLatin1String(graphs::CommandOf(kind).item))
        return form_.graphs_.HasData(kind)
                   ? std::max(2, form_.graphs_.Graph(kind).GetPointCount(graphs::LineGroup::kMain))
                   : 0;
    return 0;
  }

 private:
  TMainForm& form_;
};

TMainForm::TMainForm(std::unique_ptr<project::ProjectTables> tables, QWidget* parent)
    : QMainWindow(parent),
      tables_(std::move(tables)),
      document_(std::make_unique<project::ProjectDocument>(*tables_)),
      history_(std::make_unique<UndoStackHistory>(*document_)),
      message_boxes_(this),
      dialogs_(&message_boxes_),
      file_dialog_(RunFileDialog),
      program_folder_(QCoreApplication::applicationDirPath().toStdString()),
      commands_(*this) {
  InitUiResources();
  // No application display name: on Linux the platform would append it to
  // every window title ("... - X.kv5d — KORVEX 2015"); the caption carries
  // the program's name itself.
  setObjectName("MainForm");
  setAcceptDrops(true);
  setWindowIcon(QIcon(":/korvex/icons/korvex.svg"));

  mdi_ = new QMdiArea(this);
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdi_);
  children_ = new ChildWindows(*mdi_, *this, *this);
  connect(children_, &ChildWindows::Unavailable, this, [this](const QString& what) {
    statusBar()->showMessage(tr("The %1 window is not available yet in this version.").arg(what),
                             8000);
  });
  // Closing a dialog may change what the toolbar shows (the stage count).
  connect(children_, &ChildWindows::DialogClosed, this, &TMainForm::UpdateCommands);

  status_label_ = new QLabel(this);
  statusBar()->addWidget(status_label_);

  CreateCommands();
  CreateMenus();
  CreateToolBar();
  // The report, monitor and plot files come and go outside the project (a
  // run, another program): the commands that need them follow at once, in
  // the toolbar as in the menus.
  data_folder_watcher_ = new QFileSystemWatcher(this);
  connect(data_folder_watcher_, &QFileSystemWatcher::directoryChanged, this,
          &TMainForm::UpdateCommands);
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
    if (s == Qt::ApplicationActive) UpdateCommands();
  });

  // The result graphs: read from the plot-data file, shown in the MDI area.
  graph_windows_ = std::make_unique<graphs::TGraphWindows>(
      graphs_, *mdi_, [this]() -> project::UserDialogs& { return *dialogs_; });
  // The graphs' units are a view setting: kept when chosen.
  graph_windows_->UnitsChanged = [this](graphs::GraphUnits) { WriteSettings(); };
  own_results_ = std::make_unique<OwnResults>(*this);
  results_ = own_results_.get();

  // Curve tables get the window with the chart of their curve.
  SetTableWindowFactory([](tables::TGridTable& table, WindowHost& host) -> QWidget* {
    return CreateTableWindow(table, host);
  });
  RegisterDialog("TdlgTitle", [](WindowHost& h) { return new TDlgTitle(h); });
  RegisterDialog("TDlgProp", [](WindowHost& h) { return new TDlgWallProperties(h); });
  RegisterDialog("TdlgCSD", [](WindowHost& h) { return new TDlgWallConfiguration(h); });
  // The surcharge dialog keeps its inherited class name "TDlgRebar".
  RegisterDialog("TDlgRebar", [](WindowHost& h) { return new TDlgSurcharge(h); });
  RegisterDialog("TDlgConLoads", [](WindowHost& h) { return new TDlgConcentratedLoads(h); });
  RegisterDialog("TDlgTieback", [](WindowHost& h) { return new TDlgTieback(h); });
  RegisterDialog("TDlgSpring", [](WindowHost& h) { return new TDlgSprings(h); });
  RegisterDialog("TDlgOptions", [](WindowHost& h) { return new TDlgOptions(h); });
  RegisterDialog("TDlgStaged", [](WindowHost& h) { return new TDlgStagedConstruction(h); });

  // Undo and redo over Qt's undo stack: the Edit menu, the history window
  // and the document share it.
  document_->SetHistory(history_.get());
  document_->AddObserver(this);
  ReadSettings();
  document_->New();
  UpdateCaption();
  UpdateCommands();
  HistoryChanged();
  // The frame never becomes too small to show an input dialog whole (its
  // fields beside their labels), unless the screen is smaller still.
  QSize least = children_->LargestDialogSize();
  const QSize screen_room =
      screen() ? screen()->availableGeometry().size() * 0.9 - QSize(0, 160) : QSize(1024, 600);
  const int frame = 2 * mdi_->frameWidth();
  mdi_->setMinimumSize((least + QSize(frame, frame)).boundedTo(screen_room));
  // A roomy first size, but never larger than the screen's free area (a
  // high scale factor makes 1100 x 760 bigger than a 1080p screen).
  QSize first(1100, 760);
  if (const QScreen* shown_on = screen())
    first = first.boundedTo(shown_on->availableGeometry().size() * 0.95);
  resize(first.expandedTo(minimumSizeHint()));
}

TMainForm::~TMainForm() {
  // A run still going is abandoned; its worker is waited for.
  delete run_;
  run_ = nullptr;
  // The children reach the project and its tables, which go before the
  // QObject children would.
  delete children_;
  document_->RemoveObserver(this);
  document_->SetHistory(nullptr);
}

void TMainForm::SetDialogs(project::UserDialogs* dialogs) {
  dialogs_ = dialogs ? dialogs : &message_boxes_;
  if (help_window_) help_window_->SetDialogs(dialogs_ == &message_boxes_ ? nullptr : dialogs_);
}

void TMainForm::SetResultReader(ResultReader* reader) {
  results_ = reader ? reader : own_results_.get();
}

void TMainForm::SetTableWindowFactory(TableWindowFactory f) {
  children_->SetTableWindowFactory(std::move(f));
}

void TMainForm::RegisterDialog(const QString& name, DialogFactory f) {
  children_->RegisterDialog(name, std::move(f));
}

QAction* TMainForm::Action(const QString& name) const {
  return commands_.Action(name);
}

QMenu* TMainForm::Menu(const QString& name) const {
  return menus_.value(name);
}

QString TMainForm::StatusText() const {
  return status_label_->text();
}

// ---------------------------------------------------------------------------
// WindowHost

void TMainForm::ShowTable(tables::TGridTable& table, bool modal) {
  children_->ShowTable(table, modal);
}

void TMainForm::CloseTable(tables::TGridTable& table) {
  children_->CloseTable(table);
}

bool TMainForm::IsModified() const {
  return document_->IsModified();
}

// ---------------------------------------------------------------------------
// Following the document

void TMainForm::DocumentChanged(const project::DocumentChange& change) {
  using What = project::DocumentChange::What;
  // The windows follow the document themselves; the frame shows what it
  // enables and the drawings.
  if (change.what != What::kCells && change.what != What::kRows) CloseTablesOfOptionsOff();
  UpdateCaption();
  UpdateCommands();
  DrawingsFollowProject();
}

void TMainForm::CloseTablesOfOptionsOff() {
  for (const project::ProjectOption& option : project::ProjectOptions())
    if (option.table && !(Data().*(option.flag)))
      if (TableWindow((tables_.get()->*(option.table))()))
        CloseTable((tables_.get()->*(option.table))());
}

QMdiSubWindow* TMainForm::TableWindow(const tables::TGridTable& table) const {
  return children_->TableWindow(table);
}

QMdiSubWindow* TMainForm::DialogWindow(const QString& name) const {
  return children_->DialogWindow(name);
}

TTextViewer* TMainForm::TextViewer(const QString& path) const {
  return children_->TextViewer(path);
}

bool TMainForm::ActiveChildCommits() {
  return children_->ActiveChildCommits();
}

// ---------------------------------------------------------------------------
// Settings

void TMainForm::ReadSettings() {
  QSettings s(kSettingsOrganization, kSettingsApplication);
  s.beginGroup(kSettingsGroup);
  QStringList files;
  for (int i = 1; i <= kMaxRecentFiles; ++i)
    files << s.value(QStringLiteral("File%1").arg(i)).toString();
  if (s.status() != QSettings::NoError) {
    editor_path_.clear();
    recent_.Set({});
    return;
  }
  editor_path_ = s.value("Word Processor").toString();
  recent_.Set(files);
  graphs_.SetUnits(graphs::GraphUnitsFromKey(s.value("Graph Units").toString().toStdString()));
  Action("CheckforUpdates1")->setEnabled(!s.value("UpdateAddress").toString().isEmpty());
}

void TMainForm::WriteSettings() const {
  QSettings s(kSettingsOrganization, kSettingsApplication);
  s.beginGroup(kSettingsGroup);
  s.setValue("Word Processor", editor_path_);
  s.setValue("Graph Units", QString::fromStdString(graphs::GraphUnitsKey(graphs_.Units())));
  for (int i = 0; i < kMaxRecentFiles; ++i) {
    const QString key = QStringLiteral("File%1").arg(i + 1);
    if (i < recent_.Count())
      s.setValue(key, recent_.Paths().at(i));
    else
      s.remove(key);
  }
}

void TMainForm::AddRecent(const QString& path) {
  if (recent_.Add(path)) WriteSettings();
}

}  // namespace korvex::ui
