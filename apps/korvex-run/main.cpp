// korvex-run: analyses data files with the engine and prints a summary of
// each, in the order given; several files are analysed at once (--jobs).
// The analyses run in memory through the engine the runner is built with;
// each file is checked as the desktop program checks it before a run.
// Nothing is written but the files asked for (the results beside each data
// file, and the figures, workbook or package named on the command line).
// Exit status: 0 every problem solved, 2 a file refused by the checks or a
// run ended at an input error, 1 an analysis failed or an output asked for
// could not be written.
//
// The first argument may choose a command of its own (kCommands); otherwise
// the arguments are the options of kOptions and the data files.
#include <charconv>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "batch.h"
#include "embedment_command.h"
#include "limit_equilibrium_command.h"
#include "output_plugins.h"
#ifdef KORVEX_HAVE_CONVERT
#include "convert_command.h"
#endif
#ifdef KORVEX_HAVE_CHECKS
#include "run_checks.h"
#endif
#ifdef KORVEX_HAVE_FIGURES
#include "figures_command.h"
#endif
#ifdef KORVEX_HAVE_XLSX
#include "xlsx_command.h"
#endif
#ifdef KORVEX_HAVE_PACKAGE
#include "package_command.h"
#endif
#include "korvex/library/program_folder.h"
#include "summary_printer.h"

namespace fs = std::filesystem;
using namespace korvex;

namespace {

void usage(std::ostream& out) {
  out << "usage: korvex-run [--json] [--jobs N] FILE.kv5d [FILE.kv5d ...]\n"
         "Analyses each data file; the report (.kv5o), plot data (.kv5p) and iteration\n"
         "monitor (.kv5r) are written beside it. N files are analysed at once (default:\n"
         "the number of cores); the summary keeps the order of the files. Each file is\n"
         "checked first as the desktop program checks it before a run; a file it refuses\n"
         "is not analysed (exit status 2).\n";
  out << run::kEmbedmentUsage;
  out << run::kLimitEquilibriumUsage;
#ifdef KORVEX_HAVE_CONVERT
  out << run::kConvertUsage;
#endif
#ifdef KORVEX_HAVE_FIGURES
  out << run::kFiguresUsage;
#endif
#ifdef KORVEX_HAVE_XLSX
  out << run::kXlsxUsage;
#endif
#ifdef KORVEX_HAVE_PACKAGE
  out << run::kPackageUsage;
#endif
}

int default_jobs() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(n);
}

// The command line as the runner was started: the plugins' graphics
// sessions take it too.
struct CommandLine {
  int argc;
  char** argv;
  fs::path folder() const { return project::program_folder(argv[0]); }
  fs::path definitions() const { return folder() / "project_tables.ktd"; }
};

// ---- Commands of their own, chosen by the first argument ----

struct Command {
  const char* name;
  int (*run)(const std::vector<std::string>& args, const CommandLine& line);
};

const Command kCommands[] = {
#ifdef KORVEX_HAVE_CONVERT
    {"--convert",
     [](const std::vector<std::string>& args, const CommandLine& line) {
       return run::run_convert(args, line.definitions(), std::cout, std::cerr);
     }},
#endif
    {"--embedment-study",
     [](const std::vector<std::string>& args, const CommandLine&) {
       return run::run_embedment_command(args, std::cout, std::cerr);
     }},
    {"--limit-equilibrium",
     [](const std::vector<std::string>& args, const CommandLine&) {
       return run::run_limit_equilibrium_command(args, std::cout, std::cerr);
     }},
};

// ---- The analysis: its options ----

struct RunOptions {
  bool json = false;
  int jobs = default_jobs();
  std::vector<fs::path> files;
  std::optional<fs::path> figures;
  std::optional<fs::path> xlsx;
  std::optional<fs::path> package;
  std::optional<std::string> paper;
};

// An option's effect on the options, given its value (if it takes one); an
// exit status when the runner stops there.
using OptionHandler = std::optional<int> (*)(RunOptions& options, const std::string& value);

struct Option {
  const char* name;
  // What its value is, for the message when it is missing; null for an
  // option without a value.
  const char* value;
  // Null where this build lacks what the option needs; `unavailable` then
  // says why.
  OptionHandler handler;
  const char* unavailable = nullptr;
};

[[maybe_unused]] constexpr const char* kNoGraphRenderers =
    "this build has no graph renderers (configure with KORVEX_BUILD_GUI=ON and Qt 6)";

std::optional<int> set_jobs(RunOptions& options, const std::string& value) {
  int n = 0;
  const auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (ec != std::errc() || p != value.data() + value.size() || n < 1) {
    std::cerr << "korvex-run: --jobs needs a whole number of at least 1, not \"" << value << "\"\n";
    return 2;
  }
  options.jobs = n;
  return std::nullopt;
}

[[maybe_unused]] std::optional<int> set_paper(RunOptions& options, const std::string& value) {
  if (value != "a4" && value != "letter") {
    std::cerr << "korvex-run: --paper is a4 or letter, not \"" << value << "\"\n";
    return 2;
  }
  options.paper = value;
  return std::nullopt;
}

const Option kOptions[] = {
    {"--json", nullptr,
     [](RunOptions& o, const std::string&) -> std::optional<int> {
       o.json = true;
       return std::nullopt;
     }},
    {"--jobs", "a number", set_jobs},
#ifdef KORVEX_HAVE_FIGURES
    {"--figures", "a folder",
     [](RunOptions& o, const std::string& v) -> std::optional<int> {
       o.figures = fs::path(v);
       return std::nullopt;
     }},
#else
    {"--figures", "a folder", nullptr, kNoGraphRenderers},
#endif
#ifdef KORVEX_HAVE_XLSX
    {"--xlsx", "a workbook file name",
     [](RunOptions& o, const std::string& v) -> std::optional<int> {
       o.xlsx = fs::path(v);
       return std::nullopt;
     }},
#else
    {"--xlsx", "a workbook file name", nullptr, "this build has no workbook writer"},
#endif
#ifdef KORVEX_HAVE_PACKAGE
    {"--package", "a PDF file name",
     [](RunOptions& o, const std::string& v) -> std::optional<int> {
       o.package = fs::path(v);
       return std::nullopt;
     }},
    {"--paper", "a4 or letter", set_paper},
#else
    {"--package", "a PDF file name", nullptr, kNoGraphRenderers},
    {"--paper", "a4 or letter", nullptr, kNoGraphRenderers},
#endif
    {"-h", nullptr,
     [](RunOptions&, const std::string&) -> std::optional<int> {
       usage(std::cout);
       return 0;
     }},
    {"--help", nullptr,
     [](RunOptions&, const std::string&) -> std::optional<int> {
       usage(std::cout);
       return 0;
     }},
};

// The options and the data files; an exit status when the runner stops
// before any analysis (help asked for, or a command line it refuses).
std::optional<int> parse_options(const std::vector<std::string>& args, RunOptions& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An option with its value after "=" (only --jobs takes one so).
    const bool jobs_with_value = a.rfind("--jobs=", 0) == 0;
    const std::string name = jobs_with_value ? "--jobs" : a;
    const Option* option = nullptr;
    for (const Option& o : kOptions)
      if (name == o.name) option = &o;
    if (!option) {
      if (!a.empty() && a[0] == '-') {
        std::cerr << "korvex-run: unknown option " << a << '\n';
        usage(std::cerr);
        return 2;
      }
      options.files.emplace_back(a);
      continue;
    }
    if (!option->handler) {
      std::cerr << "korvex-run: " << a << " is not available: " << option->unavailable << '\n';
      return 2;
    }
    std::string value;
    if (jobs_with_value) {
      value = a.substr(7);
    } else if (option->value) {
      if (i + 1 >= args.size()) {
        std::cerr << "korvex-run: " << a << " needs " << option->value << '\n';
        usage(std::cerr);
        return 2;
      }
      value = args[++i];
    }
    if (const std::optional<int> status = option->handler(options, value)) return status;
  }
  if (options.files.empty()) {
    usage(std::cerr);
    return 2;
  }
  if (options.xlsx && options.files.size() != 1) {
    std::cerr << "korvex-run: --xlsx takes one data file\n";
    return 2;
  }
  if (options.package && options.files.size() != 1) {
    std::cerr << "korvex-run: --package takes one data file\n";
    return 2;
  }
  if (options.paper && !options.package) {
    std::cerr << "korvex-run: --paper is the paper of --package; give --package OUT.pdf too\n";
    return 2;
  }
  return std::nullopt;
}

// ---- The analysis: its outputs beyond the results files ----

// The figures, the workbook and the package are written by plugins beside
// the runner, loaded only when asked for.
struct Outputs {
#ifdef KORVEX_HAVE_FIGURES
  std::unique_ptr<run::FiguresPlugin> figures;
#endif
#ifdef KORVEX_HAVE_XLSX
  const run::XlsxEntries* workbook = nullptr;
#endif
#ifdef KORVEX_HAVE_PACKAGE
  std::unique_ptr<run::PackagePlugin> package;
#endif
};

// Loads the plugins the options ask for; an exit status when one is not
// available.
std::optional<int> load_outputs([[maybe_unused]] const RunOptions& options,
                                [[maybe_unused]] CommandLine& line,
                                [[maybe_unused]] Outputs& outputs) {
#ifdef KORVEX_HAVE_FIGURES
  if (options.figures) {
    std::string why;
    outputs.figures = run::FiguresPlugin::Load(line.folder(), KORVEX_FIGURES_PLUGIN, line.argc,
                                               line.argv, line.definitions(), why);
    if (!outputs.figures) {
      std::cerr << "korvex-run: --figures is not available: " << why << '\n';
      return 2;
    }
  }
#endif
#ifdef KORVEX_HAVE_XLSX
  if (options.xlsx) {
    std::string why;
    outputs.workbook = run::LoadXlsxPlugin(line.folder(), KORVEX_XLSX_PLUGIN, why);
    if (!outputs.workbook) {
      std::cerr << "korvex-run: --xlsx is not available: " << why << '\n';
      return 2;
    }
  }
#endif
#ifdef KORVEX_HAVE_PACKAGE
  // After the figures: a figures session brings the graphics application
  // the package then uses.
  if (options.package) {
    std::string why;
    outputs.package = run::PackagePlugin::Load(line.folder(), KORVEX_PACKAGE_PLUGIN, line.argc,
                                               line.argv, line.definitions(), why);
    if (!outputs.package) {
      std::cerr << "korvex-run: --package is not available: " << why << '\n';
      return 2;
    }
  }
#endif
  return std::nullopt;
}

// Writes what the options ask for from one file's run; false when an output
// could not be written.
bool write_outputs([[maybe_unused]] const RunOptions& options,
                   [[maybe_unused]] const CommandLine& line, [[maybe_unused]] Outputs& outputs,
                   [[maybe_unused]] const fs::path& file,
                   [[maybe_unused]] const run::FileReport& r) {
  bool written = true;
  // Lines of the writers go to standard error when standard output is JSON.
  [[maybe_unused]] std::ostream& out = options.json ? std::cerr : std::cout;
#ifdef KORVEX_HAVE_FIGURES
  if (outputs.figures && r.status != run::FileStatus::EngineError) {
    // Several files: one folder each, named after the data file.
    const fs::path dir =
        options.files.size() > 1 ? *options.figures / file.stem() : *options.figures;
    written = outputs.figures->Write(r.data_file, r.plot_file, dir, out, std::cerr) && written;
  }
#endif
#ifdef KORVEX_HAVE_XLSX
  if (options.xlsx) {
    if (r.status != run::FileStatus::Solved) {
      std::cerr << "korvex-run: no workbook: the analysis did not finish\n";
    } else {
      const fs::path data_file = r.data_file, plot_file = r.plot_file;
      const fs::path definitions = line.definitions();
      written = outputs.workbook->write(data_file.c_str(), plot_file.c_str(), definitions.c_str(),
                                        options.xlsx->c_str(), run::SinkTo(out),
                                        run::SinkTo(std::cerr)) &&
                written;
    }
  }
#endif
#ifdef KORVEX_HAVE_PACKAGE
  if (outputs.package) {
    if (!r.analysed_text || r.status == run::FileStatus::EngineError) {
      std::cerr << "korvex-run: no package: the analysis did not run\n";
      written = false;
    } else {
      // A run that stopped at an input error still gets its package: it
      // shows the input, the problems solved before the error and the
      // error itself.
      const fs::path data_file = r.data_file;
      const std::string chosen = options.paper.value_or(std::string());
      const run::PackageJob job{.data_file = data_file.c_str(),
                                .data_text = r.analysed_text->data(),
                                .data_size = r.analysed_text->size(),
                                .analysed_at = r.analysed_at.c_str(),
                                .paper = chosen.c_str(),
                                .pdf = options.package->c_str()};
      written = outputs.package->Write(job, out, std::cerr) && written;
    }
  }
#endif
  return written;
}

// ---- The analysis ----

int analyse(const RunOptions& options, CommandLine& line) {
  Outputs outputs;
  if (const std::optional<int> status = load_outputs(options, line, outputs)) return *status;

  run::RunChecker checker;
#ifdef KORVEX_HAVE_CHECKS
  {
    std::string why;
    checker = run::make_run_checker(line.definitions(), why);
    if (!checker) {
      std::cerr << "korvex-run: the files cannot be checked before their runs: " << why << '\n';
      return 1;
    }
  }
#endif
  const std::vector<run::FileReport> reports = run::analyse_files(
      options.files, options.jobs, /*keep_text=*/options.package.has_value(), checker);
  int status = 0;
  if (options.json) std::cout << '[';
  for (std::size_t i = 0; i < options.files.size(); ++i) {
    const run::FileReport& r = reports[i];
    if (options.json) {
      if (i) std::cout << ',';
      run::print_json(std::cout, r);
    } else {
      run::print_text(std::cout, r);
    }
    if (r.status == run::FileStatus::EngineError)
      status = 1;
    else if (r.status == run::FileStatus::InputError && status == 0)
      status = 2;
    if (!write_outputs(options, line, outputs, options.files[i], r) && status == 0) status = 1;
  }
  if (options.json) std::cout << "]\n";
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine line{argc, argv};
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty())
    for (const Command& command : kCommands)
      if (args[0] == command.name) return command.run({args.begin() + 1, args.end()}, line);
  RunOptions options;
  if (const std::optional<int> status = parse_options(args, options)) return *status;
  return analyse(options, line);
}
