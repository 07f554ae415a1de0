// korvex._korvex._run_files: what korvex-run does with data files (the
// checks before a run, the analyses on several threads, the three result
// files beside each data file and the summary, as text or JSON), for
// `python -m korvex`.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "batch.h"
#include "module_support.h"
#include "run_checks.h"
#include "summary_printer.h"

namespace korvex::python {

void BindRunner(py::module_& m) {
  m.def(
      "_run_files",
      [](const py::list& files, bool json, int jobs) {
        std::string why;
        const run::RunChecker checker = run::make_run_checker(DefinitionFilePath(), why);
        if (!checker) throw std::runtime_error(why);
        std::vector<std::filesystem::path> paths;
        for (const py::handle file : files)
          paths.emplace_back(PathBytes(py::reinterpret_borrow<py::object>(file)));
        std::vector<run::FileReport> reports;
        {
          py::gil_scoped_release release;
          reports = run::analyse_files(paths, jobs, false, checker);
        }
        std::ostringstream out;
        int status = 0;
        if (json) out << '[';
        for (std::size_t i = 0; i < reports.size(); ++i) {
          const run::FileReport& r = reports[i];
          if (json) {
            if (i) out << ',';
            run::print_json(out, r);
          } else {
            run::print_text(out, r);
          }
          if (r.status == run::FileStatus::EngineError)
            status = 1;
          else if (r.status == run::FileStatus::InputError && status == 0)
            status = 2;
        }
        if (json) out << "]\n";
        return py::make_tuple(Text(out.str()), status);
      },
      py::arg("files"), py::arg("json") = false, py::arg("jobs") = 1,
      "For python -m korvex: the files run as korvex-run runs them; the summary it prints and "
      "its exit status.");
}

}  // namespace korvex::python
