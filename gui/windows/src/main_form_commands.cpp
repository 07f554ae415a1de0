// The main window's commands as one table (caption, shortcut, icon, what
// they do, when they are enabled, checked and visible), the menus and the
// toolbar made from it, and the option and stage commands.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <algorithm>
#include <exception>
#include <functional>
#include <string>

#include "korvex/files/project_stages.h"
#include "korvex/plots/graph_set.h"
#include "korvex/project/project_fields.h"
#include "korvex/windows/main_form.h"

namespace korvex::ui {
using project::TProgramData;

namespace {

// Maps an icon name to an SVG in the Qt resources, for example "title" becomes
// ":/korvex/icons/title.svg"; the file's existence is not checked here.
QIcon Resource(const char* icon) {
  return QIcon(QStringLiteral(":/korvex/icons/%1.svg").arg(icon));
}

// A style's icon with a disabled look that cannot be mistaken for enabled:
// grey and faint (some styles only lighten a grey icon a little).
QIcon ClearlyGreyed(const QIcon& icon) {
  QIcon out;
  // Renders the icon at each common menu and toolbar size so both states exist at whatever size
  // the style asks for; a size where the source gives a null pixmap is skipped, so an empty source
  // icon gives an empty result.
  for (const int size : {16, 22, 24, 32, 48}) {
    const QPixmap normal = icon.pixmap(size);
    if (normal.isNull()) continue;
    // The normal state keeps the style's own pixmap unchanged; only the disabled state gets the
    // greyed copy made below.
    out.addPixmap(normal, QIcon::Normal);
    // ARGB32 keeps the alpha channel and gives plain per-pixel reads and writes through pixel and
    // setPixel.
    QImage grey = normal.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y)
      for (int x = 0; x < grey.width(); ++x) {
        const QRgb c = grey.pixel(x, y);
        // Maps the grey value 0..255 into 160..223 (black 0 gives 160, white 255 gives 160 + 63 =
        // 223), so every pixel becomes a light grey, and keeps two fifths of its alpha (255 gives
        // 102), which makes the icon faint.
        const int g = 160 + qGray(c) / 4;
        grey.setPixel(x, y, qRgba(g, g, g, qAlpha(c) * 2 / 5));
      }
    out.addPixmap(QPixmap::fromImage(grey), QIcon::Disabled);
  }
  return out;
}

// The dialog of the additional surcharge loads keeps its inherited class
// name, which the settings and tests know it by.
const char* const kSurchargeDialog = "TDlgRebar";

// A menu caption as it reads: without its mnemonic mark ("&&" is "&").
QString PlainCaption(const QString& caption) {
  QString plain;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    // Each single '&' is dropped and "&&" becomes one '&': "Save &As..." reads "Save As...", "A &&
    // B" reads "A & B", and a lone trailing '&' disappears.
    if (caption[i] == '&') {
      // The pre-increment consumes the second '&' so it is not read again as a mark on the next
      // pass.
      if (i + 1 < caption.size() && caption[i + 1] == '&') plain += caption[++i];
      continue;
    }
    plain += caption[i];
  }
  // Trimming removes blanks around the caption, such as the trailing space of the p-y modification
  // factors caption, so tooltips quote the item cleanly and the own-tip comparison is not thrown
  // off.
  return plain.trimmed();
}

}  // namespace

// One row per result graph: action name, menu caption, toolbar hint, resource icon name and the
// slot to run; the row order is the Graphics menu's order, and a null hint keeps a graph off the
// toolbar, as with the combined earth pressure row.
const TMainForm::GraphItem TMainForm::kGraphItems[] = {
    {"Comppy", "p-&y Curves", "View p-y Curves", "py_curves", &TMainForm::ShowPYCurves},
    {"CompDef", "&Deflection vs Depth", "Deflection Diagram", "deflection",
     &TMainForm::ShowDeflection},
    {"CompMom", "&Moment vs Depth", "Moment Diagram", "moment", &TMainForm::ShowMoment},
    {"CompShear", "&Shear vs Depth", "Shear Diagram", "shear", &TMainForm::ShowShear},
    {"CompSoil", "Net &Reaction vs Depth", "Net Reaction Diagram", "reaction",
     &TMainForm::ShowNetReaction},
    {"DefMomShear", "Deflection, Moment &and Shear", "DMV Diagrams", "dmv",
     &TMainForm::ShowDeflectionMomentShear},
    {"CompLD", "Earth &Pressure Distribution", "Pressure Diagram", "pressure",
     &TMainForm::ShowEarthPressure},
    {"CompCombine", "Earth Pressure &Combined", nullptr, nullptr,
     &TMainForm::ShowEarthPressureCombined},
};

// Creates every action that CreateMenus, CreateToolBar and ReadSettings later look up by name
// through Action, so the constructor has to call this before any of them.
void TMainForm::CreateCommands() {
  // The style is fetched once and handed to the groups whose commands use standard icons.
  QStyle* st = style();
  CreateFileCommands(st);
  CreateEditCommands();
  CreateDataCommands();
  CreateOptionCommands();
  CreateStageCommands();
  CreateResultCommands(st);
  CreateWindowAndHelpCommands();
}

void TMainForm::CreateFileCommands(QStyle* st) {
  // Adapts a no-argument member function to a run callback; the bool the callback receives is the
  // action's checked state and is ignored here.
  auto call = [this](void (TMainForm::*slot)()) { return [this, slot](bool) { (this->*slot)(); }; };
  commands_.Add({.name = "FileNew",
                 .caption = tr("&New"),
                 .shortcuts = QKeySequence::keyBindings(QKeySequence::New),
                 .icon = st->standardIcon(QStyle::SP_FileIcon),
                 .tool_tip = tr("New Data File"),
                 .status_tip = tr("Start a new project"),
                 .run = call(&TMainForm::CreateNewProject)});
  commands_.Add({.name = "FileOpen",
                 .caption = tr("&Open..."),
                 .shortcuts = QKeySequence::keyBindings(QKeySequence::Open),
                 .icon = st->standardIcon(QStyle::SP_DialogOpenButton),
                 .tool_tip = tr("Open Data File"),
                 .status_tip = tr("Open a data file"),
                 .run = call(&TMainForm::OpenProjectFile)});
  commands_.Add({.name = "FileSave",
                 .caption = tr("&Save"),
                 .shortcuts = QKeySequence::keyBindings(QKeySequence::Save),
                 .icon = st->standardIcon(QStyle::SP_DialogSaveButton),
                 .tool_tip = tr("Save Data File"),
                 .status_tip = tr("Save the data file"),
                 .run = [this](bool) { SaveProjectFile(); }});
  // Some platforms define no standard Save As binding; an empty list falls back to Ctrl+Shift+S,
  // while a platform binding, where one exists, is kept as it is.
  QList<QKeySequence> save_as = QKeySequence::keyBindings(QKeySequence::SaveAs);
  if (save_as.isEmpty()) save_as = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)};
  commands_.Add({.name = "FileSaveAs",
                 .caption = tr("Save &As..."),
                 .shortcuts = save_as,
                 .status_tip = tr("Save the data file under another name"),
                 .run = [this](bool) { SaveProjectFileAs(); }});
  // Enabled only while package_analysis_ holds an analysis.
  commands_.Add({.name = "FileExportPackage",
                 .caption = tr("Export Calculation &Package..."),
                 .status_tip = tr("Write the input, the results and the graphs of the last run "
                                  "as one PDF"),
                 .run = call(&TMainForm::ExportPackageToPdf),
                 .enabled = [this] { return package_analysis_ != nullptr; }});
  // A fixed set of kMaxRecentFiles actions, FileRecent1 onwards, is made once with no caption;
  // UpdateFileMenu gives them their text and visibility from recent_ each time the File menu
  // opens.
  for (int i = 0; i < kMaxRecentFiles; ++i) {
    QAction* a = commands_.Add({.name = QStringLiteral("FileRecent%1").arg(i + 1),
                                .run =
                                    [this, i](bool) {
                                      // The list may have changed since the menu was built, so the
                                      // index is checked again before opening; a slot beyond the
                                      // list does nothing.
                                      if (i < recent_.Count())
                                        OpenFileByName(recent_.Paths().at(i));
                                    },
                                .visible = [this, i] { return i < recent_.Count(); }});
    // recent_actions_ holds the actions in index order, so recent_actions_[i] is always slot i;
    // CreateMenus adds them in this order and UpdateFileMenu indexes them.
    recent_actions_.append(a);
  }
  commands_.Add({.name = "FileExit",
                 .caption = tr("E&xit"),
                 .shortcuts = {QKeySequence(Qt::CTRL | Qt::Key_Q)},
                 .status_tip = tr("Close the program"),
                 .run = call(&TMainForm::ExitProgram),
                 .role = QAction::QuitRole});
}

void TMainForm::CreateDataCommands() {
  // The enabled and visible callbacks below capture p and the tables by reference and read the
  // live project each time they are evaluated, so they rely on Data() and *tables_ staying the
  // same objects for the form's lifetime.
  const TProgramData& p = Data();
  project::ProjectTables& t = *tables_;
  // dialog(name) makes a run callback that asks the child windows to open the dialog registered
  // under that class name.
  auto dialog = [this](const char* name) {
    return [this, name = QString(name)](bool) { children_->ShowDialog(name); };
  };
  // table(shown, modal) makes a run callback that shows a project table; modal is true only for
  // the two curve-set tables below.
  auto table = [this](tables::TGridTable& shown, bool modal = false) {
    return [this, &shown, modal](bool) { ShowTable(shown, modal); };
  };
  // flag(&TProgramData::X) makes a check that reads that member of the live data; DataRebar, for
  // example, is enabled only while ApplyAdditionalSurcharge is true.
  auto flag = [&p](bool TProgramData::*f) { return [&p, f] { return p.*f; }; };
  // Either earth pressure read from the file or generated p-y curves is enough to enable the soil
  // and wall-configuration items.
  auto soil = [&p] { return p.EarthPressureFromFile || p.GeneratePYCurves; };
  // Option 1 is the first earth-pressure item, pressure specified by the user
  // (SetEarthPressureOption(i + 1) with i = 0); only then is the distributed pressure table
  // enabled.
  auto distributed = [&p] { return p.EarthPressureOption == 1; };
  // The long-term submenus replace the short-term items (only unstaged).
  auto short_term = [&p] { return !(p.LongTermAnalysis && p.StageCount == 1); };

  commands_.Add({.name = "DataTitle",
                 .caption = tr("&Title"),
                 .icon = Resource("title"),
                 .tool_tip = tr("Title"),
                 .run = dialog("TdlgTitle")});
  commands_.Add({.name = "DataProp",
                 .caption = tr("Wall &Properties"),
                 .icon = Resource("wall_properties"),
                 .tool_tip = tr("Wall Properties"),
                 .run = dialog("TDlgProp")});
  commands_.Add({.name = "DataCSD",
                 .caption = tr("&Wall Configuration"),
                 .icon = Resource("wall_configuration"),
                 .tool_tip = tr("Wall Configuration"),
                 .run = dialog("TdlgCSD"),
                 .enabled = soil});
  // The single soil item is visible exactly when the Short-Term/Long-Term submenu is not:
  // short_term is false only with long-term analysis on and one stage, the one case UpdateCommands
  // shows the submenu.
  commands_.Add({.name = "DataAxLoads",
                 .caption = tr("&Soil Layer Data"),
                 .run = table(t.SoilLayers()),
                 .enabled = soil,
                 .visible = short_term});
  // The Short-Term and Long-Term items carry no enabled check of their own; they are reached
  // through the submenu, whose menu action UpdateCommands enables with the same soil rule.
  commands_.Add(
      {.name = "DataSoilShort", .caption = tr("Short-Term"), .run = table(t.SoilLayers())});
  commands_.Add(
      {.name = "DataSoilLong", .caption = tr("Long-Term"), .run = table(t.LongTermSoilLayers())});
  // Paired with the DataLoading submenu in the same way as the soil item: visible unless long-term
  // analysis is on with one stage.
  commands_.Add({.name = "DistributedActiveEarthPressureMenu",
                 .caption = tr("&Distributed Active Earth Pressure"),
                 .run = table(t.DistributedLoads()),
                 .enabled = distributed,
                 .visible = short_term});
  commands_.Add(
      {.name = "DataLoadShort", .caption = tr("Short-Term"), .run = table(t.DistributedLoads())});
  commands_.Add({.name = "DataLoadLong",
                 .caption = tr("Long-Term"),
                 .run = table(t.LongTermDistributedLoads())});
  commands_.Add({.name = "DataRebar",
                 .caption = tr("&Additional Surcharge Loads"),
                 .run = dialog(kSurchargeDialog),
                 .enabled = flag(&TProgramData::ApplyAdditionalSurcharge)});
  commands_.Add({.name = "DataBoundCond",
                 .caption = tr("&Concentrated Loads on the Wall"),
                 .run = dialog("TDlgConLoads"),
                 .enabled = flag(&TProgramData::ApplyConcentratedLoads)});
  commands_.Add({.name = "TiebackGroundAnchorData1",
                 .caption = tr("Tieback (&Ground Anchor) Data"),
                 .run = dialog("TDlgTieback"),
                 .enabled = flag(&TProgramData::ApplyTiebacks)});
  commands_.Add({.name = "DataSoilLayer",
                 .caption = tr("&Boundary Condition on Deflection or Slope"),
                 .run = table(t.Restraints()),
                 .enabled = flag(&TProgramData::ApplyRestraints)});
  commands_.Add({.name = "DataPYMod",
                 .caption = tr("Modification &Factors for p-y Curves"),
                 .run = table(t.PYModificationFactors()),
                 .enabled = flag(&TProgramData::ApplyPYModification)});
  // Unlike the other tables, the external p-y curve sets open modal.
  commands_.Add({.name = "DataPYCurves",
                 .caption = tr("Sets of &External p-y Curves"),
                 .run = table(t.ExternalPYCurves(), true),
                 .enabled = flag(&TProgramData::ApplyExternalPYCurves)});
  commands_.Add({.name = "DataSoilSpring",
                 .caption = tr("&Lateral Springs and Rotational Restraints"),
                 .run = dialog("TDlgSpring"),
                 .enabled = flag(&TProgramData::ApplyLateralSprings)});
  commands_.Add({.name = "DataEICurves",
                 .caption = tr("Sets of Nonlinear &Moment vs EI Curves"),
                 .run = table(t.MEICurves(), true),
                 .enabled = flag(&TProgramData::ApplyMEICurves)});
  // Toolbar only.
  commands_.Add({.name = "ToolSoilLayers",
                 .caption = tr("Soil Layers"),
                 .icon = Resource("soil_layers"),
                 .tool_tip = tr("Soil Layers"),
                 .run = table(t.SoilLayers()),
                 // As the Data menu's item: the soil must be used, and with
                 // long-term analyses the menu offers the two tables instead.
                 .enabled = [&p, soil] { return soil() && !p.LongTermAnalysis; }});
}

// p is captured by reference in the checked and enabled callbacks, so they always reflect the
// current data.
void TMainForm::CreateOptionCommands() {
  const TProgramData& p = Data();
  // Row i sets unit system i + 1: English is 1, SI is 2, Other is 3.
  const char* unit_items[][2] = {{"OptionsEnglish", "&English Units (lbs, in)"},
                                 {"OptionsSI", "&SI Units (kN, m)"},
                                 {"OptionsOtherUnits", "&Other Units (F, L)"}};
  // checked clamps the stored system into 1..3, so an out-of-range value still checks exactly one
  // item: 0 shows as English and 5 as Other; the shared group name is how CreateMenus collects
  // them for the Units submenu.
  for (int i = 0; i < 3; ++i)
    commands_.Add({.name = unit_items[i][0],
                   .caption = tr(unit_items[i][1]),
                   .run = [this, i](bool) { SetUnits(i + 1); },
                   .checked = [&p, i] { return std::clamp(p.UnitSystem(), 1, 3) == i + 1; },
                   .group = "Units"});
  // Row i sets earth-pressure option i + 1: user-specified is 1, triangular 2, trapezoidal 3.
  const char* pressure_items[][2] = {
      {"OptionsPressureUser", "Earth-Pressure Specified by &User"},
      {"OptionsPressureTriangular", "Generate &Triangular-Distribution Earth-Pressure"},
      {"OptionsPressureTrapezoidal",
       "Generate T&rapezoidal-Distribution Pressure (Anchored Walls)"}};
  for (int i = 0; i < 3; ++i)
    commands_.Add({.name = pressure_items[i][0],
                   .caption = tr(pressure_items[i][1]),
                   .run = [this, i](bool) { SetEarthPressureOption(i + 1); },
                   // An option of 0 (read from an older file) shows as the first.
                   .checked = [&p, i] { return std::clamp(p.EarthPressureOption, 1, 3) == i + 1; },
                   .group = "EarthPressure"});
  // The option switches: item name, menu caption, the document's option,
  // when it can be switched.
  struct Toggle {
    const char* name;
    const char* caption;
    // The project option's key: FindOption looks it up here and SetOption receives it when the
    // item is clicked.
    const char* option;
    // Empty for every row but the long-term switch, the only one with a condition of its own here.
    std::function<bool()> enabled;
  };
  const Toggle toggles[] = {
      {"OptionsKPYOP", "Generate &p-y Curves", "GeneratePYCurves", {}},
      {"OptionsConcentrate", "Apply &Concentrated Loads", "ApplyConcentratedLoads", {}},
      {"ApplyTiebackGroundAnchor1", "Apply &Tieback (Ground  Anchor)", "ApplyTiebacks", {}},
      {"OptionsTipRes", "Apply &Restraints on Deflection or Slope", "ApplyRestraints", {}},
      {"OptionsPYCurves",
       "Apply User Specified p-y Curves (&External)",
       "ApplyExternalPYCurves",
       {}},
      {"OptionsLateralSpring",
       "Apply &Lateral Springs and Rotation Restraints",
       "ApplyLateralSprings",
       {}},
      {"OptionsPYMod", "Apply External p-y &Modification Factors ", "ApplyPYModification", {}},
      {"OptionsSurcharge", "Apply Additional Surc&harge Loads", "ApplyAdditionalSurcharge", {}},
      {"OptionsEICurves", "Apply Nonlinear Moment vs E&I Curves", "ApplyMEICurves", {}},
      // Long-term and staged analyses exclude each other.
      {"OptionsLong", "Conduct Short-Term and Long-Term &Analyses", "LongTermAnalysis",
       [&p] { return p.StageCount == 1; }},
  };
  for (const Toggle& g : toggles) {
    const project::ProjectOption* option = project::FindOption(g.option);
    // qFatal aborts, so a key that names no project option is found the first time the window is
    // built, not later when the item is used.
    if (!option) qFatal("no project option %s", g.option);
    // The member pointer is copied out once so the checked callback reads p.*flag directly on each
    // evaluation instead of looking the option up again.
    const auto flag = option->flag;
    // run hands the action's new checked state to SetOption with the key; the check mark itself
    // always comes from checked reading the flag back from the data, so a refused change shows the
    // old state.
    commands_.Add({.name = g.name,
                   .caption = tr(g.caption),
                   .run = [this, key = g.option](bool on) { SetOption(key, on); },
                   .enabled = g.enabled,
                   .checked = [&p, flag] { return p.*flag; }});
  }
  // Checked whenever the project has more than one stage and disabled while long-term analysis is
  // on, the other half of the exclusion above; it opens the staging dialog with true as second
  // argument, where ToolStaged passes false.
  commands_.Add({.name = "OptionsStaged",
                 .caption = tr("Conduct &Staged-Construction Analysis..."),
                 .run = [this](bool) { children_->ShowDialog("TDlgStaged", true); },
                 .enabled = [&p] { return !p.LongTermAnalysis; },
                 .checked = [&p] { return p.StageCount > 1; }});
  commands_.Add({.name = "OptionofTexeEditor1",
                 .caption = tr("&Option of Text Editor..."),
                 .run = [this](bool) { children_->ShowDialog("TDlgOptions"); }});
  // The toolbar's entry to the same dialog: no check mark, and false as the dialog's second
  // argument.
  commands_.Add({.name = "ToolStaged",
                 .caption = tr("Stage Construction Option"),
                 .icon = Resource("stages"),
                 .tool_tip = tr("Stage Construction Option"),
                 .run = [this](bool) { children_->ShowDialog("TDlgStaged", false); },
                 .enabled = [&p] { return !p.LongTermAnalysis; }});
}

void TMainForm::CreateStageCommands() {
  const TProgramData& p = Data();
  // A stage item is enabled only in a staged project and only up to its stage count: with 3
  // stages, Stage1 to Stage3 are enabled and higher numbers are greyed.
  for (int k = 1; k <= project::kMaxStages; ++k)
    commands_.Add({.name = QStringLiteral("Stage%1").arg(k),
                   .caption = tr("Stage &%1").arg(k),
                   .run = [this, k](bool) { SwitchToStage(k); },
                   .enabled = [&p, k] { return p.StageCount > 1 && k <= p.StageCount; },
                   .checked = [&p, k] { return k == p.CurrentStage; }});
  // Enabled in any staged project; it only commits and reports, since the stages live in the
  // project until Save.
  commands_.Add({.name = "SaveCurrentStage",
                 .caption = tr("Update &Current Stage"),
                 .run = [this](bool) { SaveCurrentStage(); },
                 .enabled = [&p] { return p.StageCount > 1; }});
  // Copying needs a previous stage: enabled from stage 2 on, and only when the project has more
  // than one stage.
  commands_.Add({.name = "CopyPreviousStage",
                 .caption = tr("Copy &Previous Stage"),
                 .run = [this](bool) { CopyPreviousStage(); },
                 .enabled = [&p] { return p.StageCount > 1 && p.CurrentStage > 1; }});
  // The five stage buttons of the toolbar.
  for (int k = 1; k <= project::kMaxStages; ++k)
    stage_buttons_.append(
        commands_.Add({.name = QStringLiteral("ToolStage%1").arg(k),
                       .caption = QString::number(k),
                       .tool_tip = tr("Stage Const. %1").arg(k),
                       .run = [this, k](bool) { SwitchToStage(k); },
                       .checked = [&p, k] { return k == p.CurrentStage; },
                       .visible = [&p, k] { return p.StageCount > 1 && k <= p.StageCount; },
                       .group = "StageButtons"}));
}

void TMainForm::CreateResultCommands(QStyle* st) {
  auto call = [this](void (TMainForm::*slot)()) { return [this, slot](bool) { (this->*slot)(); }; };
  // exists(ext) checks on every evaluation whether the file DataFilePath gives for that extension
  // is on disk, since runs and other programs create and remove these files; CompInput passes
  // nullptr.
  auto exists = [this](const char* extension) {
    return [this, extension] { return QFileInfo::exists(DataFilePath(extension)); };
  };
  // ClearlyGreyed gives the play icon an unmistakable disabled look; the command is disabled while
  // a run is in progress, so a second run cannot be started from here meanwhile.
  commands_.Add({.name = "CompRun",
                 .caption = tr("&Run Analysis"),
                 .icon = ClearlyGreyed(st->standardIcon(QStyle::SP_MediaPlay)),
                 .tool_tip = tr("Run Analysis"),
                 .status_tip = tr("Save the project and run the analysis"),
                 .run = call(&TMainForm::RunAnalysis),
                 .enabled = [this] { return !RunInProgress(); }});
  commands_.Add({.name = "CompEmbedment",
                 .caption = tr("&Embedment Study..."),
                 .run = call(&TMainForm::ShowEmbedmentStudy)});
  commands_.Add({.name = "CompSection",
                 .caption = tr("Section &Check..."),
                 .run = call(&TMainForm::ShowSectionCheck)});
  commands_.Add({.name = "CompLimit",
                 .caption = tr("&Limit Equilibrium..."),
                 .status_tip = tr("Theoretical embedment, factor of safety and support force by "
                                  "limit equilibrium"),
                 .run = call(&TMainForm::ShowLimitEquilibrium)});
  // Each text command is enabled only while its own file exists; the output-based ones, CompOutput
  // and ToolViewOutput, check the same ".kv5o" file.
  commands_.Add({.name = "CompInput",
                 .caption = tr("Edit I&nput Text"),
                 .run = call(&TMainForm::EditInputText),
                 .enabled = exists(nullptr)});
  commands_.Add({.name = "CompKernel",
                 .caption = tr("Edit &Processor-Run Notes"),
                 .run = call(&TMainForm::EditRunNotes),
                 .enabled = exists(".kv5r")});
  commands_.Add({.name = "CompOutput",
                 .caption = tr("Edit &Output Text"),
                 .run = call(&TMainForm::EditOutputText),
                 .enabled = exists(".kv5o")});
  commands_.Add({.name = "ToolViewOutput",
                 .caption = tr("View Output File"),
                 .icon = ClearlyGreyed(st->standardIcon(QStyle::SP_FileDialogContentsView)),
                 .tool_tip = tr("View Output File"),
                 .run = call(&TMainForm::ViewOutputFile),
                 .enabled = exists(".kv5o")});
  commands_.Add({.name = "CompLayers",
                 .caption = tr("&View Wall Geometry"),
                 .icon = Resource("soil_profile"),
                 .tool_tip = tr("View Soil Profile"),
                 .run = call(&TMainForm::ShowWallGeometry)});
  commands_.Add({.name = "View3D",
                 .caption = tr("&3D View"),
                 .icon = Resource("view3d"),
                 .tool_tip = tr("3D View"),
                 .run = call(&TMainForm::Show3DView)});
  // A null icon or hint leaves the icon or tooltip empty; each graph's enabled check calls
  // GraphEnabled with the action name.
  for (const GraphItem& g : kGraphItems)
    commands_.Add({.name = g.name,
                   .caption = tr(g.caption),
                   .icon = g.icon ? Resource(g.icon) : QIcon(),
                   .tool_tip = g.hint ? tr(g.hint) : QString(),
                   .run = call(g.slot),
                   .enabled = [this, name = QString(g.name)] { return GraphEnabled(name); }});
  // Enabled only while GraphsAvailable reports graphs to export.
  commands_.Add({.name = "ExportExcel",
                 .caption = tr("&Export Plots To Excel"),
                 .run = call(&TMainForm::ExportToExcel),
                 .enabled = [this] { return GraphsAvailable(); }});
}

void TMainForm::CreateWindowAndHelpCommands() {
  auto call = [this](void (TMainForm::*slot)()) { return [this, slot](bool) { (this->*slot)(); }; };
  commands_.Add({.name = "WindowCascade", .caption = tr("&Cascade"), .run = [this](bool) {
                   children_->Cascade();
                 }});
  commands_.Add(
      {.name = "WindowTile", .caption = tr("&Tile"), .run = [this](bool) { children_->Tile(); }});
  commands_.Add({.name = "WindowResetPlaces",
                 .caption = tr("&Reset Window Positions"),
                 .status_tip = tr("Forget where the windows were left and cascade them at the "
                                  "size of their content"),
                 .run = [this](bool) { children_->ResetPlaces(); }});
  commands_.Add(
      {.name = "WindowArrangeIcons", .caption = tr("&Arrange Icons"), .run = [this](bool) {
         // The minimized children in a row along the bottom.
         int x = 0;
         // Only minimized children move: they line up left to right along the bottom, each one
         // placed after the previous one's width; normal and maximized windows keep their place.
         for (QMdiSubWindow* w : mdi_->subWindowList()) {
           if (!w->isMinimized()) continue;
           // Viewport height minus window height puts the window's bottom edge on the viewport's
           // bottom edge.
           w->move(x, mdi_->viewport()->height() - w->height());
           x += w->width();
         }
       }});
  commands_.Add({.name = "HelpContents",
                 .caption = tr("&Contents"),
                 .shortcuts = QKeySequence::keyBindings(QKeySequence::HelpContents),
                 .run = call(&TMainForm::ShowHelpContents)});
  commands_.Add({.name = "UserssManual1",
                 .caption = tr("&User's Manual"),
                 .run = call(&TMainForm::ShowUsersManual)});
  commands_.Add({.name = "Tec1",
                 .caption = tr("&Technical Manual"),
                 .status_tip = tr("The technical manual is part of the user's guide"),
                 .run = call(&TMainForm::ShowTechnicalManual)});
  commands_.Add({.name = "CheckforUpdates1",
                 .caption = tr("Chec&k for Updates"),
                 .run = call(&TMainForm::CheckForUpdates),
                 .enabled = [] {
                   // The settings are read on every evaluation because the update address is a
                   // setting, not part of the project; an empty or missing UpdateAddress greys the
                   // item.
                   QSettings s(kSettingsOrganization, kSettingsApplication);
                   s.beginGroup(kSettingsGroup);
                   return !s.value("UpdateAddress").toString().isEmpty();
                 }});
  commands_.Add({.name = "HelpAbout",
                 .caption = tr("&About..."),
                 .run = call(&TMainForm::ShowAbout),
                 .role = QAction::AboutRole});
}

void TMainForm::CreateMenus() {
  // Makes a top-level menu (null parent) or a submenu, gives both the menu and its menu action the
  // object name, and records it in menus_ so Menu(name) can find it; UpdateCommands and
  // UpdateDisabledTips look menus up this way.
  auto add_menu = [this](QMenu* parent, const QString& name, const QString& caption) {
    QMenu* m = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    menus_.insert(name, m);
    return m;
  };
  auto add = [this](QMenu* menu, std::initializer_list<const char*> names) {
    for (const char* n : names) menu->addAction(Action(n));
  };
  // Opening a menu lets the active child commit its input first; it
  // changes nothing in the project.
  auto commits_first = [this](QMenu* menu) {
    // The result of ActiveChildCommits is ignored: the menu opens whether the child commits or
    // not.
    connect(menu, &QMenu::aboutToShow, this, [this] { ActiveChildCommits(); });
  };
  QMenu* file = add_menu(nullptr, "FileMenu", tr("&File"));
  add(file, {"FileNew", "FileOpen", "FileSave", "FileSaveAs"});
  file->addSeparator();
  add(file, {"FileExportPackage"});
  file->addSeparator();
  // The recent-file actions sit between two separators; recent_separator_ is kept so
  // UpdateFileMenu can hide it when there are no recent files.
  file->addActions(recent_actions_);
  recent_separator_ = file->addSeparator();
  file->addAction(Action("FileExit"));
  commits_first(file);
  // Qt calls slots in connection order, so the active child commits first and the recent-file
  // captions are refreshed after.
  connect(file, &QMenu::aboutToShow, this, &TMainForm::UpdateFileMenu);

  QMenu* edit = add_menu(nullptr, "EditMenu", tr("&Edit"));
  add(edit, {"EditUndo", "EditRedo"});
  edit->addSeparator();
  edit->addAction(Action("EditHistory"));
  commits_first(edit);

  QMenu* data_menu = add_menu(nullptr, "DataMenu", tr("&Data"));
  // Each two-version table appears twice, as a single item and as a Short-Term/Long-Term submenu;
  // the visibility rules in CreateDataCommands and UpdateCommands make exactly one of each pair
  // show.
  add(data_menu, {"DataTitle", "DataProp", "DataCSD", "DataAxLoads"});
  QMenu* soil = add_menu(data_menu, "SoilLayerDataMenu", tr("&Soil Layer Data"));
  add(soil, {"DataSoilShort", "DataSoilLong"});
  data_menu->addAction(Action("DistributedActiveEarthPressureMenu"));
  QMenu* loading = add_menu(data_menu, "DataLoading", tr("&Distributed Active Earth Pressure"));
  add(loading, {"DataLoadShort", "DataLoadLong"});
  add(data_menu, {"DataRebar", "DataBoundCond", "TiebackGroundAnchorData1", "DataSoilLayer",
                  "DataPYMod", "DataPYCurves", "DataSoilSpring", "DataEICurves"});
  commits_first(data_menu);
  // A greyed item's tooltip names the option that enables it.
  data_menu->setToolTipsVisible(true);

  QMenu* options = add_menu(nullptr, "OptionsMenu", tr("&Options"));
  QMenu* units = add_menu(options, "OptionsUnits", tr("&Units"));
  // commands_.Group returns the actions created with that group name, here the three unit-system
  // items.
  units->addActions(commands_.Group("Units"));
  QMenu* pressure = add_menu(options, "OptionsKoutpt", tr("Earth-Pressure Optio&ns"));
  pressure->addActions(commands_.Group("EarthPressure"));
  options->addSeparator();
  add(options, {"OptionsKPYOP", "OptionsConcentrate", "ApplyTiebackGroundAnchor1", "OptionsTipRes",
                "OptionsPYCurves", "OptionsLateralSpring", "OptionsPYMod", "OptionsSurcharge",
                "OptionsEICurves"});
  options->addSeparator();
  add(options, {"OptionsLong", "OptionsStaged"});
  options->addSeparator();
  options->addAction(Action("OptionofTexeEditor1"));
  commits_first(options);
  options->setToolTipsVisible(true);

  QMenu* stage = add_menu(nullptr, "StageMenu", tr("&Stage Construction"));
  // The stage items in stage order; UpdateCommands hides the whole menu in an unstaged project.
  for (int k = 1; k <= project::kMaxStages; ++k)
    stage->addAction(Action(QStringLiteral("Stage%1").arg(k)));
  stage->addSeparator();
  add(stage, {"SaveCurrentStage", "CopyPreviousStage"});
  commits_first(stage);

  QMenu* comp = add_menu(nullptr, "ComputationMenu", tr("&Computation"));
  comp->addAction(Action("CompRun"));
  comp->addAction(Action("CompEmbedment"));
  comp->addAction(Action("CompSection"));
  comp->addAction(Action("CompLimit"));
  comp->addSeparator();
  add(comp, {"CompInput", "CompKernel", "CompOutput"});
  comp->addSeparator();
  add(comp, {"CompLayers", "View3D"});
  commits_first(comp);
  // The result files come and go outside the project.
  connect(comp, &QMenu::aboutToShow, this, &TMainForm::UpdateResultFileCommands);

  QMenu* graphics = add_menu(nullptr, "GraphicsMenu", tr("&Graphics"));
  for (const GraphItem& g : kGraphItems) graphics->addAction(Action(g.name));
  graphics->addSeparator();
  graphics->addAction(Action("ExportExcel"));
  commits_first(graphics);
  connect(graphics, &QMenu::aboutToShow, this, &TMainForm::UpdateResultFileCommands);

  // The separator closes the fixed items; UpdateWindowMenu appends one item per child window after
  // it each time the menu opens.
  QMenu* window = add_menu(nullptr, "ArrangeMenu", tr("&Window"));
  add(window, {"WindowCascade", "WindowTile", "WindowArrangeIcons", "WindowResetPlaces"});
  window->addSeparator();
  connect(window, &QMenu::aboutToShow, this, &TMainForm::UpdateWindowMenu);

  QMenu* help = add_menu(nullptr, "HelpMenu", tr("&Help"));
  add(help, {"HelpContents", "UserssManual1", "Tec1"});
  help->addSeparator();
  help->addAction(Action("CheckforUpdates1"));
  help->addSeparator();
  help->addAction(Action("HelpAbout"));
  commits_first(help);
  // The update address is a setting, not part of the project.
  connect(help, &QMenu::aboutToShow, this, [this] { commands_.Update(); });
}

// The toolbar shares the menus' action objects, so enabled, checked, visible and tooltip states
// stay the same in both places.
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
  // Only graphs with a hint get a button, which leaves the combined earth pressure item in the
  // menu alone.
  for (const GraphItem& g : kGraphItems)
    if (g.hint) toolbar_->addAction(Action(g.name));
  toolbar_->addSeparator();
  for (QAction* b : stage_buttons_) toolbar_->addAction(b);
}

// ---------------------------------------------------------------------------
// Following the project

void TMainForm::UpdateCommands() {
  // commands_.Update goes first; the two submenus are made in CreateMenus, not as commands, so
  // their menu actions are set here with the same rules as short_term and soil.
  commands_.Update();
  const TProgramData& p = Data();
  const bool soil = p.EarthPressureFromFile || p.GeneratePYCurves;
  // The exact opposite of short_term in CreateDataCommands, so either the single item or the
  // submenu shows, never both and never neither.
  const bool submenus = p.LongTermAnalysis && p.StageCount == 1;
  Menu("SoilLayerDataMenu")->menuAction()->setVisible(submenus);
  Menu("SoilLayerDataMenu")->menuAction()->setEnabled(soil);
  Menu("DataLoading")->menuAction()->setVisible(submenus);
  Menu("DataLoading")->menuAction()->setEnabled(p.EarthPressureOption == 1);
  // Must follow every enabled state set above, since each tooltip is picked by isEnabled.
  UpdateDisabledTips();
  const bool staged = p.StageCount > 1;
  // The Stage Construction menu appears only with more than one stage; the status label then shows
  // the current stage and is emptied otherwise.
  Menu("StageMenu")->menuAction()->setVisible(staged);
  status_label_->setText(staged ? QString::fromStdString(project::StageStatusText(p.CurrentStage))
                                : QString());
}

// What switches a greyed command on, in its tooltip (menus and toolbar);
// an enabled one shows its own tooltip again.
void TMainForm::UpdateDisabledTips() {
  // caption(name) reads an item's menu text without mnemonics, so a tip names the switch as the
  // user sees it in the menu.
  auto caption = [this](const char* item) { return PlainCaption(Action(item)->text()); };
  auto switch_on = [&](const char* option) {
    return tr("Switch on \"%1\" in the Options menu to use this item.").arg(caption(option));
  };
  const QString soil = switch_on("OptionsKPYOP");
  // The submenu title is read from the menu with its '&' marks removed, so the tip points to it by
  // its visible name.
  const QString user_pressure =
      tr("Choose \"%1\" in Options > %2 to use this item.")
          .arg(caption("OptionsPressureUser"), Menu("OptionsKoutpt")->title().remove('&'));
  const QString long_term_off =
      tr("Switch off \"%1\" in the Options menu to use this item.").arg(caption("OptionsLong"));
  // The toolbar soil button is also greyed with long-term analysis on, where "switch on" would be
  // wrong advice, so it gets its own reason then.
  const QString soil_long_term =
      Data().LongTermAnalysis
          ? tr("With short-term and long-term analyses, choose Data > Soil Layer Data > "
               "Short-Term or Long-Term.")
          : soil;
  const std::pair<QAction*, QString> tips[] = {
      {Action("DataCSD"), soil},
      {Action("DataAxLoads"), soil},
      {Menu("SoilLayerDataMenu")->menuAction(), soil},
      {Action("ToolSoilLayers"), soil_long_term},
      {Action("DistributedActiveEarthPressureMenu"), user_pressure},
      {Menu("DataLoading")->menuAction(), user_pressure},
      {Action("DataRebar"), switch_on("OptionsSurcharge")},
      {Action("DataBoundCond"), switch_on("OptionsConcentrate")},
      {Action("TiebackGroundAnchorData1"), switch_on("ApplyTiebackGroundAnchor1")},
      {Action("DataSoilLayer"), switch_on("OptionsTipRes")},
      {Action("DataPYMod"), switch_on("OptionsPYMod")},
      {Action("DataPYCurves"), switch_on("OptionsPYCurves")},
      {Action("DataSoilSpring"), switch_on("OptionsLateralSpring")},
      {Action("DataEICurves"), switch_on("OptionsEICurves")},
      {Action("OptionsStaged"), long_term_off},
      {Action("ToolStaged"), long_term_off},
      {Action("OptionsLong"),
       tr("Set one stage in \"%1\" to use this item.").arg(caption("OptionsStaged"))},
      {Action("ToolViewOutput"), tr("There is no report yet: run the analysis first.")},
      {Action("CompOutput"), tr("There is no report yet: run the analysis first.")},
  };
  for (const auto& [action, why] : tips) {
    // The tooltip the command has of its own (none when it only repeats
    // the caption), kept the first time round.
    if (!action->property("own_tip").isValid())
      action->setProperty("own_tip", action->toolTip() == PlainCaption(action->text())
                                         ? QString()
                                         : action->toolTip());
    // A disabled item shows why, e.g. DataRebar with surcharges off reads: Switch on "Apply
    // Additional Surcharge Loads" in the Options menu to use this item; an enabled one gets its
    // saved own tip back, or none.
    action->setToolTip(action->isEnabled() ? action->property("own_tip").toString() : why);
  }
}

void TMainForm::UpdateFileMenu() {
  const QString dir = QDir::currentPath();
  // Slots past recent_.Count() are hidden; used ones get fresh text each time the menu opens.
  for (int i = 0; i < kMaxRecentFiles; ++i) {
    QAction* a = recent_actions_[i];
    const bool used = i < recent_.Count();
    a->setVisible(used);
    if (used) a->setText(recent_.MenuText(i, dir));
  }
  // With no recent files the separator after them is hidden, so two separators never sit next to
  // each other.
  recent_separator_->setVisible(recent_.Count() > 0);
}

// Re-evaluates all commands as a results menu opens, since report and plot files can appear or
// vanish between other updates.
void TMainForm::UpdateResultFileCommands() {
  commands_.Update();
}

void TMainForm::UpdateWindowMenu() {
  QMenu* menu = Menu("ArrangeMenu");
  // The items of the last opening are taken out and deleted before the list is rebuilt, so a
  // closed window never lingers in the menu.
  for (QAction* a : window_actions_) {
    menu->removeAction(a);
    a->deleteLater();
  }
  window_actions_.clear();
  const auto children = mdi_->subWindowList();
  QMdiSubWindow* active = mdi_->activeSubWindow();
  // At most 50 windows are listed; the active one carries the check mark.
  for (int i = 0; i < children.size() && i < 50; ++i) {
    QMdiSubWindow* w = children[i];
    auto* a = menu->addAction(w->windowTitle());
    a->setCheckable(true);
    a->setChecked(w == active);
    // QPointer becomes null when the window is closed, so an item outliving its window does
    // nothing instead of touching a deleted window.
    QPointer<QMdiSubWindow> target(w);
    connect(a, &QAction::triggered, this, [this, target] {
      if (!target) return;
      // A minimized target is restored first so activating it actually shows it.
      if (target->isMinimized()) target->showNormal();
      mdi_->setActiveSubWindow(target);
    });
    window_actions_.append(a);
  }
}

// ---------------------------------------------------------------------------
// Options and stages

void TMainForm::EditDocument(const std::function<void()>& edit) {
  // The active child must commit its pending input first; if it does not, the edit is not
  // attempted.
  if (!ActiveChildCommits()) return;
  try {
    // A std::exception from the edit ends it with a warning showing its message; other exception
    // types are not caught here.
    edit();
  } catch (const std::exception& e) {
    // Refused (a long-term analysis of a staged project, ...): nothing
    // changed.
    dialogs_->Warning(e.what());
  }
}

void TMainForm::SetOption(const char* key, bool on) {
  // The by-reference captures of key and on hold because EditDocument calls the lambda before it
  // returns.
  EditDocument([&] { document_->SetOption(key, on); });
}

void TMainForm::SetUnits(int system) {
  EditDocument([&] { document_->SetUnitSystem(system); });
}

void TMainForm::SetEarthPressureOption(int option) {
  EditDocument([&] { document_->SetEarthPressureOption(option); });
}

void TMainForm::SwitchToStage(int stage) {
  // Does nothing in an unstaged project or for a stage beyond the count, e.g. stage 4 when there
  // are 3.
  if (Data().StageCount <= 1 || stage > Data().StageCount) return;
  EditDocument([&] { document_->ShowStage(stage); });
}

// The stages live in the project while it is open; Save writes their files.
void TMainForm::SaveCurrentStage() {
  // Only commits and reports; nothing is written here, because the stages stay in the project
  // until Save writes their files.
  if (!ActiveChildCommits()) return;
  statusBar()->showMessage(tr("Stage %1 is kept in the project as it is edited; Save writes the "
                              "stage files beside the data file.")
                               .arg(Data().CurrentStage),
                           8000);
}

void TMainForm::CopyPreviousStage() {
  const int k = Data().CurrentStage;
  // Needs a staged project and a current stage of 2 or more; the active child commits before the
  // question is asked, and a refusal ends it there.
  if (Data().StageCount < 2 || k < 2 || !ActiveChildCommits()) return;
  // On stage 3 it asks about copying Stage 2 to Stage 3; answering no leaves the project
  // unchanged.
  if (!dialogs_->YesNo("Do you want to copy all information from Stage " + std::to_string(k - 1) +
                       " to Stage " + std::to_string(k)))
    return;
  // EditDocument has the active child commit a second time before the copy is made.
  EditDocument([&] { document_->CopyPreviousStage(); });
}

}  // namespace korvex::ui
