// korvex-run: analyses data files with the engine and prints a summary of
// each, in the order given; several files are analysed at once (--jobs).
// The engine library beside the runner is checked first, as the desktop
// program loads it, and each file is checked as the desktop program checks
// it before a run. Exit status: 0 every problem solved, 2 a file refused by
// the checks or a run ended at an input error, 1 the engine could not be
// loaded or an analysis failed.
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "batch.h"
#include "embedment_command.h"
#include "engine_call.h"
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
#include "korvex/project/dynlib.h"
#include "korvex/project/names_file_writer.h"
#include "korvex/project/run_folder.h"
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

}  // namespace

int main(int argc, char** argv) {
#ifdef KORVEX_HAVE_CONVERT
  if (argc > 1 && std::string(argv[1]) == "--convert")
    return run::run_convert({argv + 2, argv + argc},
                            project::program_folder(argv[0]) / "project_tables.ktd", std::cout,
                            std::cerr);
#endif
  if (argc > 1 && std::string(argv[1]) == "--embedment-study")
    return run::run_embedment_command(
        {argv + 2, argv + argc},
        project::program_folder(argv[0]) / project::engine_library_file_name(), std::cout,
        std::cerr);
  if (argc > 1 && std::string(argv[1]) == "--limit-equilibrium")
    return run::run_limit_equilibrium_command({argv + 2, argv + argc}, std::cout, std::cerr);
  bool json = false;
  int jobs = default_jobs();
  std::vector<fs::path> files;
  std::optional<fs::path> figures;
  std::optional<fs::path> xlsx;
  std::optional<fs::path> package;
  std::optional<std::string> paper;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--json") {
      json = true;
    } else if (a == "--jobs" || a.rfind("--jobs=", 0) == 0) {
      std::string value;
      if (a == "--jobs") {
        if (i + 1 >= argc) {
          std::cerr << "korvex-run: --jobs needs a number\n";
          usage(std::cerr);
          return 2;
        }
        value = argv[++i];
      } else {
        value = a.substr(7);
      }
      int n = 0;
      const auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
      if (ec != std::errc() || p != value.data() + value.size() || n < 1) {
        std::cerr << "korvex-run: --jobs needs a whole number of at least 1, not \"" << value
                  << "\"\n";
        return 2;
      }
      jobs = n;
    } else if (a == "--figures") {
#ifdef KORVEX_HAVE_FIGURES
      if (i + 1 >= argc) {
        std::cerr << "korvex-run: --figures needs a folder\n";
        usage(std::cerr);
        return 2;
      }
      figures = fs::path(argv[++i]);
#else
      std::cerr << "korvex-run: --figures is not available: this build has no graph renderers "
                   "(configure with KORVEX_BUILD_GUI=ON and Qt 6)\n";
      return 2;
#endif
    } else if (a == "--xlsx") {
#ifdef KORVEX_HAVE_XLSX
      if (i + 1 >= argc) {
        std::cerr << "korvex-run: --xlsx needs a workbook file name\n";
        usage(std::cerr);
        return 2;
      }
      xlsx = fs::path(argv[++i]);
#else
      std::cerr << "korvex-run: --xlsx is not available: this build has no workbook writer\n";
      return 2;
#endif
    } else if (a == "--package" || a == "--paper") {
#ifdef KORVEX_HAVE_PACKAGE
      if (i + 1 >= argc) {
        std::cerr << "korvex-run: " << a
                  << (a == "--package" ? " needs a PDF file name\n" : " needs a4 or letter\n");
        usage(std::cerr);
        return 2;
      }
      if (a == "--package") {
        package = fs::path(argv[++i]);
      } else {
        paper = argv[++i];
        if (*paper != "a4" && *paper != "letter") {
          std::cerr << "korvex-run: --paper is a4 or letter, not \"" << *paper << "\"\n";
          return 2;
        }
      }
#else
      std::cerr << "korvex-run: " << a
                << " is not available: this build has no graph renderers (configure with "
                   "KORVEX_BUILD_GUI=ON and Qt 6)\n";
      return 2;
#endif
    } else if (a == "-h" || a == "--help") {
      usage(std::cout);
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      std::cerr << "korvex-run: unknown option " << a << '\n';
      usage(std::cerr);
      return 2;
    } else {
      files.emplace_back(a);
    }
  }
  if (files.empty()) {
    usage(std::cerr);
    return 2;
  }

  if (xlsx && files.size() != 1) {
    std::cerr << "korvex-run: --xlsx takes one data file\n";
    return 2;
  }
  if (package && files.size() != 1) {
    std::cerr << "korvex-run: --package takes one data file\n";
    return 2;
  }
  if (paper && !package) {
    std::cerr << "korvex-run: --paper is the paper of --package; give --package OUT.pdf too\n";
    return 2;
  }

  const fs::path library = project::program_folder(argv[0]) / project::engine_library_file_name();
  // The figures and the workbook are drawn by plugins beside the runner,
  // loaded here and only when asked for.
#ifdef KORVEX_HAVE_FIGURES
  std::unique_ptr<run::FiguresPlugin> session;
  if (figures) {
    std::string why;
    session = run::FiguresPlugin::Load(
        project::program_folder(argv[0]), KORVEX_FIGURES_PLUGIN, argc, argv,
        project::program_folder(argv[0]) / "project_tables.ktd", why);
    if (!session) {
      std::cerr << "korvex-run: --figures is not available: " << why << '\n';
      return 2;
    }
  }
#endif
#ifdef KORVEX_HAVE_XLSX
  const run::XlsxEntries* workbook_writer = nullptr;
  if (xlsx) {
    std::string why;
    workbook_writer =
        run::LoadXlsxPlugin(project::program_folder(argv[0]), KORVEX_XLSX_PLUGIN, why);
    if (!workbook_writer) {
      std::cerr << "korvex-run: --xlsx is not available: " << why << '\n';
      return 2;
    }
  }
#endif
#ifdef KORVEX_HAVE_PACKAGE
  // After the figures: a figures session brings the graphics application
  // the package then uses.
  std::unique_ptr<run::PackagePlugin> package_writer;
  if (package) {
    std::string why;
    package_writer = run::PackagePlugin::Load(
        project::program_folder(argv[0]), KORVEX_PACKAGE_PLUGIN, argc, argv,
        project::program_folder(argv[0]) / "project_tables.ktd", why);
    if (!package_writer) {
      std::cerr << "korvex-run: --package is not available: " << why << '\n';
      return 2;
    }
  }
#endif
  {
    const run::EngineCall check = run::check_engine(library);
    if (check.status != run::EngineCall::Status::Finished) {
      const std::string message =
          check.status == run::EngineCall::Status::NotLoaded
              ? "Attempt to initialize DLL failed: " + check.message
              : "Computations can not be performed. Executable files are not consistent.";
      int status = 1;
      if (json) std::cout << '[';
      for (std::size_t i = 0; i < files.size(); ++i) {
        run::FileReport r;
        std::error_code ec;
        r.data_file = fs::absolute(files[i], ec).string();
        r.report_file = project::with_extension(r.data_file, ".kv5o");
        r.plot_file = project::with_extension(r.data_file, ".kv5p");
        r.monitor_file = project::with_extension(r.data_file, ".kv5r");
        r.status = run::FileStatus::EngineError;
        r.message = message;
        if (json) {
          if (i) std::cout << ',';
          run::print_json(std::cout, r);
        } else {
          run::print_text(std::cout, r);
        }
      }
      if (json) std::cout << "]\n";
      return status;
    }
  }

  run::RunChecker checker;
#ifdef KORVEX_HAVE_CHECKS
  {
    std::string why;
    checker = run::make_run_checker(project::program_folder(argv[0]) / "project_tables.ktd", why);
    if (!checker) {
      std::cerr << "korvex-run: the files cannot be checked before their runs: " << why << '\n';
      return 1;
    }
  }
#endif
  const std::vector<run::FileReport> reports =
      run::analyse_files(files, jobs, /*keep_text=*/package.has_value(), checker);
  int status = 0;
  if (json) std::cout << '[';
  for (std::size_t i = 0; i < files.size(); ++i) {
    const run::FileReport& r = reports[i];
    if (json) {
      if (i) std::cout << ',';
      run::print_json(std::cout, r);
    } else {
      run::print_text(std::cout, r);
    }
    if (r.status == run::FileStatus::EngineError)
      status = 1;
    else if (r.status == run::FileStatus::InputError && status == 0)
      status = 2;
#ifdef KORVEX_HAVE_FIGURES
    if (session && r.status != run::FileStatus::EngineError) {
      // Several files: one folder each, named after the data file.
      const fs::path dir = files.size() > 1 ? *figures / files[i].stem() : *figures;
      std::ostream& out = json ? std::cerr : std::cout;
      if (!session->Write(r.data_file, r.plot_file, dir, out, std::cerr) && status == 0) status = 1;
    }
#endif
#ifdef KORVEX_HAVE_XLSX
    if (xlsx) {
      std::ostream& out = json ? std::cerr : std::cout;
      if (r.status != run::FileStatus::Solved) {
        std::cerr << "korvex-run: no workbook: the analysis did not finish\n";
      } else {
        const fs::path data_file = r.data_file, plot_file = r.plot_file;
        const fs::path definitions = project::program_folder(argv[0]) / "project_tables.ktd";
        if (!workbook_writer->write(data_file.c_str(), plot_file.c_str(), definitions.c_str(),
                                    xlsx->c_str(), run::SinkTo(out), run::SinkTo(std::cerr)) &&
            status == 0)
          status = 1;
      }
    }
#endif
#ifdef KORVEX_HAVE_PACKAGE
    if (package_writer) {
      std::ostream& out = json ? std::cerr : std::cout;
      if (!r.analysed_text || r.status == run::FileStatus::EngineError) {
        std::cerr << "korvex-run: no package: the analysis did not run\n";
        if (status == 0) status = 1;
      } else {
        // A run that stopped at an input error still gets its package: it
        // shows the input, the problems solved before the error and the
        // error itself.
        const fs::path data_file = r.data_file;
        const std::string chosen = paper.value_or(std::string());
        const run::PackageJob job{.data_file = data_file.c_str(),
                                  .data_text = r.analysed_text->data(),
                                  .data_size = r.analysed_text->size(),
                                  .analysed_at = r.analysed_at.c_str(),
                                  .paper = chosen.c_str(),
                                  .pdf = package->c_str()};
        if (!package_writer->Write(job, out, std::cerr) && status == 0) status = 1;
      }
    }
#endif
  }
  if (json) std::cout << "]\n";
  return status;
}
