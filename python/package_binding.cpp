// korvex._package: the calculation package of a data file's text as one
// PDF (korvex.write_package, korvex/package.py). A module of its own, so
// that `import korvex` loads no graphics library: Qt is loaded when the
// first package is written.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <QGuiApplication>
#include <QLocale>
#include <ctime>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "korvex/engine/analysis.h"
#include "korvex/library/names_file_writer.h"
#include "korvex/package/package_pdf.h"
#include "korvex/project/project_tables.h"
#include "package_file.h"
#include "qt_session.h"

namespace py = pybind11;
using namespace korvex;

namespace {

// The graphics application, made at the first package and kept for the
// process (drawing into files; offscreen without a display).
void StartQt() {
  static int argc = 1;
  static char name[] = "korvex";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = run::StartGraphics(argc, argv).release();
  (void)app;
}

std::string Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

}  // namespace

PYBIND11_MODULE(_package, m) {
  m.doc() = "The calculation package as a PDF (korvex.write_package).";
  m.def(
      "write",
      [](const py::bytes& data, const std::string& data_file, const std::string& definitions,
         const std::string& pdf, const std::optional<std::string>& paper) {
        StartQt();
        package::PackageRequest request;
        request.data_file = data_file;
        request.data_text = data;
        request.output = pdf;
        request.analysed_at = Now();
        if (!paper) {
          request.paper = package::PaperForLocale(QLocale::system());
        } else if (const auto chosen = package::ParsePaper(*paper)) {
          request.paper = *chosen;
        } else {
          throw py::value_error("paper is 'a4' or 'letter', not '" + *paper + "'");
        }
        engine::Analysis analysis;
        {
          py::gil_scoped_release release;
          std::ostringstream console;
          engine::AnalysisOptions options;
          options.keep_texts = true;  // the graphs are drawn from the plot data
          options.console = &console;
          options.data_file = data_file;
          options.report_file = project::with_extension(data_file, ".kv5o");
          options.plot_file = project::with_extension(data_file, ".kv5p");
          options.version = project::kVersionText;
          analysis = engine::analyse(request.data_text, options);
        }
        request.analysis = &analysis;
        std::string why;
        int pages = 0;
        bool written = false;
        try {
          const auto tables = project::ProjectTables::FromFile(definitions);
          written = run::WritePackageFileNamed(*tables, request, why, &pages);
        } catch (const std::exception& e) {
          why = e.what();
        }
        return py::make_tuple(written, why, pages,
                              request.paper == package::Paper::kLetter ? "letter" : "a4");
      },
      py::arg("data"), py::arg("data_file"), py::arg("definitions"), py::arg("pdf"),
      py::arg("paper") = py::none(),
      "Analyses the data file's text and writes its package: (written, why not, pages, "
      "paper).");
}
