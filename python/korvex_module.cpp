// The Python module `korvex` (the compiled part, korvex._korvex): the
// engine's in-memory analysis and the project model of the desktop program.
//
//   korvex.analyse(path_or_text) -> [Problem, ...]     (raises korvex.InputError)
//   korvex.run(path_or_text)     -> Run with the problems, the checks and the texts
//   korvex.check(path_or_text)   -> [Check, ...]       (the checks before a run)
//   korvex.Project.open(path)    -> Project: the program's document, values as
//                                   properties, tables as rows, stages, undo
//
// Inputs are in the units the program's dialogs and tables show, results in
// the run summary's units; the interpreter lock is released while the
// engine works, so analyses on a thread pool run in parallel.
#include <pybind11/pybind11.h>

#include "korvex/engine/analysis.h"
#include "module_support.h"
#include "python_project.h"
#include "results.h"

namespace korvex::python {
void BindEmbedmentStudy(pybind11::module_& m);    // embedment_study_binding.cpp
void BindLimitEquilibrium(pybind11::module_& m);  // limit_equilibrium_binding.cpp
void BindRunner(pybind11::module_& m);            // runner_binding.cpp
}  // namespace korvex::python

PYBIND11_MODULE(_korvex, m) {
  using namespace korvex::python;
  m.doc() = "The Korvex retaining-wall engine: analyses in memory, and the project model.";
  MakeTypes(m);
  BindResults(m);
  BindProject(m);
  BindEmbedmentStudy(m);
  BindLimitEquilibrium(m);
  BindRunner(m);
  m.def("_definitions", &DefinitionFilePath, "The table definitions' file.");
  m.attr("__version__") = korvex::engine::kEngineVersion;
}
