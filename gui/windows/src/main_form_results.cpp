// Results of the main window: the report and result files in the text
// viewer or editor, the graphs, the side view and the 3-D view, export.
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QStatusBar>
#include <vector>

#include "korvex/drawings/drawings.h"
#include "korvex/graphs/plot_form.h"
#include "korvex/library/names_file_writer.h"
#include "korvex/package/package_export.h"
#include "korvex/project/data_file_names.h"
#include "korvex/windows/embedment_study_window.h"
#include "korvex/windows/export_dialog.h"
#include "korvex/windows/limit_equilibrium_window.h"
#include "korvex/windows/main_form.h"
#include "korvex/windows/section_check_window.h"
#include "korvex/windows/text_viewer.h"

namespace korvex::ui {

namespace {

// The deflected wall of the results: from the analysis in memory after a
// run, else from the plot-data file beside the data file.
drawings::DeflectionProfile Deflection(const graphs::GraphSet& graphs, bool results,
                                       const QString& plot) {
  if (results && graphs.Analysis()) return drawings::LastDeflectionProfile(*graphs.Analysis());
  return QFileInfo::exists(plot) ? drawings::ReadLastDeflectionProfile(plot.toStdString())
                                 : drawings::DeflectionProfile{};
}

}  // namespace

QString TMainForm::DataFilePath(const char* extension) const {
  const QString data_file =
      QFileInfo(QString::fromStdString(Data().DataFileName)).absoluteFilePath();
  return extension
             ? QString::fromStdString(project::with_extension(data_file.toStdString(), extension))
             : data_file;
}

// ---------------------------------------------------------------------------
// Text files

void TMainForm::OpenTextFile(const QString& path, const QString& place) {
  if (!editor_path_.isEmpty()) {
    if (!QProcess::startDetached(editor_path_, {path})) dialogs_->Error(kEditorError);
    return;
  }
  if (TTextViewer* v = TextViewer(path)) {
    v->LoadFile(QFileInfo(path).absoluteFilePath());
    if (!place.isEmpty()) v->FindNext(place);
    mdi_->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(v->parentWidget()));
    return;
  }
  auto* viewer = new TTextViewer;
  if (!viewer->LoadFile(QFileInfo(path).absoluteFilePath())) {
    delete viewer;
    dialogs_->Error("The file " + QDir::toNativeSeparators(path).toStdString() +
                    " could not be read.\nRun the analysis first, or check the file.");
    return;
  }
  QMdiSubWindow* w = children_->Add(viewer);
  w->resize(QSize(760, 520).boundedTo(mdi_->viewport()->size()));
  if (!place.isEmpty()) viewer->FindNext(place);
}

void TMainForm::ShowEmbedmentStudy() {
  OpenEmbedmentStudy(*this);
}
void TMainForm::ShowSectionCheck() {
  OpenSectionCheck(*this);
}
void TMainForm::ShowLimitEquilibrium() {
  OpenLimitEquilibrium(*this);
}
void TMainForm::EditInputText() {
  OpenTextFile(DataFilePath(nullptr));
}
void TMainForm::EditRunNotes() {
  OpenTextFile(DataFilePath(".kv5r"));
}
void TMainForm::EditOutputText() {
  OpenTextFile(DataFilePath(".kv5o"));
}
void TMainForm::ViewOutputFile() {
  OpenTextFile(DataFilePath(".kv5o"));
}

// ---------------------------------------------------------------------------
// Graphs

// Reads the plot-data file beside an opened data file (silently: a file
// that cannot be read leaves the graphs disabled).
bool TMainForm::ReadPlotData(const QString& plot_file) {
  return ShowResults(plot_file,
                     [this](const QString& file) { return results_->ReadPlotFile(file); });
}

bool TMainForm::ShowResults(const QString& plot_file,
                            const std::function<bool(const QString&)>& fill) {
  struct OpenGraph {
    graphs::GraphKind kind;
    QRect geometry;
    Qt::WindowStates state;
  };
  // The graph windows are made again from the new results, where they were
  // and in the same place of the stacking order; the window the user works
  // in stays in front and active.
  QPointer<QMdiSubWindow> active = mdi_->activeSubWindow();
  std::vector<QPointer<QMdiSubWindow>> stacking;
  for (QMdiSubWindow* w : mdi_->subWindowList(QMdiArea::StackingOrder)) stacking.emplace_back(w);
  std::vector<OpenGraph> open;
  std::vector<std::size_t> places;  // of each open graph in the stacking order
  for (const graphs::GraphKind kind : graphs::kAllGraphs) {
    QWidget* form = graph_windows_->Window(kind);
    auto* sub = form ? qobject_cast<QMdiSubWindow*>(form->parentWidget()) : nullptr;
    if (!sub) continue;
    open.push_back({kind, sub->normalGeometry().isValid() ? sub->normalGeometry() : sub->geometry(),
                    sub->windowState()});
    for (std::size_t i = 0; i < stacking.size(); ++i)
      if (stacking[i] == sub) places.push_back(i);
    if (places.size() < open.size()) places.push_back(stacking.size());
    if (active == sub) active = nullptr;
    sub->close();
  }
  results_available_ = fill(plot_file);
  emit PlotDataRead(plot_file, results_available_);
  if (!results_available_) return false;
  QPointer<QMdiSubWindow> graph_active;
  for (std::size_t g = 0; g < open.size(); ++g) {
    QMdiSubWindow* sub = ShowGraphWindow(open[g].kind);
    if (!sub) continue;
    if (!(open[g].state & Qt::WindowMaximized)) {
      sub->showNormal();
      sub->setGeometry(open[g].geometry);
      if (open[g].state & Qt::WindowMinimized) sub->showMinimized();
    }
    if (places[g] < stacking.size()) stacking[places[g]] = sub;
    if (open[g].state & Qt::WindowActive) graph_active = sub;
  }
  // The stacking order as it was, bottom first; the active window on top.
  for (const QPointer<QMdiSubWindow>& w : stacking)
    if (w) w->raise();
  QMdiSubWindow* front = active ? active.data() : graph_active.data();
  if (front == nullptr && !stacking.empty()) front = stacking.back();
  if (front) mdi_->setActiveSubWindow(front);
  return true;
}

bool TMainForm::GraphsAvailable() const {
  return results_available_ && QFileInfo::exists(DataFilePath(".kv5p"));
}

bool TMainForm::GraphEnabled(const QString& item) const {
  if (!GraphsAvailable()) return false;
  if (item == "DefMomShear")
    return GraphEnabled("CompDef") && GraphEnabled("CompMom") && GraphEnabled("CompShear");
  return results_->GraphLineCount(item) > 1;
}

void TMainForm::ShowGraph(graphs::GraphKind kind) {
  // The commands are enabled by the graphics rule; reached otherwise they
  // say why nothing opens.
  if (!GraphEnabled(QLatin1String(graphs::CommandOf(kind).item))) {
    statusBar()->showMessage(
        tr("Results for this graph are not available: run the analysis first."), 8000);
    return;
  }
  ShowGraphWindow(kind);
}

QMdiSubWindow* TMainForm::ShowGraphWindow(graphs::GraphKind kind) {
  QWidget* form = graph_windows_->ShowWindow(kind);
  auto* sub = form ? qobject_cast<QMdiSubWindow*>(form->parentWidget()) : nullptr;
  // The program's icon, as every other child window has (a child without
  // one shows the toolkit's).
  if (sub) sub->setWindowIcon(windowIcon());
  return sub;
}

QWidget* TMainForm::GraphWindow(graphs::GraphKind kind) const {
  return graph_windows_->Window(kind);
}

void TMainForm::ShowPYCurves() {
  ShowGraph(graphs::GraphKind::kPYCurves);
}
void TMainForm::ShowDeflection() {
  ShowGraph(graphs::GraphKind::kDeflection);
}
void TMainForm::ShowMoment() {
  ShowGraph(graphs::GraphKind::kMoment);
}
void TMainForm::ShowShear() {
  ShowGraph(graphs::GraphKind::kShear);
}
void TMainForm::ShowNetReaction() {
  ShowGraph(graphs::GraphKind::kNetReaction);
}
void TMainForm::ShowDeflectionMomentShear() {
  ShowGraph(graphs::GraphKind::kDeflectionMomentShear);
}
void TMainForm::ShowEarthPressure() {
  ShowGraph(graphs::GraphKind::kEarthPressure);
}
void TMainForm::ShowEarthPressureCombined() {
  ShowGraph(graphs::GraphKind::kEarthPressureCombined);
}

// The export dialog: made once, its list rebuilt from the graphs each time
// it is shown; window-modal, so the window's own loop is not blocked.
void TMainForm::ExportToExcel() {
  if (!ActiveChildCommits()) return;
  if (!export_dlg_) {
    export_dlg_ = new TDlgExport(Dialogs(), this);
    export_dlg_->SetGraphs(graphs_);
    export_dlg_->data_file_path = [this] { return QString::fromStdString(Data().DataFileName); };
  }
  export_dlg_->open();
}

// The calculation package of the last run, from the data file that run
// analysed, written where the engineer chooses.
void TMainForm::ExportPackageToPdf() {
  if (!ActiveChildCommits()) return;
  const std::string& data_file = package_file_;
  FileDialogRequest request;
  request.save = true;
  request.title = tr("Export Calculation Package");
  request.initial_path = QString::fromStdString(package::DefaultPackagePath(data_file));
  request.filters = {QStringLiteral("PDF (*.pdf)")};
  const FileDialogAnswer answer = file_dialog_(this, request);
  if (answer.path.isEmpty()) return;
  package::PackageRequest job;
  job.data_file = data_file;
  job.data_text = package_text_;
  job.analysis = package_analysis_.get();
  job.analysed_at = package_time_;
  job.output = answer.path.toStdString();
  job.paper = package::PaperForLocale(QLocale());
  package::ExportCalculationPackage(*tables_, job, *dialogs_);
}

TDlgExport* TMainForm::ExportDialog() const {
  return export_dlg_;
}

// ---------------------------------------------------------------------------
// Drawings: one side view and one 3-D view at a time, brought to the front
// when they exist; they follow the project as it changes.

void TMainForm::ShowWallGeometry() {
  if (side_view_) {
    mdi_->setActiveSubWindow(side_view_);
    return;
  }
  side_view_ = children_->Add(drawings::OpenSideView(Data()));
}

void TMainForm::Show3DView() {
  if (view_3d_) {
    mdi_->setActiveSubWindow(view_3d_);
    return;
  }
  const drawings::DeflectionProfile profile =
      Deflection(graphs_, results_available_, DataFilePath(".kv5p"));
  view_3d_ = children_->Add(drawings::Open3DView(Data(), &profile));
}

QMdiSubWindow* TMainForm::SideViewWindow() const {
  return side_view_;
}
QMdiSubWindow* TMainForm::View3DWindow() const {
  return view_3d_;
}

void TMainForm::DrawingsFollowProject() {
  if (side_view_)
    if (auto* side = qobject_cast<drawings::TDlgSideView*>(side_view_->widget())) side->Refresh();
  if (view_3d_)
    if (auto* view = qobject_cast<drawings::TDlgView3D*>(view_3d_->widget())) view->Rebuild();
}

void TMainForm::RefreshDrawings() {
  DrawingsFollowProject();
  if (view_3d_) {
    if (auto* view = qobject_cast<drawings::TDlgView3D*>(view_3d_->widget()))
      view->SetDeflectionProfile(Deflection(graphs_, results_available_, DataFilePath(".kv5p")));
  }
}

}  // namespace korvex::ui
