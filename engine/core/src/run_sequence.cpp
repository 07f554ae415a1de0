/*
 * Drives one run from a work folder. run_engine checks the interface code, reads the file names
 * from names.dat and opens the input and the three output files. It runs analyse on the input,
 * writes the texts the analysis produced into the files, then writes the scratch files, and can
 * hand the result back through env.keep. It returns 1 only for a wrong interface code. Every other
 * outcome, including the failures it reports, returns 0.
 */
#include "korvex/engine/run_sequence.h"

#include <fstream>
#include <iostream>
#include <locale>

#include "korvex/engine/analysis.h"
#include "korvex/engine/names_file.h"
#include "korvex/engine/report_writer.h"
#include "korvex/engine/result_files.h"

namespace korvex::engine {
namespace {

// Absolute names are used as given. Relative names are taken from the work folder.
std::filesystem::path resolve(const std::filesystem::path& dir, const std::string& name) {
  const std::filesystem::path p(name);
  return p.is_absolute() ? p : dir / p;
}

// Truncates any existing file, so an empty text leaves an empty file. A failed open is not
// reported.
void write_text(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace

int run_engine(int interface_code, const RunEnvironment& env) {
  if (interface_code != kInterfaceCode) return 1;
  // Messages go to std::cout unless the environment supplies a console.
  std::ostream& console = env.console ? *env.console : std::cout;

  std::optional<FileNames> names;
  {
    std::ifstream in(env.work_dir / "names.dat");
    if (in) names = read_names_file(in);
  }
  // A missing or unreadable names.dat ends the run here, before any output file is opened or
  // truncated.
  if (!names) {
    console << " PLEASE CREATE AN INPUT DATA FILE AND SAVE IT\n"
            << " BEFORE COMPUTATION.  TRY IT AGAIN!\n";
    return 0;
  }

  std::ifstream data(resolve(env.work_dir, names->data), std::ios::binary);
  std::ofstream report_file(resolve(env.work_dir, names->report),
                            std::ios::binary | std::ios::trunc);
  std::ofstream plot(resolve(env.work_dir, names->plot), std::ios::binary | std::ios::trunc);
  std::ofstream monitor(resolve(env.work_dir, names->result), std::ios::binary | std::ios::trunc);
  // The outputs are opened before the input is checked, so a missing input file still gets a
  // report and a plot. This message names the report file, whichever of the three failed to open.
  if (!report_file || !plot || !monitor) {
    console << " THE RESULT FILES CANNOT BE WRITTEN:\n " << names->report << "\n";
    return 0;
  }

  if (!data) {
    // The classic locale keeps number formatting independent of the user's locale.
    report_file.imbue(std::locale::classic());
    plot.imbue(std::locale::classic());
    ReportWriter report(report_file);
    report.error("ERROR -- CANNOT OPEN THE INPUT DATA FILE " + names->data);
    report.end_of_analysis();
    PlotOut out{plot};
    // An empty result block, so the plot file still has its header record.
    write_result_block(out, 1, nullptr, 0, 1);
    if (env.keep) {
      Analysis& kept = env.keep->emplace();
      kept.status = AnalysisStatus::InputError;
      kept.error = InputError{"ERROR -- CANNOT OPEN THE INPUT DATA FILE " + names->data, {}, 0};
      kept.ended = true;
    }
    return 0;
  }

  AnalysisOptions options;
  // keep_texts makes the analysis return its report, plot and monitor texts, which are written to
  // the open files below.
  options.keep_texts = true;
  options.console = &console;
  options.version = names->version;
  options.data_file = names->data;
  options.report_file = names->report;
  options.plot_file = names->plot;
  options.now = env.now;
  options.before_solve = env.before_solve;
  Analysis run = analyse(data, options);

  report_file << run.report;
  plot << run.plot;
  monitor << run.monitor;
  // The scratch files lie in the run folder, as the soil stage left them.
  if (run.pressure_scratch) {
    // debug.dat is written empty next to the pressure scratch text.
    write_text(env.work_dir / "debug.dat", {});
    write_text(env.work_dir / "bmwall.001", *run.pressure_scratch);
  }
  if (run.curve_scratch) write_text(env.work_dir / "soildata", *run.curve_scratch);
  if (env.keep) {
    // The texts are in the files; the caller keeps the data.
    run.report.clear();
    run.plot.clear();
    run.monitor.clear();
    run.plot_values.clear();
    run.pressure_scratch.reset();
    run.curve_scratch.reset();
    *env.keep = std::move(run);
  }
  return 0;
}

}  // namespace korvex::engine
