/*
 * Writes a run's figures without a display. A FiguresSession starts the graphics system once and
 * keeps the definitions path. Each Write reads the data file into a fresh project and reads the
 * plot file, then writes the result graphs, a side view in three formats and a 3-D view into a
 * folder, listing what was written. The C entries at the end keep a session behind a void pointer
 * for a runner that loads this code as a plugin, with text going to the runner's sinks.
 */
#include "figures_command.h"

#include <QGuiApplication>
#include <exception>

#include "korvex/drawings/drawings.h"
#include "korvex/files/data_file_reader.h"
#include "korvex/graphs/graph_figures.h"
#include "korvex/plots/graph_set.h"
#include "korvex/project/data_file_names.h"
#include "korvex/project/program_data.h"
#include "korvex/project/project_tables.h"
#include "korvex/project/user_dialogs.h"
#include "output_plugins.h"
#include "qt_session.h"
#include "stream_dialogs.h"

namespace korvex::run {
namespace fs = std::filesystem;
struct FiguresSession::Impl {
  std::unique_ptr<QGuiApplication> app;  // null when one was already running
  fs::path definitions;
};

FiguresSession::FiguresSession(int& argc, char** argv, fs::path definitions)
    : impl_(std::make_unique<Impl>()) {
  // No display is needed: figures are drawn into pictures and files.
  impl_->app = StartGraphics(argc, argv);
  impl_->definitions = std::move(definitions);
}

FiguresSession::~FiguresSession() = default;

bool FiguresSession::Write(const fs::path& data_file, const fs::path& plot_file,
                           const fs::path& dir, std::ostream& out, std::ostream& err) {
  // The tables and the project are made anew on every call, so nothing read for one data file
  // carries over to the next.
  try {
    auto tables = project::ProjectTables::FromFile(impl_->definitions);
    project::TProgramData project(*tables);
    StreamDialogs dialogs(err);
    const std::string data = data_file.string();
    // A data file that cannot be read ends the call before the plot file is opened.
    if (!project::ReadWholeFile(project, data, project::FileVersionForPath(data), dialogs)) {
      err << "korvex-run: no figures: " << data << " could not be read\n";
      return false;
    }
    graphs::GraphSet graphs;
    if (!graphs.ReadPlotFile(plot_file.string(), project, nullptr)) {
      err << "korvex-run: no figures: the plot data " << plot_file.string()
          << " could not be read (" << graphs.LastError() << ")\n";
      return false;
    }
    graphs::FiguresWritten written = graphs::WriteFigures(graphs, dir);
    // Having no graph at all is reported, but it does not by itself make Write return false.
    if (written.files.empty() && written.errors.empty())
      err << "korvex-run: the run has no graph to draw\n";
    // The side view of the wall from the project, and the wall bent along
    // the last computed deflection where an OpenGL context can be made.
    for (const char* ext : {".png", ".pdf", ".svg"}) {
      // The side view is tried in each of the three formats, and each format that fails is counted
      // as an error.
      const fs::path side = dir / (std::string("side-view") + ext);
      if (drawings::SaveSideView(project, side.string()))
        written.files.push_back(side);
      else
        written.errors.push_back(side.string());
    }
    // A missing 3-D view is only noted on `out` and is not counted among the errors.
    const fs::path view = dir / "3d-view.png";
    if (drawings::Save3DView(project, drawings::ReadLastDeflectionProfile(plot_file.string()),
                             view.string()))
      written.files.push_back(view);
    else
      out << "  (no 3-D view: this display offers no OpenGL)\n";
    for (const auto& f : written.files) out << "  figure " << f.string() << '\n';
    for (const auto& f : written.errors) err << "korvex-run: figure not written: " << f << '\n';
    // True only when every figure that was attempted, apart from the 3-D view, was written.
    return written.errors.empty();
  } catch (const std::exception& e) {
    err << "korvex-run: no figures: " << e.what() << '\n';
    return false;
  }
}

}  // namespace korvex::run

// The plugin's entries, for the runner that loads it (output_plugins.h).
namespace {
namespace fs = std::filesystem;

// Exceptions are not let out across the plugin boundary: a failed start is reported through the
// error sink and returns a null session.
void* OpenFigures(int* argc, char** argv, const korvex::run::NativeChar* definitions,
                  korvex::run::OutputSink err) {
  try {
    return new korvex::run::FiguresSession(*argc, argv, fs::path(definitions));
  } catch (const std::exception& e) {
    korvex::run::SinkStream(err) << e.what();
    return nullptr;
  }
}

bool WriteFigures(void* session, const korvex::run::NativeChar* data_file,
                  const korvex::run::NativeChar* plot_file, const korvex::run::NativeChar* dir,
                  korvex::run::OutputSink out, korvex::run::OutputSink err) {
  korvex::run::SinkStream out_stream(out), err_stream(err);
  // `session` must come from OpenFigures and must not have been closed yet.
  return static_cast<korvex::run::FiguresSession*>(session)->Write(
      fs::path(data_file), fs::path(plot_file), fs::path(dir), out_stream, err_stream);
}

void CloseFigures(void* session) {
  delete static_cast<korvex::run::FiguresSession*>(session);
}

// The table holds kOutputPluginVersion, then the open, write and close entries, in that order.
constexpr korvex::run::FiguresEntries kEntries{korvex::run::kOutputPluginVersion, OpenFigures,
                                               WriteFigures, CloseFigures};

}  // namespace

// The one exported C-linkage symbol; it returns the address of a static table that lasts as long
// as the plugin stays loaded.
extern "C" KORVEX_RUN_PLUGIN_EXPORT const korvex::run::FiguresEntries*
korvex_run_figures_entries() {
  return &kEntries;
}
