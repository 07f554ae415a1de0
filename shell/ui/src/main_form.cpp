/*
 * Builds and runs the program's main window. The constructor first makes the actions from tables,
 * then builds the menus and toolbar, which look the actions up by name. It then registers the
 * dialog factories and resets the project. Each menu re-checks its items from the project flags
 * when it opens, after the active child has committed its input. Data commands open table windows,
 * MDI dialogs or popups; these are tracked in maps and reloaded when the units or the stage
 * change. File commands read a whole file before replacing anything, and the run command saves,
 * runs the analysis through hooks, then refreshes the result commands, graphs and drawings.
 */
#include "korvex/ui/main_form.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "korvex/drawings/drawings.h"
#include "korvex/graphs/plot_form.h"
#include "korvex/project/data_file_names.h"
#include "korvex/project/names_file_writer.h"
#include "korvex/project/project_files.h"
#include "korvex/project/project_stages.h"
#include "korvex/project/run_folder.h"
#include "korvex/tables/table_column.h"
#include "korvex/ui/about_box.h"
#include "korvex/ui/child_dialog.h"
#include "korvex/ui/dlg_con_loads.h"
#include "korvex/ui/dlg_csd.h"
#include "korvex/ui/dlg_options.h"
#include "korvex/ui/dlg_prop.h"
#include "korvex/ui/dlg_rebar.h"
#include "korvex/ui/dlg_spring.h"
#include "korvex/ui/dlg_staged.h"
#include "korvex/ui/dlg_tieback.h"
#include "korvex/ui/dlg_title.h"
#include "korvex/ui/export_dlg.h"
#include "korvex/ui/table_chart_form.h"
#include "korvex/ui/table_form.h"
#include "korvex/ui/text_viewer.h"

// The icons live in the library's resources; a static library needs them
// registered explicitly.
static void InitUiResources() {
  // Q_INIT_RESOURCE cannot be used inside a namespace, so the call lives in this global function.
  Q_INIT_RESOURCE(korvex_ui);
}

namespace korvex::ui {
namespace fs = std::filesystem;
using project::TProgramData;

namespace {

// Conversions between QString and std::string, which Qt treats as UTF-8.
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}
std::string S(const QString& s) {
  return s.toStdString();
}

// The busy cursor for the length of a command; message boxes and the file
// dialog shown meanwhile get the normal cursor back while they are open.
class BusyCursor {
 public:
  // Each instance holds at most one entry on the override-cursor stack. active_ records whether it
  // holds one, so Pause and Resume may be repeated and the destructor removes only what is still
  // held.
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
  // The class holds references to both, so it must not outlive the dialogs it wraps or the cursor;
  // CompRunClick keeps all three in one scope.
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

// The window of a table that is edited modally (the curve sets): closing
// the dialog closes the table form first, which commits its cell; a refused
// entry keeps the dialog open.
class ModalTableDialog final : public QDialog {
 public:
  // Delete-on-close is turned off so reject can close the form without freeing it; the form dies
  // with the stack-held dialog.
  ModalTableDialog(QWidget* form, QWidget* parent) : QDialog(parent), form_(form) {
    setWindowTitle(form->windowTitle());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    form->setParent(this);
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    layout->addWidget(form);
    connect(form, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
    resize(form->sizeHint().expandedTo(QSize(640, 420)));
  }
  void reject() override {
    if (form_ && form_->isVisible() && !form_->close()) return;
    QDialog::reject();
  }

 private:
  QPointer<QWidget> form_;
};

// Save mode adds the kv5d suffix to a name typed without one; open mode accepts only existing
// files. The initial path sets the folder, and only a save preselects its file name. filter_index
// is one-based: the second entry of kOpenFilters gives 2, and an unknown filter (indexOf gives -1)
// is raised to 1. A cancelled dialog returns an empty path.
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

// The order is the file-version order that FileOpenClick relies on. Filters 1 to 4 are passed as
// the version, and All Files, the fifth, falls back to the extension.
const QStringList kOpenFilters = {"Korvex 2015 (*.kv5d)", "Korvex 2013 (*.kv4d)",
                                  "Korvex 3.0 (*.kvd)", "Korvex 2.0 (*.kvd)", "All Files (*)"};
const QStringList kSaveFilters = {"Korvex 2015 (*.kv5d)", "All Files (*)"};

// The build date as the update check sends it: mm/dd/yy.
QString BuildDate() {
  // __DATE__ pads a one-digit day with a space; simplified collapses it so the d pattern parses. A
  // date that fails to parse gives an empty string.
  const QDate d = QLocale::c().toDate(QString(__DATE__).simplified(), "MMM d yyyy");
  return d.isValid() ? d.toString("MM/dd/yy") : QString();
}

// A null hint keeps the command off the toolbar, and a null icon leaves it without one.
struct GraphItem {
  const char* name;
  const char* caption;
  const char* hint;
  const char* icon;
  void (TMainForm::*slot)();
};

// The menu and the toolbar follow this order. The last entry has neither hint nor icon, so it
// appears only in the Graphics menu.
const GraphItem kGraphItems[] = {
    {"Comppy", "p-&y Curves", "View p-y Curves", "py_curves", &TMainForm::ComppyClick},
    {"CompDef", "&Deflection vs Depth", "Deflection Diagram", "deflection",
     &TMainForm::CompDefClick},
    {"CompMom", "&Moment vs Depth", "Moment Diagram", "moment", &TMainForm::CompMomClick},
    {"CompShear", "&Shear vs Depth", "Shear Diagram", "shear", &TMainForm::CompShearClick},
    {"CompSoil", "Net &Reaction vs Depth", "Net Reaction Diagram", "reaction",
     &TMainForm::CompSoilClick},
    {"DefMomShear", "&Deflection, Moment and Shear", "DMV Diagrams", "dmv",
     &TMainForm::DefMomShearClick},
    {"CompLD", "Earth &Pressure Distribution", "Pressure Diagram", "pressure",
     &TMainForm::CompLDClick},
    {"CompCombine", "Earth Pressure Combined", nullptr, nullptr, &TMainForm::CompCombineClick},
};

}  // namespace

// Example: wall.kvd gives Wall, while wall.kv5d gives Wall.kv5d. A name that is only .kvd has an
// empty base name and so keeps its full file name.
QString DataFileDisplayName(const QString& path) {
  const QFileInfo info(path);
  QString name = info.fileName();
  if (info.suffix().compare("kvd", Qt::CaseInsensitive) == 0 && !info.completeBaseName().isEmpty())
    name = info.completeBaseName();
  if (!name.isEmpty()) name[0] = name[0].toUpper();
  return name;
}

// ---------------------------------------------------------------------------
// Construction

TMainForm::TMainForm(std::unique_ptr<project::ProjectTables> tables, QWidget* parent)
    : QMainWindow(parent),
      tables_(std::move(tables)),
      project_(std::make_unique<TProgramData>(*tables_)),
      message_boxes_(this),
      dialogs_(&message_boxes_),
      file_dialog_(RunFileDialog),
      program_folder_(S(QCoreApplication::applicationDirPath())) {
  // The resources are registered before the window icon is loaded from them.
  InitUiResources();
  QGuiApplication::setApplicationDisplayName(kApplicationTitle);
  setObjectName("MainForm");
  setAcceptDrops(true);
  setWindowIcon(QIcon(":/korvex/icons/korvex.svg"));

  mdi_ = new QMdiArea(this);
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdi_);
  // Every activation change runs OnSubWindowActivated, which commits the window being left.
  connect(mdi_, &QMdiArea::subWindowActivated, this, &TMainForm::OnSubWindowActivated);

  status_label_ = new QLabel(this);
  statusBar()->addWidget(status_label_);

  // Actions come first: the menus and toolbar fetch them by name, and the action groups and lists
  // they use are filled here.
  CreateActions();
  CreateMenus();
  CreateToolBar();

  // The result graphs: read from the plot-data file, shown in the MDI area.
  graph_windows_ = std::make_unique<graphs::TGraphWindows>(
      graphs_, *mdi_, [this]() -> project::UserDialogs& { return *dialogs_; });
  // Read errors go to plot_errors_to_, which is set only while a run's plot hook reads the file.
  plot_data_reader = [this](const QString& plot) {
    return graphs_.ReadPlotFile(S(plot), *project_, plot_errors_to_);
  };
  // An item that names a graph with data gives at least 2, so the > 1 test in GraphEnabled passes
  // for any graph that has data. Unknown items and graphs without data give 0.
  graph_line_count = [this](const QString& item) {
    for (const graphs::GraphKind kind : graphs::kAllGraphs)
      if (item == QLatin1String(graphs::CommandOf(kind).item))
        return graphs_.HasData(kind)
                   ? std::max(2, graphs_.Graph(kind).GetPointCount(graphs::LineGroup::kMain))
                   : 0;
    return 0;
  };

  // Curve tables get the window with the chart of their curve.
  table_window_factory_ = [](tables::TGridTable& table, WindowHost& host) -> QWidget* {
    return CreateTableWindow(table, host);
  };
  // These names are the keys that ShowDialog looks up; the Data actions and the toolbar use the
  // same strings.
  RegisterDialog("TdlgTitle", [](WindowHost& h) { return new TdlgTitle(h); });
  RegisterDialog("TDlgProp", [](WindowHost& h) { return new TDlgProp(h); });
  RegisterDialog("TdlgCSD", [](WindowHost& h) { return new TdlgCSD(h); });
  RegisterDialog("TDlgRebar", [](WindowHost& h) { return new TDlgRebar(h); });
  RegisterDialog("TDlgConLoads", [](WindowHost& h) { return new TDlgConLoads(h); });
  RegisterDialog("TDlgTieback", [](WindowHost& h) { return new TDlgTieback(h); });
  RegisterDialog("TDlgSpring", [](WindowHost& h) { return new TDlgSpring(h); });
  RegisterDialog("TDlgOptions", [](WindowHost& h) { return new TDlgOptions(h); });
  // Only this factory captures the frame, because a change in the stage count must refresh the
  // stage controls, the long-term menus and every open dialog.
  RegisterDialog("TDlgStaged", [this](WindowHost& h) {
    auto* dialog = new TDlgStaged(h);
    connect(dialog, &TDlgStaged::StageCountChanged, this, [this] {
      UpdateStageControls();
      UpdateLongTermMenus();
      OnUnitsChanged();  // the dialogs show the stage now current
    });
    return dialog;
  });

  // Settings are read first for the recent files and the editor, then a new project is made, then
  // the caption and the controls that depend on it are updated.
  ReadSettings();
  project_->NewProject();
  UpdateCaption();
  UpdateLongTermMenus();
  UpdateStageControls();
  UpdateResultButtons();
  resize(1100, 760);
}

TMainForm::~TMainForm() {
  // The children may reach the project and its tables, which go before the
  // QObject children would.
  for (auto& [name, popup] : popup_dialogs_) delete popup.data();
  // No window left reaches back into the frame while it goes.
  for (QMdiSubWindow* w : mdi_->findChildren<QMdiSubWindow*>()) w->disconnect(this);
  for (QMdiSubWindow* w : mdi_->subWindowList()) delete w;
}

// A null pointer restores the built-in message boxes.
void TMainForm::SetDialogs(project::UserDialogs* dialogs) {
  dialogs_ = dialogs ? dialogs : &message_boxes_;
}

QAction* TMainForm::MakeAction(const QString& name, const QString& caption, const char* icon) {
  auto* a = new QAction(caption, this);
  a->setObjectName(name);
  // icon names a resource file; for example, title gives :/korvex/icons/title.svg.
  if (icon) a->setIcon(QIcon(QStringLiteral(":/korvex/icons/%1.svg").arg(icon)));
  actions_.insert(name, a);
  return a;
}

QAction* TMainForm::Action(const QString& name) const {
  return actions_.value(name);
}

QMenu* TMainForm::Menu(const QString& name) const {
  return menus_.value(name);
}

void TMainForm::CreateActions() {
  QStyle* st = style();
  // Connects an action to a member function through its pointer; the pointer is copied into the
  // lambda.
  auto connect_slot = [this](QAction* a, auto slot) {
    connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
  };
  // File
  QAction* a = MakeAction("FileNew", tr("&New"));
  a->setIcon(st->standardIcon(QStyle::SP_FileIcon));
  a->setShortcuts(QKeySequence::New);
  a->setToolTip(tr("New Data File"));
  a->setStatusTip(tr("Start a new project"));
  connect_slot(a, &TMainForm::FileNewClick);
  a = MakeAction("FileOpen", tr("&Open..."));
  a->setIcon(st->standardIcon(QStyle::SP_DialogOpenButton));
  a->setShortcuts(QKeySequence::Open);
  a->setToolTip(tr("Open Data File"));
  a->setStatusTip(tr("Open a data file"));
  connect_slot(a, &TMainForm::FileOpenClick);
  a = MakeAction("FileSave", tr("&Save"));
  a->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
  a->setShortcuts(QKeySequence::Save);
  a->setToolTip(tr("Save Data File"));
  a->setStatusTip(tr("Save the data file"));
  connect(a, &QAction::triggered, this, [this] { FileSaveClick(); });
  a = MakeAction("FileSaveAs", tr("Save &As..."));
  a->setShortcuts(QKeySequence::SaveAs);
  // Where the platform has no standard Save As keys, the shortcut falls back to Ctrl+Shift+S.
  if (a->shortcuts().isEmpty()) a->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  a->setStatusTip(tr("Save the data file under another name"));
  connect(a, &QAction::triggered, this, [this] { FileSaveAsClick(); });
  for (int i = 0; i < kMaxRecentFiles; ++i) {
    a = MakeAction(QStringLiteral("FileRecent%1").arg(i + 1), QString());
    a->setVisible(false);
    // The index is checked again when the action is triggered, since the list may have shrunk
    // after the action was set up.
    connect(a, &QAction::triggered, this, [this, i] {
      if (i < recent_.Count()) OpenFileByName(recent_.Paths().at(i));
    });
    recent_actions_.append(a);
  }
  a = MakeAction("FileExit", tr("E&xit"));
  a->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Q)});
  a->setStatusTip(tr("Close the program"));
  a->setMenuRole(QAction::QuitRole);
  connect_slot(a, &TMainForm::FileExitClick);

  // Data
  struct DataItem {
    const char* name;
    const char* caption;
    const char* icon;
    const char* dialog;  // or a table below
    tables::TGridTable* table;
    bool modal;
    const char* hint;
  };
  // Each Data item opens either a named dialog or a table. modal is set for the curve sets, which
  // open in a ModalTableDialog. The table pointers are taken once here and stay valid while
  // tables_ owns the tables.
  project::ProjectTables& t = *tables_;
  // DataAxLoads and DataSoilShort open the same table, and so do the distributed-pressure item and
  // DataLoadShort. The first of each pair is the one shown while the long-term submenus are
  // hidden.
  const DataItem data_items[] = {
      {"DataTitle", "&Title", "title", "TdlgTitle", nullptr, false, "Title"},
      {"DataProp", "Wall &Properties", "wall_properties", "TDlgProp", nullptr, false,
       "Wall Properties"},
      {"DataCSD", "&Wall Configuration", "wall_configuration", "TdlgCSD", nullptr, false,
       "Wall Configuration"},
      {"DataAxLoads", "&Soil Layer Data", nullptr, nullptr, &t.NewSoil(), false, nullptr},
      {"DataSoilShort", "Short-Term", nullptr, nullptr, &t.NewSoil(), false, nullptr},
      {"DataSoilLong", "Long-Term", nullptr, nullptr, &t.LongSoil(), false, nullptr},
      {"DistributedActiveEarthPressureMenu", "&Distributed Active Earth Pressure", nullptr, nullptr,
       &t.DistLoad(), false, nullptr},
      {"DataLoadShort", "Short-Term", nullptr, nullptr, &t.DistLoad(), false, nullptr},
      {"DataLoadLong", "Long-Term", nullptr, nullptr, &t.LongDist(), false, nullptr},
      {"DataRebar", "&Additional Surcharge Loads", nullptr, "TDlgRebar", nullptr, false, nullptr},
      {"DataBoundCond", "&Concentrated Loads on the Wall", nullptr, "TDlgConLoads", nullptr, false,
       nullptr},
      {"TiebackGroundAnchorData1", "Tieback (Ground Anchor) Data", nullptr, "TDlgTieback", nullptr,
       false, nullptr},
      {"DataSoilLayer", "&Boundary Condition on Deflection or Slope", nullptr, nullptr,
       &t.Soillayer(), false, nullptr},
      {"DataPYMod", "Modification &Factors for p-y Curves", nullptr, nullptr, &t.PYMod(), false,
       nullptr},
      {"DataPYCurves", "Sets of &External p-y Curves", nullptr, nullptr, &t.PYCurves2(), true,
       nullptr},
      {"DataSoilSpring", "&Lateral Springs and Rotational Restraints", nullptr, "TDlgSpring",
       nullptr, false, nullptr},
      {"DataEICurves", "Sets of Nonlinear Moment vs EI Curves", nullptr, nullptr, &t.MEICurves2(),
       true, nullptr},
  };
  for (const DataItem& d : data_items) {
    a = MakeAction(d.name, tr(d.caption), d.icon);
    if (d.hint) a->setToolTip(tr(d.hint));
    // The name and the table are copied out of the array, which ends with this function, before
    // the lambdas capture them.
    if (d.dialog) {
      const QString dialog = d.dialog;
      connect(a, &QAction::triggered, this, [this, dialog] { ShowDialog(dialog); });
    } else {
      tables::TGridTable* table = d.table;
      const bool modal = d.modal;
      connect(a, &QAction::triggered, this, [this, table, modal] { ShowTable(*table, modal); });
    }
  }

  // Options: units and earth pressure as radio groups.
  units_group_ = new QActionGroup(this);
  const char* unit_items[][2] = {{"OptionsEnglish", "&English Units (lbs, in)"},
                                 {"OptionsSI", "&SI Units (kN, m)"},
                                 {"OptionsOtherUnits", "&Other Units (F, L)"}};
  // Menu position i selects unit system i+1, so the English item is system 1.
  for (int i = 0; i < 3; ++i) {
    a = MakeAction(unit_items[i][0], tr(unit_items[i][1]));
    a->setCheckable(true);
    units_group_->addAction(a);
    connect(a, &QAction::triggered, this, [this, i] { SetUnits(i + 1); });
  }
  earth_pressure_group_ = new QActionGroup(this);
  const char* pressure_items[][2] = {
      {"OptionsPressureUser", "Earth-Pressure Specified by User"},
      {"OptionsPressureTriangular", "Generate Triangular-Distribution Earth-Pressure"},
      {"OptionsPressureTrapezoidal",
       "Generate Trapezoidal-Distribution Pressure (Anchored Walls)"}};
  // Likewise, the earth-pressure items set options 1 to 3; option 1 is the user-specified
  // pressure.
  for (int i = 0; i < 3; ++i) {
    a = MakeAction(pressure_items[i][0], tr(pressure_items[i][1]));
    a->setCheckable(true);
    earth_pressure_group_->addAction(a);
    connect(a, &QAction::triggered, this, [this, i] { SetEarthPressureOption(i + 1); });
  }
  // A check item of the Options menu: the project flag it sets, and the table whose windows close
  // when the flag goes off (nothing closes for a null table).
  struct Toggle {
    const char* name;
    const char* caption;
    bool TProgramData::*flag;
    tables::TGridTable* table;
  };
  const Toggle toggles[] = {
      {"OptionsKPYOP", "Generate &p-y Curves", &TProgramData::GeneratePYCurves, nullptr},
      {"OptionsConcentrate", "Apply &Concentrated Loads", &TProgramData::ApplyConcentratedLoads,
       &t.BoundCond()},
      {"ApplyTiebackGroundAnchor1", "Apply Tieback (Ground  Anchor)", &TProgramData::ApplyTiebacks,
       nullptr},
      {"OptionsTipRes", "Apply &Restraints on Deflection or Slope", &TProgramData::ApplyRestraints,
       &t.Soillayer()},
      {"OptionsPYCurves", "Apply User Specified p-y Curves (&External)",
       &TProgramData::ApplyExternalPYCurves, &t.PYCurves2()},
      {"OptionsLateralSpring", "Apply &Lateral Springs and Rotation Restraints",
       &TProgramData::ApplyLateralSprings, &t.SoilStrength()},
      {"OptionsPYMod", "Apply External p-y &Modification Factors ",
       &TProgramData::ApplyPYModification, &t.PYMod()},
      {"OptionsSurcharge", "Apply Additional Surcharge Loads",
       &TProgramData::ApplyAdditionalSurcharge, &t.SurchargeTable()},
      {"OptionsEICurves", "Apply Nonlinear Moment vs EI Curves", &TProgramData::ApplyMEICurves,
       &t.MEICurves2()},
  };
  for (const Toggle& g : toggles) {
    a = MakeAction(g.name, tr(g.caption));
    a->setCheckable(true);
    const auto flag = g.flag;
    tables::TGridTable* table = g.table;
    connect(a, &QAction::triggered, this,
            [this, flag, table](bool on) { SetOption(flag, on, table); });
  }
  a = MakeAction("OptionsLong", tr("Conduct Short-Term and Long-Term &Analyses"));
  a->setCheckable(true);
  // Ignored while a staged analysis is set up. Turning it on sets NextCaseCode to 9, and turning
  // it off sets it to 0.
  connect(a, &QAction::triggered, this, [this](bool on) {
    if (project_->StageCount > 1) return;
    project_->LongTermAnalysis = on;
    project_->NextCaseCode = on ? 9 : 0;
    ProjectChanged();
    UpdateLongTermMenus();
  });
  a = MakeAction("OptionsStaged", tr("Conduct &Staged-Construction Analysis..."));
  a->setCheckable(true);
  // The dialog runs modally, so ShowDialog first closes any popup of it that is already open.
  connect(a, &QAction::triggered, this, [this] {
    UpdateOptionsMenu();  // the check mark follows StageCount, not the click
    ShowDialog("TDlgStaged", true);
  });
  a = MakeAction("OptionofTexeEditor1", tr("&Option of Text Editor..."));
  connect(a, &QAction::triggered, this, [this] { ShowDialog("TDlgOptions"); });

  // Stage
  for (int k = 1; k <= project::kMaxStages; ++k) {
    a = MakeAction(QStringLiteral("Stage%1").arg(k), tr("Stage &%1").arg(k));
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, k] { SwitchToStage(k); });
  }
  a = MakeAction("SaveCurrentStage", tr("Update &Current Stage"));
  // Saving the stage leaves the project's modified flag as it was before, whatever SaveStage does
  // to it; a failed save is shown as a warning.
  connect(a, &QAction::triggered, this, [this] {
    if (!ActiveChildCommits()) return;
    const bool modified = project_->IsModified();
    try {
      project::SaveStage(*project_);
    } catch (const std::exception& e) {
      dialogs_->Warning(e.what());
    }
    project_->SetModified(modified);
  });
  a = MakeAction("CopyPreviousStage", tr("Copy &Previous Stage"));
  connect(a, &QAction::triggered, this, [this] {
    if (!ActiveChildCommits()) return;
    try {
      // Copying may ask the user questions through dialogs_. The open dialogs reload afterwards
      // even if the copy failed.
      project::CopyStageFromPrevious(*project_, *dialogs_);
    } catch (const std::exception& e) {
      dialogs_->Warning(e.what());
    }
    OnUnitsChanged();  // the dialogs show the copied stage
  });

  // Computation
  a = MakeAction("CompRun", tr("&Run Analysis"));
  a->setIcon(st->standardIcon(QStyle::SP_MediaPlay));
  a->setToolTip(tr("Run Analysis"));
  a->setStatusTip(tr("Save the project and run the analysis"));
  connect_slot(a, &TMainForm::CompRunClick);
  a = MakeAction("CompInput", tr("Edit I&nput Text"));
  connect_slot(a, &TMainForm::CompInputClick);
  a = MakeAction("CompKernel", tr("Edit &Processor-Run Notes"));
  connect_slot(a, &TMainForm::CompKernelClick);
  a = MakeAction("CompOutput", tr("Edit &Output Text"));
  connect_slot(a, &TMainForm::CompOutputClick);
  a = MakeAction("CompLayers", tr("&View Wall Geometry"), "soil_profile");
  a->setToolTip(tr("View Soil Profile"));
  connect_slot(a, &TMainForm::CompLayersClick);
  a = MakeAction("View3D", tr("3D View"), "view3d");
  a->setToolTip(tr("3D View"));
  connect_slot(a, &TMainForm::View3DClick);

  // Graphics
  for (const GraphItem& g : kGraphItems) {
    a = MakeAction(g.name, tr(g.caption), g.icon);
    if (g.hint) a->setToolTip(tr(g.hint));
    connect_slot(a, g.slot);
  }
  a = MakeAction("ExportExcel", tr("Export Plots To Excel"));
  connect_slot(a, &TMainForm::ExportExcelClick);

  // Window
  a = MakeAction("WindowCascade", tr("&Cascade"));
  connect(a, &QAction::triggered, mdi_, &QMdiArea::cascadeSubWindows);
  a = MakeAction("WindowTile", tr("&Tile"));
  connect(a, &QAction::triggered, mdi_, &QMdiArea::tileSubWindows);
  a = MakeAction("WindowArrangeIcons", tr("&Arrange Icons"));
  // Example: three minimized windows 160 wide go to x = 0, 160 and 320, each with its bottom on
  // the viewport's bottom edge.
  connect(a, &QAction::triggered, this, [this] {
    // The minimized children in a row along the bottom.
    int x = 0;
    for (QMdiSubWindow* w : mdi_->subWindowList()) {
      if (!w->isMinimized()) continue;
      w->move(x, mdi_->viewport()->height() - w->height());
      x += w->width();
    }
  });

  // Help
  a = MakeAction("HelpContents", tr("&Contents"));
  a->setShortcuts(QKeySequence::HelpContents);
  connect_slot(a, &TMainForm::HelpContentsClick);
  a = MakeAction("UserssManual1", tr("&User's Manual"));
  connect_slot(a, &TMainForm::UsersManualClick);
  a = MakeAction("Tec1", tr("&Technical Manual"));
  a->setStatusTip(tr("The technical manual is part of the user's guide"));
  connect_slot(a, &TMainForm::TechnicalManualClick);
  a = MakeAction("CheckforUpdates1", tr("Check for &Updates"));
  connect_slot(a, &TMainForm::CheckForUpdatesClick);
  a = MakeAction("HelpAbout", tr("&About..."));
  a->setMenuRole(QAction::AboutRole);
  connect_slot(a, &TMainForm::HelpAboutClick);

  // Toolbar-only buttons.
  a = MakeAction("ToolSoilLayers", tr("Soil Layers"), "soil_layers");
  a->setToolTip(tr("Soil Layers"));
  connect(a, &QAction::triggered, this, [this] { ShowTable(tables_->NewSoil()); });
  a = MakeAction("ToolStaged", tr("Stage Construction Option"), "stages");
  a->setToolTip(tr("Stage Construction Option"));
  connect(a, &QAction::triggered, this, [this] { ShowDialog("TDlgStaged", false); });
  a = MakeAction("ToolViewOutput", tr("View Output File"));
  a->setIcon(st->standardIcon(QStyle::SP_FileDialogContentsView));
  a->setToolTip(tr("View Output File"));
  connect_slot(a, &TMainForm::ViewOutputClick);
  // The toolbar stage buttons form an exclusive group; UpdateStageControls shows only the buttons
  // up to StageCount.
  stage_button_group_ = new QActionGroup(this);
  stage_button_group_->setExclusive(true);
  for (int k = 1; k <= project::kMaxStages; ++k) {
    a = MakeAction(QStringLiteral("ToolStage%1").arg(k), QString::number(k));
    a->setToolTip(tr("Stage Const. %1").arg(k));
    a->setCheckable(true);
    stage_button_group_->addAction(a);
    connect(a, &QAction::triggered, this, [this, k] { SwitchToStage(k); });
    stage_buttons_.append(a);
  }
}

void TMainForm::CreateMenus() {
  // The submenu's action gets the same object name, so it can be found and its visibility or
  // enabled state set through Menu(name)->menuAction().
  auto add_menu = [this](QMenu* parent, const QString& name, const QString& caption) {
    QMenu* m = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    menus_.insert(name, m);
    return m;
  };
  QMenu* file = add_menu(nullptr, "FileMenu", tr("&File"));
  for (const char* n : {"FileNew", "FileOpen", "FileSave", "FileSaveAs"})
    file->addAction(Action(n));
  file->addSeparator();
  file->addActions(recent_actions_);
  // Kept so UpdateFileMenu can hide it when the recent list is empty.
  recent_separator_ = file->addSeparator();
  file->addAction(Action("FileExit"));
  // Each menu refreshes its items on aboutToShow; most of these handlers first commit the active
  // child, so the flags they read are current.
  connect(file, &QMenu::aboutToShow, this, &TMainForm::UpdateFileMenu);

  QMenu* data_menu = add_menu(nullptr, "DataMenu", tr("&Data"));
  for (const char* n : {"DataTitle", "DataProp", "DataCSD", "DataAxLoads"})
    data_menu->addAction(Action(n));
  QMenu* soil = add_menu(data_menu, "SoilLayerDataMenu", tr("&Soil Layer Data"));
  soil->addAction(Action("DataSoilShort"));
  soil->addAction(Action("DataSoilLong"));
  data_menu->addAction(Action("DistributedActiveEarthPressureMenu"));
  QMenu* loading = add_menu(data_menu, "DataLoading", tr("&Distributed Active Earth Pressure"));
  loading->addAction(Action("DataLoadShort"));
  loading->addAction(Action("DataLoadLong"));
  for (const char* n : {"DataRebar", "DataBoundCond", "TiebackGroundAnchorData1", "DataSoilLayer",
                        "DataPYMod", "DataPYCurves", "DataSoilSpring", "DataEICurves"})
    data_menu->addAction(Action(n));
  connect(data_menu, &QMenu::aboutToShow, this, &TMainForm::UpdateDataMenu);

  QMenu* options = add_menu(nullptr, "OptionsMenu", tr("&Options"));
  QMenu* units = add_menu(options, "OptionsUnits", tr("&Units"));
  units->addActions(units_group_->actions());
  QMenu* pressure = add_menu(options, "OptionsKoutpt", tr("Earth-Pressure Options"));
  pressure->addActions(earth_pressure_group_->actions());
  connect(pressure, &QMenu::aboutToShow, this, &TMainForm::UpdateEarthPressureMenu);
  options->addSeparator();
  for (const char* n : {"OptionsKPYOP", "OptionsConcentrate", "ApplyTiebackGroundAnchor1",
                        "OptionsTipRes", "OptionsPYCurves", "OptionsLateralSpring", "OptionsPYMod",
                        "OptionsSurcharge", "OptionsEICurves"})
    options->addAction(Action(n));
  options->addSeparator();
  options->addAction(Action("OptionsLong"));
  options->addAction(Action("OptionsStaged"));
  options->addSeparator();
  options->addAction(Action("OptionofTexeEditor1"));
  connect(options, &QMenu::aboutToShow, this, &TMainForm::UpdateOptionsMenu);

  QMenu* stage = add_menu(nullptr, "StageMenu", tr("&Stage Construction"));
  for (int k = 1; k <= project::kMaxStages; ++k)
    stage->addAction(Action(QStringLiteral("Stage%1").arg(k)));
  stage->addSeparator();
  stage->addAction(Action("SaveCurrentStage"));
  stage->addAction(Action("CopyPreviousStage"));
  connect(stage, &QMenu::aboutToShow, this, &TMainForm::UpdateStageMenu);

  QMenu* comp = add_menu(nullptr, "ComputationMenu", tr("&Computation"));
  comp->addAction(Action("CompRun"));
  comp->addSeparator();
  for (const char* n : {"CompInput", "CompKernel", "CompOutput"}) comp->addAction(Action(n));
  comp->addSeparator();
  comp->addAction(Action("CompLayers"));
  comp->addAction(Action("View3D"));
  connect(comp, &QMenu::aboutToShow, this, &TMainForm::UpdateComputationMenu);

  QMenu* graphics = add_menu(nullptr, "GraphicsMenu", tr("&Graphics"));
  for (const GraphItem& g : kGraphItems) graphics->addAction(Action(g.name));
  graphics->addSeparator();
  graphics->addAction(Action("ExportExcel"));
  connect(graphics, &QMenu::aboutToShow, this, &TMainForm::UpdateGraphicsMenu);

  QMenu* window = add_menu(nullptr, "ArrangeMenu", tr("&Window"));
  window->addAction(Action("WindowCascade"));
  window->addAction(Action("WindowTile"));
  window->addAction(Action("WindowArrangeIcons"));
  window->addSeparator();
  connect(window, &QMenu::aboutToShow, this, &TMainForm::UpdateWindowMenu);

  QMenu* help = add_menu(nullptr, "HelpMenu", tr("&Help"));
  for (const char* n : {"HelpContents", "UserssManual1", "Tec1"}) help->addAction(Action(n));
  help->addSeparator();
  help->addAction(Action("CheckforUpdates1"));
  help->addSeparator();
  help->addAction(Action("HelpAbout"));
  // The update address is read from the settings each time, so a change made outside the program
  // shows at once.
  connect(help, &QMenu::aboutToShow, this, [this] {
    ActiveChildCommits();
    QSettings s(kSettingsOrganization, kSettingsApplication);
    s.beginGroup(kSettingsGroup);
    Action("CheckforUpdates1")->setEnabled(!s.value("UpdateAddress").toString().isEmpty());
  });
}

void TMainForm::CreateToolBar() {
  toolbar_ = addToolBar(tr("Commands"));
  toolbar_->setObjectName("ToolBar");
  toolbar_->setIconSize(QSize(24, 24));
  for (const char* n : {"FileNew", "FileOpen", "FileSave"}) toolbar_->addAction(Action(n));
  toolbar_->addSeparator();
  for (const char* n : {"DataTitle", "DataProp", "DataCSD", "ToolSoilLayers"})
    toolbar_->addAction(Action(n));
  toolbar_->addSeparator();
  for (const char* n : {"CompRun", "ToolStaged", "ToolViewOutput", "CompLayers", "View3D"})
    toolbar_->addAction(Action(n));
  toolbar_->addSeparator();
  for (const GraphItem& g : kGraphItems)
    if (g.hint) toolbar_->addAction(Action(g.name));
  toolbar_->addSeparator();
  for (QAction* b : stage_buttons_) toolbar_->addAction(b);
}

// ---------------------------------------------------------------------------
// Settings

void TMainForm::ReadSettings() {
  // All recent entries are read before the status is checked. On a settings error, both the editor
  // path and the recent list are cleared.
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
  // The update command is enabled only when an address is configured.
  Action("CheckforUpdates1")->setEnabled(!s.value("UpdateAddress").toString().isEmpty());
}

void TMainForm::WriteSettings() const {
  QSettings s(kSettingsOrganization, kSettingsApplication);
  s.beginGroup(kSettingsGroup);
  s.setValue("Word Processor", editor_path_);
  // Keys beyond the list's length are removed, so a shorter list leaves no old entries behind.
  for (int i = 0; i < kMaxRecentFiles; ++i) {
    const QString key = QStringLiteral("File%1").arg(i + 1);
    if (i < recent_.Count())
      s.setValue(key, recent_.Paths().at(i));
    else
      s.remove(key);
  }
}

void TMainForm::AddRecent(const QString& path) {
  // Settings are written only when Add reports a change.
  if (recent_.Add(path)) WriteSettings();
}

// ---------------------------------------------------------------------------
// Menu updates

bool TMainForm::ActiveChildCommits() {
  // Falls back to the last active window when the area has none active. With no window, or one
  // that is not an InputWindow, the answer is yes.
  QMdiSubWindow* w = mdi_->activeSubWindow();
  if (!w) w = last_active_;
  if (!w) return true;
  auto* input = dynamic_cast<InputWindow*>(w->widget());
  return !input || input->CommitInput();
}

void TMainForm::UpdateFileMenu() {
  ActiveChildCommits();
  const QString dir = QDir::currentPath();
  for (int i = 0; i < kMaxRecentFiles; ++i) {
    QAction* a = recent_actions_[i];
    const bool used = i < recent_.Count();
    a->setVisible(used);
    if (used) a->setText(recent_.MenuText(i, dir));
  }
  recent_separator_->setVisible(recent_.Count() > 0);
}

// Each data item is enabled by its option flag. The soil layer and wall configuration items need
// earth pressure from a file or generated p-y curves, and the distributed-pressure items need
// option 1.
void TMainForm::UpdateDataMenu() {
  ActiveChildCommits();
  const TProgramData& p = *project_;
  Action("DataSoilLayer")->setEnabled(p.ApplyRestraints);
  Action("DataBoundCond")->setEnabled(p.ApplyConcentratedLoads);
  Action("DataSoilSpring")->setEnabled(p.ApplyLateralSprings);
  Action("TiebackGroundAnchorData1")->setEnabled(p.ApplyTiebacks);
  Action("DataPYCurves")->setEnabled(p.ApplyExternalPYCurves);
  Action("DataEICurves")->setEnabled(p.ApplyMEICurves);
  Action("DataPYMod")->setEnabled(p.ApplyPYModification);
  Action("DataRebar")->setEnabled(p.ApplyAdditionalSurcharge);
  const bool soil = p.EarthPressureFromFile || p.GeneratePYCurves;
  Action("DataAxLoads")->setEnabled(soil);
  Action("DataCSD")->setEnabled(soil);
  const bool distributed = p.EarthPressureOption == 1;
  Action("DistributedActiveEarthPressureMenu")->setEnabled(distributed);
  Menu("DataLoading")->menuAction()->setEnabled(distributed);
  Menu("SoilLayerDataMenu")->menuAction()->setEnabled(soil);
  // This also applies again which item of each short/long-term pair is visible.
  UpdateLongTermMenus();
}

// Besides setting the check marks, this writes to the project: NextCaseCode is forced to 9 for a
// one-stage long-term analysis, and UserEarthPressure follows EarthPressureOption.
void TMainForm::UpdateOptionsMenu() {
  ActiveChildCommits();
  TProgramData& p = *project_;
  auto check = [this](const char* name, bool on) { Action(name)->setChecked(on); };
  check("OptionsKPYOP", p.GeneratePYCurves);
  check("OptionsConcentrate", p.ApplyConcentratedLoads);
  check("ApplyTiebackGroundAnchor1", p.ApplyTiebacks);
  check("OptionsTipRes", p.ApplyRestraints);
  check("OptionsPYCurves", p.ApplyExternalPYCurves);
  check("OptionsLateralSpring", p.ApplyLateralSprings);
  check("OptionsPYMod", p.ApplyPYModification);
  check("OptionsSurcharge", p.ApplyAdditionalSurcharge);
  check("OptionsEICurves", p.ApplyMEICurves);
  check("OptionsLong", p.LongTermAnalysis);
  // Long-term analysis and staged construction exclude each other: the long-term item is usable
  // only with one stage, and the staged item only without long-term analysis.
  Action("OptionsLong")->setEnabled(p.StageCount == 1);
  if (p.LongTermAnalysis && p.StageCount == 1) p.NextCaseCode = 9;
  Action("OptionsStaged")->setEnabled(!p.LongTermAnalysis);
  check("OptionsStaged", p.StageCount > 1);
  p.UserEarthPressure = p.EarthPressureOption == 1;
  // An out-of-range unit system is clamped only for the check mark: 0 checks the first item and 5
  // checks the third.
  const int units = std::clamp(p.UnitSystem(), 1, 3);
  units_group_->actions().at(units - 1)->setChecked(true);
}

void TMainForm::UpdateEarthPressureMenu() {
  TProgramData& p = *project_;
  // An option of 0 is stored as 1 before the menu shows it.
  if (p.EarthPressureOption == 0) p.EarthPressureOption = 1;
  const int k = std::clamp(p.EarthPressureOption, 1, 3);
  earth_pressure_group_->actions().at(k - 1)->setChecked(true);
  p.UserEarthPressure = p.EarthPressureOption == 1;
}

void TMainForm::UpdateStageMenu() {
  ActiveChildCommits();
  const TProgramData& p = *project_;
  for (int k = 1; k <= project::kMaxStages; ++k) {
    QAction* a = Action(QStringLiteral("Stage%1").arg(k));
    // Stage items up to StageCount are enabled only when there is more than one stage; copying
    // also needs a stage before the current one.
    a->setEnabled(p.StageCount > 1 && k <= p.StageCount);
    a->setChecked(k == p.CurrentStage);
  }
  Action("SaveCurrentStage")->setEnabled(p.StageCount > 1);
  Action("CopyPreviousStage")->setEnabled(p.StageCount > 1 && p.CurrentStage > 1);
}

QString TMainForm::DataFilePath(const char* extension) const {
  // A relative data file name is made absolute against the current folder, which ReadFile sets to
  // the opened file's folder. With an extension, the result is the same path with that extension.
  const QString data_file = QFileInfo(Q(project_->DataFileName)).absoluteFilePath();
  return extension ? Q(project::with_extension(S(data_file), extension)) : data_file;
}

void TMainForm::UpdateComputationMenu() {
  ActiveChildCommits();
  // Each text command is enabled only while its file exists on disk.
  Action("CompInput")->setEnabled(QFileInfo::exists(DataFilePath(nullptr)));
  Action("CompKernel")->setEnabled(QFileInfo::exists(DataFilePath(".kv5r")));
  Action("CompOutput")->setEnabled(QFileInfo::exists(DataFilePath(".kv5o")));
}

bool TMainForm::GraphsAvailable() const {
  // results_available_ is cleared by New, Open, Save As and a run without readable plot data; the
  // plot file must also still exist.
  return results_available_ && QFileInfo::exists(DataFilePath(".kv5p"));
}

void TMainForm::ShowGraph(graphs::GraphKind kind) {
  // The commands are enabled by the graphics rule; reached otherwise they
  // say why nothing opens.
  if (!GraphEnabled(QLatin1String(graphs::CommandOf(kind).item))) {
    statusBar()->showMessage(
        tr("Results for this graph are not available: run the analysis first."), 8000);
    return;
  }
  // Opening the window is left to TGraphWindows, which reads from graphs_.
  graph_windows_->ShowWindow(kind);
}

QWidget* TMainForm::GraphWindow(graphs::GraphKind kind) const {
  return graph_windows_->Window(kind);
}

bool TMainForm::GraphEnabled(const QString& item) const {
  if (!GraphsAvailable()) return false;
  // The combined graph needs all three of its parts.
  if (item == "DefMomShear")
    return GraphEnabled("CompDef") && GraphEnabled("CompMom") && GraphEnabled("CompShear");
  // Without a line counter, every graph is enabled once results are available.
  return !graph_line_count || graph_line_count(item) > 1;
}

void TMainForm::UpdateGraphicsMenu() {
  ActiveChildCommits();
  for (const GraphItem& g : kGraphItems) Action(g.name)->setEnabled(GraphEnabled(g.name));
  Action("ExportExcel")->setEnabled(GraphsAvailable());
}

void TMainForm::UpdateWindowMenu() {
  QMenu* menu = Menu("ArrangeMenu");
  // The window list is rebuilt each time the menu opens; the old entries are deleted later, not at
  // once.
  for (QAction* a : window_actions_) {
    menu->removeAction(a);
    a->deleteLater();
  }
  window_actions_.clear();
  const auto children = mdi_->subWindowList();
  QMdiSubWindow* active = mdi_->activeSubWindow();
  // At most 50 windows are listed. Each entry holds a guarded pointer, so an entry for a window
  // closed in the meantime does nothing.
  for (int i = 0; i < children.size() && i < 50; ++i) {
    QMdiSubWindow* w = children[i];
    auto* a = menu->addAction(w->windowTitle());
    a->setCheckable(true);
    a->setChecked(w == active);
    QPointer<QMdiSubWindow> target(w);
    connect(a, &QAction::triggered, this, [this, target] {
      if (!target) return;
      if (target->isMinimized()) target->showNormal();
      mdi_->setActiveSubWindow(target);
    });
    window_actions_.append(a);
  }
}

void TMainForm::UpdateLongTermMenus() {
  const TProgramData& p = *project_;
  const bool long_term = p.LongTermAnalysis;
  // The short/long-term submenus replace the single items only for a one-stage long-term analysis.
  // Long-term analysis also disables the staged and soil-layer toolbar commands.
  const bool submenus = long_term && p.StageCount == 1;
  Menu("SoilLayerDataMenu")->menuAction()->setVisible(submenus);
  Menu("DataLoading")->menuAction()->setVisible(submenus);
  Action("DataAxLoads")->setVisible(!submenus);
  Action("DistributedActiveEarthPressureMenu")->setVisible(!submenus);
  Action("OptionsStaged")->setEnabled(!long_term);
  Action("ToolStaged")->setEnabled(!long_term);
  Action("ToolSoilLayers")->setEnabled(!long_term);
}

void TMainForm::UpdateResultButtons() {
  // The same rules as in the Computation and Graphics menus, applied to the toolbar buttons.
  Action("ToolViewOutput")->setEnabled(QFileInfo::exists(DataFilePath(".kv5o")));
  for (const GraphItem& g : kGraphItems) Action(g.name)->setEnabled(GraphEnabled(g.name));
  Action("ExportExcel")->setEnabled(GraphsAvailable());
  // After a run or an open: the drawings show the new project and results.
  RefreshDrawings();
}

void TMainForm::UpdateStageControls() {
  const TProgramData& p = *project_;
  // The stage buttons and the Stage menu appear only with more than one stage; the status bar then
  // names the current stage.
  const bool staged = p.StageCount > 1;
  for (int k = 1; k <= project::kMaxStages; ++k) {
    QAction* b = stage_buttons_[k - 1];
    b->setVisible(staged && k <= p.StageCount);
    b->setChecked(k == p.CurrentStage);
  }
  Menu("StageMenu")->menuAction()->setVisible(staged);
  status_label_->setText(staged ? Q(project::StageStatusText(p.CurrentStage)) : QString());
}

QString TMainForm::StatusText() const {
  return status_label_->text();
}

void TMainForm::UpdateCaption() {
  // Example: with the data file wall.kvd, the title is kCaptionPrefix followed by Wall.
  setWindowTitle(kCaptionPrefix + DataFileDisplayName(Q(project_->DataFileName)));
}

// ---------------------------------------------------------------------------
// Options

void TMainForm::ProjectChanged() {
  project_->SetModified(true);
}

// The flag is written through its member pointer. Turning it off closes the option table's window
// and the windows of its sub-tables.
void TMainForm::SetOption(bool TProgramData::*flag, bool on, tables::TGridTable* table) {
  ActiveChildCommits();
  (*project_).*flag = on;
  if (!on && table) CloseTable(*table);
  ProjectChanged();
}

void TMainForm::SetUnits(int system) {
  ActiveChildCommits();
  // Choosing the current system does nothing and does not mark the project changed. After a failed
  // switch, the dialogs still reload from whatever the project holds.
  if (system == project_->UnitSystem()) return;
  try {
    project::SwitchUnitSystem(*project_, system, *dialogs_);
  } catch (const std::exception& e) {
    dialogs_->Warning(e.what());
  }
  OnUnitsChanged();
  ProjectChanged();
}

void TMainForm::SetEarthPressureOption(int option) {
  ActiveChildCommits();
  project_->EarthPressureOption = option;
  project_->UserEarthPressure = option == 1;
  // UserEarthPressure is kept in step with option 1, as the menu update also does.
  ProjectChanged();
}

void TMainForm::SwitchToStage(int stage) {
  // A click on a stage that cannot be reached, or one refused by the active child, only sets the
  // check marks back to CurrentStage.
  if (project_->StageCount <= 1 || stage > project_->StageCount) {
    UpdateStageControls();
    return;
  }
  if (!ActiveChildCommits()) {
    UpdateStageControls();
    return;
  }
  try {
    project::SwitchStage(*project_, stage, *dialogs_);
  } catch (const std::exception& e) {
    dialogs_->Warning(e.what());
  }
  UpdateStageControls();
  OnUnitsChanged();  // the dialogs show the stage now shown
}

void TMainForm::OnUnitsChanged() {
  // Every open dialog loads its controls from the project again.
  for (auto& [name, window] : dialog_windows_)
    if (window)
      if (auto* dialog = dynamic_cast<TChildDialog*>(window->widget())) dialog->LoadFromProject();
  // Among the popups, only the staged-construction dialog reloads; the others are left as they
  // are.
  for (auto& [name, popup] : popup_dialogs_)
    if (auto* staged = qobject_cast<TDlgStaged*>(popup.data())) staged->LoadFromProject();
  // The table windows show the unit labels and values again.
  for (auto& [table, window] : table_windows_)
    if (window)
      if (auto* form = qobject_cast<TTableForm*>(window->widget()); form && form->HasTable())
        form->Refresh();
  UpdateStageControls();
}

// ---------------------------------------------------------------------------
// Child windows

void TMainForm::NotAvailable(const QString& what) {
  statusBar()->showMessage(tr("The %1 window is not available yet in this version.").arg(what),
                           8000);
}

// A table with no entry, or whose window has closed, gives null.
QMdiSubWindow* TMainForm::TableWindow(const tables::TGridTable& table) const {
  const auto it = table_windows_.find(&table);
  return it == table_windows_.end() ? nullptr : it->second.data();
}

QMdiSubWindow* TMainForm::DialogWindow(const QString& name) const {
  const auto it = dialog_windows_.find(name);
  return it == dialog_windows_.end() ? nullptr : it->second.data();
}

TTextViewer* TMainForm::TextViewer(const QString& path) const {
  const QString wanted = QFileInfo(path).absoluteFilePath();
  for (QMdiSubWindow* w : mdi_->subWindowList())
    if (auto* v = qobject_cast<TTextViewer*>(w->widget()); v && v->FilePath() == wanted) return v;
  return nullptr;
}

// Works like ChildWindows::ShowTable, with the frame as host and parent and NotAvailable in place
// of a signal.
void TMainForm::ShowTable(tables::TGridTable& table, bool modal) {
  if (QMdiSubWindow* w = TableWindow(table)) {
    if (w->isMinimized()) w->showNormal();
    mdi_->setActiveSubWindow(w);
    return;
  }
  if (!table_window_factory_) {
    NotAvailable(Q(table.WindowCaption()));
    return;
  }
  if (!ActiveChildCommits()) return;
  QWidget* form = table_window_factory_(table, *this);
  if (!form) return;
  if (modal) {
    // A modal table window is not entered in table_windows_, and its form is gone when exec
    // returns.
    ModalTableDialog dialog(form, this);
    // A table destroyed meanwhile (its row deleted) ends the dialog.
    connect(form, &QObject::destroyed, &dialog, &QDialog::reject);
    if (auto* tf = qobject_cast<TTableForm*>(form))
      connect(tf, &TTableForm::TableGone, &dialog, &QDialog::reject);
    dialog.exec();
    return;
  }
  form->setAttribute(Qt::WA_DeleteOnClose);
  QMdiSubWindow* w = mdi_->addSubWindow(form);
  w->setAttribute(Qt::WA_DeleteOnClose);
  // Room for a few rows at least, within the frame.
  w->resize(w->sizeHint().expandedTo(QSize(520, 300)).boundedTo(mdi_->viewport()->size()));
  // The entry is keyed by the table's address, so the same table never gets a second window while
  // this one lives.
  table_windows_[&table] = w;
  // A destroyed table (a sub-table replaced or its row deleted) must not be
  // reached through the map again.
  const tables::TGridTable* key = &table;
  if (auto* tf = qobject_cast<TTableForm*>(form))
    connect(tf, &TTableForm::TableGone, this, [this, key] { table_windows_.erase(key); });
  // Entries of windows that have closed are dropped here, since no other code removes them.
  std::erase_if(table_windows_, [](const auto& entry) { return entry.second.isNull(); });
  w->show();
  mdi_->setActiveSubWindow(w);
}

// Uses the same closing order as ChildWindows::CloseTable: windows of tables owned by this one, at
// any depth, close before its own window.
void TMainForm::CloseTable(tables::TGridTable& table) {
  auto belongs = [&table](const tables::TGridTable* t) {
    for (; t; t = t->Owner())
      if (t == &table) return true;
    return false;
  };
  // Sub-tables first, the table itself last. Only tables whose window is
  // still open (so the table is alive) are looked at.
  std::vector<QPointer<QMdiSubWindow>> windows;
  for (auto& [t, w] : table_windows_) {
    if (!w || t == &table) continue;
    auto* form = qobject_cast<TTableForm*>(w->widget());
    if (form && !form->HasTable()) continue;
    if (belongs(t)) windows.push_back(w);
  }
  if (auto it = table_windows_.find(&table); it != table_windows_.end() && it->second)
    windows.push_back(it->second);
  for (auto& w : windows)
    if (w) w->close();
}

void TMainForm::ShowDialog(const QString& name, bool modal) {
  // A modal request closes an open popup of the same name and builds a fresh modal dialog.
  if (auto it = popup_dialogs_.find(name); it != popup_dialogs_.end() && it->second) {
    if (modal)
      it->second->close();
    else {
      it->second->raise();
      it->second->activateWindow();
      return;
    }
  }
  if (QMdiSubWindow* w = DialogWindow(name)) {
    if (w->isMinimized()) w->showNormal();
    mdi_->setActiveSubWindow(w);
    return;
  }
  const auto it = dialog_factories_.find(name);
  if (it == dialog_factories_.end() || !it->second) {
    // Example: TDlgRebar gives Rebar and TdlgTitle gives Title.
    NotAvailable(name.mid(name.startsWith("TDlg") || name.startsWith("Tdlg") ? 4 : 1));
    return;
  }
  if (!ActiveChildCommits()) return;
  QWidget* widget = it->second(*this);
  if (!widget) return;
  if (auto* dialog = qobject_cast<QDialog*>(widget)) {
    dialog->setParent(this, Qt::Dialog);
    if (modal) {
      dialog->exec();
      delete dialog;
    } else {
      // Not modal: a window of its own beside the frame, reused while open.
      dialog->setAttribute(Qt::WA_DeleteOnClose);
      // The popup is reused by name while it lives; its entry reads as null once it deletes itself
      // on close.
      popup_dialogs_[name] = dialog;
      dialog->show();
    }
    // After any QDialog, modal or not, the stage controls and long-term menus are refreshed, since
    // the staged dialog can change the stage count.
    UpdateStageControls();
    UpdateLongTermMenus();
    return;
  }
  widget->setAttribute(Qt::WA_DeleteOnClose);
  QMdiSubWindow* w = mdi_->addSubWindow(widget);
  w->setAttribute(Qt::WA_DeleteOnClose);
  dialog_windows_[name] = w;
  // Closing a dialog may change what the toolbar shows (the stage count).
  connect(w, &QObject::destroyed, this, [this] {
    UpdateStageControls();
    UpdateLongTermMenus();
  });
  w->show();
  mdi_->setActiveSubWindow(w);
}

// The results of close are not returned; callers treat sub-windows still in the area as a refusal.
void TMainForm::CloseAllChildren() {
  for (auto& [name, popup] : popup_dialogs_)
    if (popup) popup->close();
  for (QMdiSubWindow* w : mdi_->subWindowList()) w->close();
}

void TMainForm::OnSubWindowActivated(QMdiSubWindow* window) {
  if (reactivating_) return;
  QMdiSubWindow* previous = last_active_;
  if (previous && previous != window) {
    auto* input = dynamic_cast<InputWindow*>(previous->widget());
    const bool committed = !input || input->CommitInput();
    // A window whose commit fails is activated again, and the reactivating_ guard keeps that
    // activation from running this check a second time.
    if (!committed && window && mdi_->subWindowList().contains(previous)) {
      reactivating_ = true;
      mdi_->setActiveSubWindow(previous);
      reactivating_ = false;
      return;
    }
  }
  if (window) last_active_ = window;
  // Bringing a drawing forward redraws it from the current project.
  if (window && (window == side_view_ || window == view_3d_)) RefreshDrawings();
}

// ---------------------------------------------------------------------------
// File commands

bool TMainForm::AskToSave() {
  // A Yes that does not end with a file saved under a name other than the default counts as
  // Cancel, so the caller keeps the current project.
  if (!project_->IsModified()) return true;
  switch (dialogs_->YesNoCancel(kSaveQuestion)) {
    case project::Answer::kYes:
      return FileSaveClick() && project_->DataFileName != project::kDefaultDataFileName;
    case project::Answer::kNo:
      return true;
    case project::Answer::kCancel:
      break;
  }
  return false;
}

void TMainForm::FileNewClick() {
  // Nothing is reset while any child window remains.
  if (!ActiveChildCommits() || !AskToSave()) return;
  CloseAllChildren();
  if (!mdi_->subWindowList().isEmpty()) return;  // a child refused to close
  project_->NewProject();
  results_available_ = false;
  UpdateCaption();
  UpdateLongTermMenus();
  UpdateStageControls();
  UpdateResultButtons();
}

void TMainForm::FileOpenClick() {
  if (!ActiveChildCommits() || !AskToSave()) return;
  FileDialogRequest request;
  request.title = tr("Open");
  // The dialog starts in the current folder, which the last successful open set.
  request.initial_path = QDir::currentPath() + '/';
  request.filters = kOpenFilters;
  const FileDialogAnswer answer = file_dialog_(this, request);
  if (answer.path.isEmpty()) return;
  // "All Files" chooses the layout by the extension, as opening by name
  // does (read as the 2.0 layout, a current file would come out garbled).
  const int version = answer.filter_index >= 1 && answer.filter_index <= 4
                          ? answer.filter_index
                          : static_cast<int>(project::FileVersionForPath(S(answer.path)));
  ReadFile(answer.path, version);
}

bool TMainForm::OpenFileByName(const QString& path) {
  // Opening by name picks the file layout from the extension.
  if (!ActiveChildCommits() || !AskToSave()) return false;
  return ReadFile(path, static_cast<int>(project::FileVersionForPath(S(path))));
}

bool TMainForm::OpenCommandLineFile(const QString& argument) {
  QString path = argument;
  // A bare name gets the .kv4d extension, so wall opens wall.kv4d; a name that contains any dot is
  // used as given.
  if (!QFileInfo(path).fileName().contains('.')) path += ".kv4d";
  return OpenFileByName(path);
}

bool TMainForm::ReadFile(const QString& path, int file_version) {
  const QFileInfo info(path);
  const QString absolute = info.absoluteFilePath();
  const auto version = static_cast<project::FileVersion>(file_version);
  // The whole file is read aside first: one that cannot be read completely
  // changes nothing, not even the caption or the open windows.
  project::DataFileText file;
  try {
    file = project::ReadDataFileCompletely(project_->Tables(), S(absolute), version);
  } catch (const std::exception& e) {
    dialogs_->Warning(e.what());
    // A file that is gone leaves the recent-file list after its message.
    if (!info.exists() && recent_.Remove(absolute)) WriteSettings();
    return false;
  }
  // Children close only after the read has succeeded. If one refuses, the project stays unchanged
  // and the file is not used.
  CloseAllChildren();
  if (!mdi_->subWindowList().isEmpty()) return false;  // a child refused to close
  try {
    project::OpenDataFileText(*project_, file, *dialogs_);
  } catch (const std::exception& e) {
    // The stage files could not be written beside it; the project is as
    // it was.
    dialogs_->Warning(e.what());
    return false;
  }
  // The file's folder becomes current; relative data file names and the next Open dialog start
  // from it.
  QDir::setCurrent(info.absolutePath());
  UpdateCaption();
  results_available_ = false;
  const QString plot = Q(project::with_extension(S(absolute), ".kv5p"));
  // Results are available only when a plot file beside the data file is read without failure.
  if (QFileInfo::exists(plot) && plot_data_reader) results_available_ = plot_data_reader(plot);
  // The file is added to the recent list, and the settings are written if the list changed.
  AddRecent(absolute);
  dialogs_->Information("Data file: " + S(DataFileDisplayName(absolute)) +
                        ", has been read by KORVEX 2015");
  UpdateLongTermMenus();
  UpdateStageControls();
  UpdateResultButtons();
  return true;
}

bool TMainForm::FileSaveClick() {
  if (!ActiveChildCommits()) return false;
  // A project that needs a name first goes through Save As.
  if (project::NeedsSaveAs(*project_)) return FileSaveAsClick();
  try {
    project::SaveProject(*project_);
  } catch (const std::exception& e) {
    dialogs_->Warning(e.what());
    return false;
  }
  return true;
}

bool TMainForm::FileSaveAsClick() {
  if (!ActiveChildCommits()) return false;
  const QString current = DataFilePath(nullptr);
  FileDialogRequest request;
  request.save = true;
  request.title = "Save " + DataFileDisplayName(current) + " As";
  // A file with the current extension is offered under its own name; any other file gets the kv5d
  // extension, so wall.kvd is offered as wall.kv5d.
  request.initial_path = project::HasCurrentExtension(S(current))
                             ? current
                             : Q(project::with_extension(S(current), ".kv5d"));
  request.filters = kSaveFilters;
  const FileDialogAnswer answer = file_dialog_(this, request);
  if (answer.path.isEmpty()) return false;
  return SaveTo(answer.path, true);
}

bool TMainForm::SaveTo(const QString& path, bool /*save_as*/) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  // The old name is kept so that a failed save can put it back.
  const std::string previous = project_->DataFileName;
  try {
    project::SaveProjectAs(*project_, S(absolute));
  } catch (const std::exception& e) {
    // Nothing was written under the new name (a failed write keeps what
    // was there, stage files move only after it): the old name stays.
    project_->DataFileName = previous;
    project_->SaveTargetName = previous;
    UpdateCaption();
    dialogs_->Warning(e.what());
    return false;
  }
  // On success the children close, and results are marked unavailable until the next run or open.
  UpdateCaption();
  AddRecent(absolute);
  CloseAllChildren();
  results_available_ = false;
  UpdateResultButtons();
  return true;
}

void TMainForm::FileExitClick() {
  close();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (!ActiveChildCommits() || !AskToSave()) {
    event->ignore();
    return;
  }
  // Settings are written before the children close, so they are saved even if a child then refuses
  // and the window stays open.
  WriteSettings();
  CloseAllChildren();
  if (!mdi_->subWindowList().isEmpty()) {
    event->ignore();
    return;
  }
  event->accept();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  const auto urls = event->mimeData()->urls();
  // Only the first URL counts, and only a local file is accepted.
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

// ---------------------------------------------------------------------------
// Run

void TMainForm::CompRunClick() {
  if (!ActiveChildCommits()) return;
  // The cursor and the pausing dialogs live for the whole run. Every message during the run goes
  // through dialogs, which restores the normal cursor while a box is open.
  BusyCursor cursor;
  PausingDialogs dialogs(*dialogs_, cursor);
  bool plot_read = false;
  project::RunHooks hooks;
  // The save hook pauses the cursor itself, since a Save As may show the file dialog, which
  // PausingDialogs does not cover.
  hooks.save = [this, &cursor](TProgramData&) {
    cursor.Pause();
    FileSaveClick();
    cursor.Resume();
  };
  // plot_read records that the driver asked for plot data, so the completed-run check below can
  // tell a run that produced none.
  hooks.read_plot_data = [this, &plot_read, &dialogs](const std::string& plot) {
    plot_read = true;
    // After a completed run a plot file that cannot be read is reported
    // (once); after a run that stopped, the stop's warning has said that
    // the results are missing.
    plot_errors_to_ =
        run_driver_.LastRun().status == project::RunReport::Status::kCompleted ? &dialogs : nullptr;
    results_available_ = plot_data_reader && plot_data_reader(Q(plot));
    plot_errors_to_ = nullptr;
    return results_available_;
  };
  // After the run, the result commands are refreshed and every child window is closed.
  hooks.after_run = [this] {
    UpdateResultButtons();
    CloseAllChildren();
  };
  // A report the run asks to show opens as a text file at the given place.
  hooks.open_report = [this](const std::string& report, const std::string& place) {
    OpenTextFile(Q(report), Q(place));
  };
  try {
    // RunFolder supplies the folder the run works in; its path and the program folder go to the
    // driver through settings.
    project::RunFolder run_folder;
    project::RunSettings settings;
    settings.program_folder = program_folder_;
    settings.run_folder = run_folder.path();
    const auto outcome = run_driver_.Run(*project_, dialogs, settings, hooks);
    // A completed run whose hooks never read plot data leaves no results available.
    if (outcome == project::RunOutcome::kCompleted && !plot_read) results_available_ = false;
  } catch (const std::exception& e) {
    dialogs.Warning(e.what());
  }
  // The caption and the result commands are refreshed even after a run that threw.
  UpdateCaption();
  UpdateResultButtons();
}

// ---------------------------------------------------------------------------
// Text files

void TMainForm::OpenTextFile(const QString& path, const QString& place) {
  // With an editor set, the file goes to that program and no viewer opens; if the program cannot
  // be started, kEditorError is shown.
  if (!editor_path_.isEmpty()) {
    if (!QProcess::startDetached(editor_path_, {path})) dialogs_->Warning(kEditorError);
    return;
  }
  // An open viewer of the same file reloads it and jumps to place instead of opening a second
  // viewer.
  if (TTextViewer* v = TextViewer(path)) {
    v->LoadFile(QFileInfo(path).absoluteFilePath());
    if (!place.isEmpty()) v->FindNext(place);
    mdi_->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(v->parentWidget()));
    return;
  }
  auto* viewer = new TTextViewer;
  // A viewer whose load fails is deleted before it ever joins the area.
  if (!viewer->LoadFile(QFileInfo(path).absoluteFilePath())) {
    delete viewer;
    dialogs_->Warning("The file " + S(QDir::toNativeSeparators(path)) +
                      " could not be read.\nRun the analysis first, or check the file.");
    return;
  }
  QMdiSubWindow* w = mdi_->addSubWindow(viewer);
  w->setAttribute(Qt::WA_DeleteOnClose);
  // The new viewer's window is 760 by 520, cut down to the viewport when the viewport is smaller.
  w->resize(QSize(760, 520).boundedTo(mdi_->viewport()->size()));
  w->show();
  if (!place.isEmpty()) viewer->FindNext(place);
  mdi_->setActiveSubWindow(w);
}

void TMainForm::CompInputClick() {
  OpenTextFile(DataFilePath(nullptr));
}
void TMainForm::CompKernelClick() {
  OpenTextFile(DataFilePath(".kv5r"));
}
void TMainForm::CompOutputClick() {
  OpenTextFile(DataFilePath(".kv5o"));
}
// The toolbar's output button opens the same file as the output command in the Computation menu.
void TMainForm::ViewOutputClick() {
  OpenTextFile(DataFilePath(".kv5o"));
}

// The drawings: one side view and one 3-D view at a time, brought to the
// front (and redrawn from the project) when they exist.
void TMainForm::CompLayersClick() {
  if (side_view_) {
    mdi_->setActiveSubWindow(side_view_);
    RefreshDrawings();
    return;
  }
  QWidget* view = drawings::OpenSideView(*project_);
  side_view_ = mdi_->addSubWindow(view);
  side_view_->setAttribute(Qt::WA_DeleteOnClose);
  view->show();
}

void TMainForm::View3DClick() {
  if (view_3d_) {
    mdi_->setActiveSubWindow(view_3d_);
    RefreshDrawings();
    return;
  }
  const QString plot = DataFilePath(".kv5p");
  // The 3-D view starts with the last deflection profile in the plot file, or with an empty
  // profile when there is no plot file.
  const drawings::DeflectionProfile profile = QFileInfo::exists(plot)
                                                  ? drawings::ReadLastDeflectionProfile(S(plot))
                                                  : drawings::DeflectionProfile{};
  drawings::TDlgBlock* view = drawings::Open3DView(*project_, &profile);
  view_3d_ = mdi_->addSubWindow(view);
  view_3d_->setAttribute(Qt::WA_DeleteOnClose);
  view->show();
}

QMdiSubWindow* TMainForm::SideViewWindow() const {
  return side_view_;
}
QMdiSubWindow* TMainForm::View3DWindow() const {
  return view_3d_;
}

// Both drawings read the project again; the 3-D view also reads the deflection profile again,
// which is empty once the plot file is gone.
void TMainForm::RefreshDrawings() {
  if (side_view_)
    if (auto* side = qobject_cast<drawings::TDlgSideView*>(side_view_->widget())) side->Refresh();
  if (view_3d_) {
    if (auto* view = qobject_cast<drawings::TDlgBlock*>(view_3d_->widget())) {
      const QString plot = DataFilePath(".kv5p");
      view->SetDeflectionProfile(QFileInfo::exists(plot)
                                     ? drawings::ReadLastDeflectionProfile(S(plot))
                                     : drawings::DeflectionProfile{});
    }
  }
}
// The graph commands differ only in the graph kind they pass to ShowGraph.
void TMainForm::ComppyClick() {
  ShowGraph(graphs::GraphKind::kPYCurves);
}
void TMainForm::CompDefClick() {
  ShowGraph(graphs::GraphKind::kDeflection);
}
void TMainForm::CompMomClick() {
  ShowGraph(graphs::GraphKind::kMoment);
}
void TMainForm::CompShearClick() {
  ShowGraph(graphs::GraphKind::kShear);
}
void TMainForm::CompSoilClick() {
  ShowGraph(graphs::GraphKind::kNetReaction);
}
void TMainForm::DefMomShearClick() {
  ShowGraph(graphs::GraphKind::kDeflectionMomentShear);
}
void TMainForm::CompLDClick() {
  ShowGraph(graphs::GraphKind::kEarthPressure);
}
void TMainForm::CompCombineClick() {
  ShowGraph(graphs::GraphKind::kEarthPressureCombined);
}
// The export dialog: made once, its list rebuilt from the graphs each time
// it is shown; window-modal, so the window's own loop is not blocked.
void TMainForm::ExportExcelClick() {
  if (!ActiveChildCommits()) return;
  // The dialog is made on first use with the graphs object it reads from; later uses reopen the
  // same dialog.
  if (!export_dlg_) {
    export_dlg_ = new TExportDlg(Dialogs(), this);
    export_dlg_->SetGraphs(graphs_);
  }
  export_dlg_->open();
}

TExportDlg* TMainForm::ExportDialog() const {
  return export_dlg_;
}

// ---------------------------------------------------------------------------
// Help

void TMainForm::OpenDocument(const QString& file_name, const QString& tip) {
  // The document is looked for in three places, in order, relative to the program folder: an
  // installed share/doc folder, a docs folder two levels up, then beside the program. The first
  // place that has the file is used and the search stops.
  const QDir program(Q(program_folder_.string()));
  const QStringList candidates = {
      program.absoluteFilePath("../share/doc/korvex/" + file_name),
      program.absoluteFilePath("../../docs/" + file_name),
      program.absoluteFilePath(file_name),
  };
  for (const QString& c : candidates) {
    if (!QFileInfo::exists(c)) continue;
    if (!tip.isEmpty()) statusBar()->showMessage(tip, 8000);
    // The file is opened by its canonical path; if no program can open it, a warning is shown
    // instead.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(c).canonicalFilePath())))
      dialogs_->Warning("No program is set up to open " +
                        S(QDir::toNativeSeparators(QFileInfo(c).canonicalFilePath())) +
                        ".\nOpen it with a text editor or a Markdown viewer.");
    return;
  }
  // Reached only when none of the three places has the file.
  dialogs_->Information("The document " + S(file_name) +
                        " was not found beside the program.\nReinstall the program.");
}

// Contents and User's Manual open the same guide.
void TMainForm::HelpContentsClick() {
  OpenDocument("user-guide.md", QString());
}
void TMainForm::UsersManualClick() {
  OpenDocument("user-guide.md", QString());
}
void TMainForm::TechnicalManualClick() {
  OpenDocument("technical-manual.md", QString());
}

void TMainForm::CheckForUpdatesClick() {
  QSettings s(kSettingsOrganization, kSettingsApplication);
  s.beginGroup(kSettingsGroup);
  // The address comes from the settings and is trimmed; an empty address does nothing.
  QString address = s.value("UpdateAddress").toString().trimmed();
  if (address.isEmpty()) return;
  while (address.endsWith('/')) address.chop(1);
  // Trailing slashes are removed; then the fixed path, the product and version text and the build
  // date are appended to form the query.
  const QString url =
      address + "/checkupdates/check/check.php?" + "KORVEX;2015.5.15;" + BuildDate();
  if (!QDesktopServices::openUrl(QUrl(url)))
    dialogs_->Warning("No web browser could be started for " + S(url) + ".");
}

void TMainForm::HelpAboutClick() {
  // The box runs modally on the stack and is destroyed when it closes.
  TAboutBox about(this);
  about.exec();
}

}  // namespace korvex::ui
