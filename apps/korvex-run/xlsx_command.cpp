/*
 * Builds the desktop program's Excel export from the command line: it reads the table definitions,
 * the data file's project and its plot file, picks the graphs that can be exported and writes them
 * all into one workbook. A C entry hands the runner a table of the plugin version and a function
 * that wraps the runner's output sinks in streams and calls write_xlsx.
 */
#include "xlsx_command.h"

#include <exception>
#include <string>

#include "korvex/export/graph_export.h"
#include "korvex/export/workbook_writer.h"
#include "korvex/files/data_file_reader.h"
#include "korvex/plots/graph_set.h"
#include "korvex/project/data_file_names.h"
#include "korvex/project/program_data.h"
#include "korvex/project/project_tables.h"
#include "korvex/project/user_dialogs.h"
#include "output_plugins.h"
#include "stream_dialogs.h"

namespace korvex::run {
namespace fs = std::filesystem;

bool write_xlsx(const fs::path& data_file, const fs::path& plot_file, const fs::path& definitions,
                const fs::path& workbook, std::ostream& out, std::ostream& err) {
  try {
    auto tables = project::ProjectTables::FromFile(definitions);
    project::TProgramData project(*tables);
    StreamDialogs dialogs(err);
    const std::string data = data_file.string();
    // The file version is taken from the path, and any question the reader asks is answered No or
    // Cancel by StreamDialogs.
    if (!project::ReadWholeFile(project, data, project::FileVersionForPath(data), dialogs)) {
      err << "korvex-run: no workbook: " << data << " could not be read\n";
      return false;
    }
    graphs::GraphSet graphs;
    if (!graphs.ReadPlotFile(plot_file.string(), project, nullptr)) {
      err << "korvex-run: no workbook: the plot data " << plot_file.string()
          << " could not be read (" << graphs.LastError() << ")\n";
      return false;
    }
    // Every available graph is exported; with none, no workbook is created and the call reports
    // false.
    const std::vector<exporting::ExportGraph> chosen = exporting::AvailableExportGraphs(graphs);
    if (chosen.empty()) {
      err << "korvex-run: no workbook: the run has no graph to export\n";
      return false;
    }
    exporting::WriteWorkbook(workbook.string(), chosen);
    out << "  workbook " << workbook.string() << " (" << chosen.size() << " graph"
        << (chosen.size() == 1 ? "" : "s") << ")\n";
    return true;
  } catch (const std::exception& e) {
    err << "korvex-run: no workbook: " << e.what() << '\n';
    return false;
  }
}

}  // namespace korvex::run

// The plugin's entry, for the runner that loads it (output_plugins.h).
namespace {
namespace fs = std::filesystem;

bool WriteXlsx(const korvex::run::NativeChar* data_file, const korvex::run::NativeChar* plot_file,
               const korvex::run::NativeChar* definitions, const korvex::run::NativeChar* workbook,
               korvex::run::OutputSink out, korvex::run::OutputSink err) {
  korvex::run::SinkStream out_stream(out), err_stream(err);
  return korvex::run::write_xlsx(fs::path(data_file), fs::path(plot_file), fs::path(definitions),
                                 fs::path(workbook), out_stream, err_stream);
}

constexpr korvex::run::XlsxEntries kEntries{korvex::run::kOutputPluginVersion, WriteXlsx};

}  // namespace

// extern "C" keeps the name unmangled, so the runner can look the entry up by this exact name.
extern "C" KORVEX_RUN_PLUGIN_EXPORT const korvex::run::XlsxEntries* korvex_run_xlsx_entries() {
  return &kEntries;
}
