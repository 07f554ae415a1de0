#pragma once
// Results as the module `korvex` hands them to Python (results_binding.cpp),
// for the parts that analyse: the engine's values in the run summary's units,
// tieback forces tension positive, texts read as UTF-8 (or Windows-1252).
#include <pybind11/pybind11.h>

#include <string>
#include <vector>

#include "korvex/checks/input_checks.h"
#include "korvex/engine/analysis.h"

namespace korvex::python {

namespace py = pybind11;

// korvex.Curve and korvex.Tieback: the engine's results in the run
// summary's units, with the unit system that names them.
struct Curve : engine::CurveResult {
  int unit_system = 1;
};
struct Tieback : engine::TiebackResult {
  int unit_system = 1;
};
// korvex.Problem: the engine's problem in the run summary's units; its
// curves and tiebacks as above (the engine's own lists are left empty).
struct Problem : engine::ProblemResult {
  std::vector<Curve> curves;
  std::vector<Tieback> ties;
};

// korvex.Run: the analysis (its problems moved to `problems`) and the
// checks made before it.
struct RunResult {
  engine::Analysis analysis;
  std::vector<Problem> problems;
  std::vector<project::RunCheck> checks;
  bool refused = false;  // the checks refused it: nothing was analysed
};

// The analysis converted for Python: its problems moved out, the rest in
// place.
std::vector<Problem> ToPython(engine::Analysis& analysis);

// A path (the file system's bytes) made absolute.
std::string AbsolutePath(const std::string& path);

// The checks' first refusal raised as korvex.InputError (doubts warned of),
// then the analysis's problems (InputError for input the engine cannot use).
std::vector<Problem> AnalyseText(const std::string& text, const engine::AnalysisOptions& options,
                                 const std::vector<project::RunCheck>& checks, int stacklevel);
// The run of a data text after its checks: refused without analysis.
RunResult RunText(const std::string& text, const engine::AnalysisOptions& options,
                  std::vector<project::RunCheck> checks);

void BindResults(py::module_& m);

}  // namespace korvex::python
