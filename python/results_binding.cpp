// The results of the module `korvex`: korvex.analyse, run and check, and
// the classes Problem, Curve, Tieback, Run and Check.
//
// Results are handed to Python in the run summary's units (English: ft,
// in for deflection, kips, kip-ft, kip/ft, kip-ft^2; SI: m, mm, kN, kN-m,
// kN/m, kN-m^2), the engine's values converted once, in place, when the
// analysis is handed over; each result names its units (`units`). Tieback
// forces are tension, positive. Result arrays are read-only views of the
// result that owns them; results pickle (their values and arrays).
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "korvex/engine/analysis.h"
#include "korvex/library/names_file_writer.h"
#include "korvex/library/run_summary.h"
#include "korvex/library/text_encoding.h"
#include "module_support.h"
#include "results.h"

namespace korvex::python {
namespace {

using project::EngineerUnits;

// Clears NumPy's WRITEABLE flag through pybind11's array proxy. Every array built over a result's
// memory passes through here, so an assignment from Python raises instead of changing the result's
// vectors in place.
void SetReadOnly(py::array& a) {
  py::detail::array_proxy(a.ptr())->flags &= ~py::detail::npy_api::NPY_ARRAY_WRITEABLE_;
}

// A read-only array over a result's vector: the Python object that owns the
// result is the array's base, so the array keeps it alive and never copies.
py::array View(const std::vector<double>& v, const py::handle owner) {
  // Because `owner` is passed as the base, the array borrows v.data() rather than copying it. An
  // empty vector gives a zero-length array.
  py::array a = py::array_t<double>(static_cast<py::ssize_t>(v.size()), v.data(), owner);
  SetReadOnly(a);
  return a;
}

// Works only for a `result` that already lives inside a Python instance: a Problem, Curve or
// Tieback that pybind11 registered. The reference policy makes the cast return that instance
// instead of a new one owning a copy.
template <class T>
py::object Owner(const T& result) {
  // The instance that holds `result` (already known to pybind11).
  return py::cast(&result, py::return_value_policy::reference);
}

// A factor of exactly 1.0 skips the loop and leaves the values untouched. Otherwise each value is
// multiplied in place, e.g. {2.0, 3.5} with factor 12.0 becomes {24.0, 42.0}.
void Scale(std::vector<double>& v, double factor) {
  if (factor != 1.0)
    for (double& x : v) x *= factor;
}

// Every text taken from the engine goes through here before Python sees it: titles, headings,
// warnings, the failure text and the input error's message and record.
std::string Decoded(const std::string& s) {
  return project::DecodeText(s);
}

// A vector of doubles as bytes and back: what pickles carry.
py::bytes Bytes(const std::vector<double>& v) {
  // The bytes are the vector's own in-memory doubles, in the machine's byte order and format. A
  // pickle therefore reads back as written only where doubles have that same layout.
  return py::bytes(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(double));
}
std::vector<double> Doubles(const py::bytes& b) {
  // Converting the bytes object to std::string copies the pickled bytes out of Python.
  const std::string s = b;
  // Integer division truncates: 20 bytes give 2 doubles, and the 4 trailing bytes are dropped.
  std::vector<double> v(s.size() / sizeof(double));
  // memcpy copies from the string's buffer, which need not be aligned for doubles. The emptiness
  // guard keeps it off a null data pointer.
  if (!v.empty()) std::memcpy(v.data(), s.data(), v.size() * sizeof(double));
  return v;
}

// Names one unit per key of Problem.units, in the unit system `unit_system` gives engineer_units.
py::dict UnitsOf(int unit_system) {
  const EngineerUnits u = project::engineer_units(unit_system);
  py::dict d;
  // depth and increment_length share the length unit, because ProblemOf scales both by the same
  // length factor.
  d["depth"] = u.length.name;
  d["increment_length"] = u.length.name;
  d["deflection"] = u.deflection.name;
  // Slopes are given in radians in every unit system; ProblemOf never scales them.
  d["slope"] = "rad";
  d["moment"] = u.moment.name;
  d["shear"] = u.force.name;
  d["reaction"] = u.force.name;  // per station, as the report's NET REACT/STA
  d["ei"] = u.stiffness.name;
  d["earth_pressure"] = u.line_load.name;
  d["tieback_force"] = u.force.name;
  // This key holds the sign convention text, not a unit.
  d["tieback_forces"] = project::kTiebackForceSign;
  return d;
}

// y uses the deflection unit and p the line-load unit, the same factors ProblemOf applies to each
// curve.
py::dict CurveUnits(int unit_system) {
  const EngineerUnits u = project::engineer_units(unit_system);
  py::dict d;
  d["y"] = u.deflection.name;
  d["p"] = u.line_load.name;
  return d;
}

// The sign key repeats the convention UnitsOf gives under tieback_forces, so a Tieback names its
// sign on its own.
py::dict TiebackUnits(int unit_system) {
  const EngineerUnits u = project::engineer_units(unit_system);
  py::dict d;
  d["depth"] = u.length.name;
  d["force"] = u.force.name;
  d["sign"] = project::kTiebackForceSign;
  return d;
}

// pandas is imported only when this is called, so the module works without it. A failed import
// becomes ImportError with an install hint.
py::object ToDataFrame(const Problem& p) {
  py::object pandas;
  try {
    pandas = py::module_::import("pandas");
  } catch (const py::error_already_set&) {
    throw py::import_error("to_dataframe() needs pandas (Debian: python3-pandas)");
  }
  py::dict columns;
  // The columns below borrow the result's memory only long enough for DataFrame to copy them.
  const py::object owner = Owner(p);
  const char* names[] = {"depth", "deflection", "slope", "moment", "shear", "reaction", "ei"};
  const std::vector<double>* values[] = {&p.depth, &p.deflection, &p.slope, &p.moment,
                                         &p.shear, &p.reaction,   &p.ei};
  const py::dict units = UnitsOf(p.unit_system);
  py::dict frame_units;
  // `names` and `values` are parallel arrays: index i pairs a column with its vector. Each name
  // must be a key UnitsOf sets, or units[names[i]] raises KeyError.
  for (std::size_t i = 0; i < std::size(names); ++i) {
    columns[names[i]] = View(*values[i], owner);
    frame_units[names[i]] = units[names[i]];
  }
  // The frame's own columns: writable, and independent of the result.
  py::object frame = pandas.attr("DataFrame")(columns, py::arg("copy") = true);
  // attrs is the frame's metadata dict. It carries the units, because the copied columns no longer
  // know their result.
  frame.attr("attrs")["units"] = frame_units;
  frame.attr("attrs")["tieback_forces"] = project::kTiebackForceSign;
  return frame;
}

// Appended to the Problem class docstring after its description.
const char* const kSigns =
    "Signs as the report gives them: deflection positive towards the excavation, moment, shear "
    "and soil reaction with the report's signs; tieback forces tension, positive.";

// Works on a copy of the options, so the caller's console pointer is left alone. The engine's
// console output goes to a local stream that is discarded.
engine::Analysis Analyse(const std::string& text, const engine::AnalysisOptions& options) {
  std::ostringstream console;
  engine::AnalysisOptions o = options;
  o.console = &console;
  // The interpreter lock is released for the engine run, so other Python threads can proceed.
  // Nothing inside this scope may touch a Python object.
  py::gil_scoped_release release;
  return engine::analyse(text, o);
}

// A Failed analysis raises RuntimeError with the engine's failure text. Otherwise any input error
// raises korvex.InputError. Any other status without an error passes, including problems that did
// not close.
void RaiseUnlessSolved(const engine::Analysis& a) {
  if (a.status == engine::AnalysisStatus::Failed)
    throw std::runtime_error("the analysis failed: " + a.failure);
  if (a.error) Raise(Made().input_error, InputErrorObject(*a.error));
}

// Maps the engine's status to the Python status enum's members. Failed, and any value not listed,
// give FAILED.
py::object StatusOf(engine::AnalysisStatus status) {
  switch (status) {
    case engine::AnalysisStatus::Completed:
      return Made().status.attr("COMPLETED");
    case engine::AnalysisStatus::InputError:
      return Made().status.attr("INPUT_ERROR");
    case engine::AnalysisStatus::SoilStop:
      return Made().status.attr("SOIL_STOP");
    default:
      return Made().status.attr("FAILED");
  }
}

// The analysis options of a data file given by its path: the report names
// the file and its folder as the runner's report does.
engine::AnalysisOptions OptionsFor(const DataSource& source, bool texts) {
  // keep_texts decides whether the report, plot and monitor texts are kept: run() passes true,
  // analyse() false.
  engine::AnalysisOptions o;
  o.keep_texts = texts;
  // A source given as text has no path, so no data, report or plot file names are set.
  if (source.path) {
    // The report and plot names come from the absolute data path by changing its extension, so
    // they sit beside the data file.
    const std::string file = AbsolutePath(*source.path);
    o.data_file = file;
    o.report_file = project::with_extension(file, ".kv5o");
    o.plot_file = project::with_extension(file, ".kv5p");
  }
  return o;
}

}  // namespace

namespace {

// Moves the engine's problem into a Problem by assigning its base part. It then decodes the texts
// and scales every value by the factors of the problem's own unit system. Curves and tiebacks are
// rewrapped, so each lives only in `curves` and `ties`.
Problem ProblemOf(engine::ProblemResult&& result) {
  Problem p;
  static_cast<engine::ProblemResult&>(p) = std::move(result);
  const EngineerUnits u = project::engineer_units(p.unit_system);
  p.title = Decoded(p.title);
  p.heading = Decoded(p.heading);
  for (std::string& w : p.warnings) w = Decoded(w);
  // Uses the same factor as the depth array, so both read in one length unit.
  p.increment_length *= u.length.factor;
  Scale(p.depth, u.length.factor);
  Scale(p.deflection, u.deflection.factor);
  Scale(p.moment, u.moment.factor);
  Scale(p.shear, u.force.factor);
  Scale(p.reaction, u.force.factor);
  Scale(p.ei, u.stiffness.factor);
  // Each pressure row's depth takes the length factor and its three loads the line-load factor,
  // matching UnitsOf's earth_pressure unit.
  for (engine::PressureResult& e : p.earth_pressure) {
    e.depth *= u.length.factor;
    e.total *= u.line_load.factor;
    e.soil *= u.line_load.factor;
    e.surcharge *= u.line_load.factor;
  }
  for (engine::CurveResult& c : p.py_curves) {
    Curve curve;
    // Assigning the base part moves y and p out of the engine's curve. The emptied originals are
    // then dropped by the clear below.
    static_cast<engine::CurveResult&>(curve) = std::move(c);
    Scale(curve.y, u.deflection.factor);
    Scale(curve.p, u.line_load.factor);
    curve.unit_system = p.unit_system;
    p.curves.push_back(std::move(curve));
  }
  p.py_curves.clear();
  // The engine's forces pull the wall towards the backfill, the negative
  // direction of its deflections: tension, positive.
  for (const engine::TiebackResult& t : p.tiebacks) {
    Tieback tie;
    static_cast<engine::TiebackResult&>(tie) = t;
    // Tieback depth is scaled by the printed-depth factor, not the length factor used for the
    // station depths.
    tie.depth *= u.printed_depth.factor;
    // The negated factor turns the engine's pull into positive tension, e.g. an engine force of
    // -12.5 with factor 1.0 becomes 12.5.
    tie.horizontal_per_station *= -u.force.factor;
    tie.along_per_station *= -u.force.factor;
    tie.per_tieback *= -u.force.factor;
    tie.unit_system = p.unit_system;
    p.ties.push_back(tie);
  }
  p.tiebacks.clear();
  return p;
}

}  // namespace

// Leaves `a` without problems and decodes its texts in place. Each analysis is handed over once; a
// second call would find no problems and decode already-decoded texts.
std::vector<Problem> ToPython(engine::Analysis& a) {
  std::vector<Problem> problems;
  problems.reserve(a.problems.size());
  for (engine::ProblemResult& p : a.problems) problems.push_back(ProblemOf(std::move(p)));
  a.problems.clear();
  // The report, plot and monitor texts use the report decoder; the failure and error texts use
  // Decoded.
  a.report = project::DecodeReportText(a.report);
  a.plot = project::DecodeReportText(a.plot);
  a.monitor = project::DecodeReportText(a.monitor);
  a.failure = Decoded(a.failure);
  if (a.error) {
    a.error->message = Decoded(a.error->message);
    a.error->record = Decoded(a.error->record);
  }
  return problems;
}

// On a file-system error the path comes back unchanged. lexically_normal only rewrites the text,
// e.g. "a/./b/../c" under "/w" becomes "/w/a/c".
std::string AbsolutePath(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.lexically_normal().string();
}

RunResult RunText(const std::string& text, const engine::AnalysisOptions& options,
                  std::vector<project::RunCheck> checks) {
  // The checks are moved into the result before anything else, so a refused run still reports
  // every finding.
  RunResult r;
  r.checks = std::move(checks);
  // Only the first refusal matters. Doubts never stop the run here; they stay in r.checks.
  if (const project::RunCheck* refusal = project::FirstRefusal(r.checks)) {
    // Refused before the run, as the program refuses it: nothing analysed.
    r.analysis.status = engine::AnalysisStatus::InputError;
    r.analysis.error = engine::InputError{Decoded(refusal->text), {}, 0};
    r.refused = true;
    return r;
  }
  // Analyse releases the interpreter lock during the engine run. ToPython then moves out the
  // problems and decodes the texts held in r.analysis.
  r.analysis = Analyse(text, options);
  r.problems = ToPython(r.analysis);
  return r;
}

std::vector<Problem> AnalyseText(const std::string& text, const engine::AnalysisOptions& options,
                                 const std::vector<project::RunCheck>& checks, int stacklevel) {
  // The checks come first: a refusal raises before the engine runs, and doubts are warned of with
  // the caller's stack level.
  RefuseOrWarn(checks, stacklevel);
  engine::Analysis a = Analyse(text, options);
  // Raises before ToPython, so the problems are converted only for an analysis that can be handed
  // over.
  RaiseUnlessSolved(a);
  return ToPython(a);
}

namespace {

// A problem pickles as its values, its arrays as bytes.
py::tuple ProblemState(const Problem& p) {
  // The tuple's positions 0 to 15 must stay in the order ProblemFromState reads them. Tiebacks and
  // curves go in as lists and pickle through their own classes.
  py::list pressure;
  for (const auto& e : p.earth_pressure)
    pressure.append(py::make_tuple(e.depth, e.total, e.soil, e.surcharge));
  return py::make_tuple(
      p.number, p.heading, p.title, p.unit_system, p.increments, p.increment_length, p.passes,
      p.off_curve, p.stations_over_limit, p.stations_not_closed,
      py::make_tuple(Bytes(p.depth), Bytes(p.deflection), Bytes(p.slope), Bytes(p.moment),
                     Bytes(p.shear), Bytes(p.reaction), Bytes(p.ei)),
      p.ties, p.warnings, p.earth_pressure_code, pressure, p.curves);
}

// Reads the tuple ProblemState writes, position by position. Any change to one function's order
// must be made in the other.
Problem ProblemFromState(const py::tuple& s) {
  Problem p;
  p.number = s[0].cast<int>();
  p.heading = s[1].cast<std::string>();
  p.title = s[2].cast<std::string>();
  p.unit_system = s[3].cast<int>();
  p.increments = s[4].cast<int>();
  p.increment_length = s[5].cast<double>();
  p.passes = s[6].cast<int>();
  p.off_curve = s[7].cast<bool>();
  p.stations_over_limit = s[8].cast<int>();
  p.stations_not_closed = s[9].cast<int>();
  // Position 10 holds seven byte strings in the order of `into`, the same order ProblemState wrote
  // them.
  const py::tuple arrays = s[10];
  std::vector<double>* into[] = {&p.depth, &p.deflection, &p.slope, &p.moment,
                                 &p.shear, &p.reaction,   &p.ei};
  for (std::size_t i = 0; i < std::size(into); ++i) *into[i] = Doubles(arrays[i]);
  p.ties = s[11].cast<std::vector<Tieback>>();
  p.warnings = s[12].cast<std::vector<std::string>>();
  p.earth_pressure_code = s[13].cast<int>();
  // Each row is (depth, total, soil, surcharge), brace-initialised in PressureResult's field
  // order.
  for (const py::handle row : s[14].cast<py::list>()) {
    const auto r = row.cast<py::tuple>();
    p.earth_pressure.push_back(
        {r[0].cast<double>(), r[1].cast<double>(), r[2].cast<double>(), r[3].cast<double>()});
  }
  p.curves = s[15].cast<std::vector<Curve>>();
  return p;
}

// The status goes in as its integer. The error goes in as (message, record, line), or None.
// Problems and checks pickle through their own classes.
py::tuple RunState(const RunResult& r) {
  const engine::Analysis& a = r.analysis;
  py::object error = py::none();
  if (a.error) error = py::make_tuple(a.error->message, a.error->record, a.error->line);
  return py::make_tuple(static_cast<int>(a.status), r.problems, error, a.failure, a.ended, a.report,
                        a.plot, a.monitor, r.checks, r.refused);
}

RunResult RunFromState(const py::tuple& s) {
  RunResult r;
  engine::Analysis& a = r.analysis;
  // Casts the pickled integer straight back to the enum, so the pickle depends on the enum's
  // values staying as they are.
  a.status = static_cast<engine::AnalysisStatus>(s[0].cast<int>());
  r.problems = s[1].cast<std::vector<Problem>>();
  if (!s[2].is_none()) {
    const auto e = s[2].cast<py::tuple>();
    a.error =
        engine::InputError{e[0].cast<std::string>(), e[1].cast<std::string>(), e[2].cast<int>()};
  }
  a.failure = s[3].cast<std::string>();
  a.ended = s[4].cast<bool>();
  a.report = s[5].cast<std::string>();
  a.plot = s[6].cast<std::string>();
  a.monitor = s[7].cast<std::string>();
  r.checks = s[8].cast<std::vector<project::RunCheck>>();
  r.refused = s[9].cast<bool>();
  return r;
}

// korvex.Check: a finding of the checks before a run.
void BindCheck(py::module_& m) {
  // __eq__ compares whole checks while __hash__ uses only the text. Equal checks therefore always
  // hash alike, and checks differing only in kind or stage share a hash.
  py::class_<project::RunCheck>(
      m, "Check",
      "A finding of the checks the desktop program makes before a run: kind 'problem' (the "
      "run is refused: analyse() raises korvex.InputError with the message) or 'warning' (the "
      "program asks whether to run anyway: analyse() runs and warns, korvex.CheckWarning); "
      "stage (0 for an unstaged project); message.")
      .def_property_readonly("kind",
                             [](const project::RunCheck& c) {
                               // Only a refusal reads as "problem"; every other kind reads as
                               // "warning".
                               return c.kind == project::RunCheck::Kind::kRefusal ? "problem"
                                                                                  : "warning";
                             })
      .def_property_readonly("stage", [](const project::RunCheck& c) { return c.stage; })
      .def_property_readonly("message", [](const project::RunCheck& c) { return Text(c.text); })
      .def("__eq__", [](const project::RunCheck& a, const project::RunCheck& b) { return a == b; })
      .def("__hash__", [](const project::RunCheck& c) { return py::hash(py::str(c.text)); })
      .def("__repr__",
           [](const project::RunCheck& c) {
             return py::str("<korvex.Check {} {}: {!r}>")
                 .format(c.kind == project::RunCheck::Kind::kRefusal ? "problem" : "warning",
                         c.stage, Text(c.text));
           })
      .def(py::pickle(
          [](const project::RunCheck& c) {
            // The kind is pickled as a bool that is true for a refusal. The text goes in as bytes,
            // so it is kept without decoding.
            return py::make_tuple(c.kind == project::RunCheck::Kind::kRefusal, c.stage,
                                  py::bytes(c.text));
          },
          [](const py::tuple& t) {
            // A false kind restores as kDoubt, so any kind other than a refusal comes back as
            // kDoubt.
            return project::RunCheck{t[0].cast<bool>() ? project::RunCheck::Kind::kRefusal
                                                       : project::RunCheck::Kind::kDoubt,
                                     t[1].cast<int>(), t[2].cast<std::string>()};
          }));
}

// korvex.Tieback: a tieback's forces.
void BindTieback(py::module_& m) {
  // The members are read through the base TiebackResult, which a Tieback is. The unit system comes
  // from the derived part.
  py::class_<Tieback>(
      m, "Tieback",
      "A tieback's result: its number, station and depth (ft or m), and its forces in kips or "
      "kN, tension positive: horizontal and along the tieback per analysed width, and per "
      "tieback.")
      .def_readonly("number", &engine::TiebackResult::number)
      .def_readonly("station", &engine::TiebackResult::station)
      .def_readonly("depth", &engine::TiebackResult::depth)
      .def_readonly("horizontal_per_station", &engine::TiebackResult::horizontal_per_station)
      .def_readonly("along_per_station", &engine::TiebackResult::along_per_station)
      .def_readonly("per_tieback", &engine::TiebackResult::per_tieback)
      .def_property_readonly(
          "units", [](const Tieback& t) { return TiebackUnits(t.unit_system); },
          "The units of depth and the forces, and their sign.")
      .def("__repr__",
           [](const engine::TiebackResult& t) {
             return "<korvex.Tieback " + std::to_string(t.number) + " at station " +
                    std::to_string(t.station) + ">";
           })
      .def(py::pickle(
          [](const Tieback& t) {
            // The tuple order must match the restore below: the six result values first, then the
            // unit system.
            return py::make_tuple(t.number, t.station, t.depth, t.horizontal_per_station,
                                  t.along_per_station, t.per_tieback, t.unit_system);
          },
          [](const py::tuple& s) {
            Tieback t;
            // Brace assignment fills TiebackResult's fields in declaration order. It relies on
            // exactly these six fields in this order.
            static_cast<engine::TiebackResult&>(t) = {s[0].cast<int>(),    s[1].cast<int>(),
                                                      s[2].cast<double>(), s[3].cast<double>(),
                                                      s[4].cast<double>(), s[5].cast<double>()};
            t.unit_system = s[6].cast<int>();
            return t;
          }));
}

// korvex.Curve: a p-y curve as the solver used it.
void BindCurve(py::module_& m) {
  // Each Curve carries its problem's unit system, so `units` stays correct after the Curve is
  // taken out of its problem.
  py::class_<Curve>(
      m, "Curve",
      "A p-y curve as the solver used it, for stations first_station..last_station: "
      "deflections y (in or mm) and soil resistance p (kip/ft or kN/m per length of wall), "
      "multipliers applied, p signed like y as a data file gives it (the force on the wall "
      "opposes the deflection).")
      .def_readonly("first_station", &engine::CurveResult::first_station)
      .def_readonly("last_station", &engine::CurveResult::last_station)
      .def_readonly("continued", &engine::CurveResult::continued)
      .def_readonly("generated", &engine::CurveResult::generated)
      .def_property_readonly("y", [](const Curve& c) { return View(c.y, Owner(c)); })
      .def_property_readonly("p", [](const Curve& c) { return View(c.p, Owner(c)); })
      .def_property_readonly(
          "units", [](const Curve& c) { return CurveUnits(c.unit_system); },
          "The units of y and p.")
      .def(py::pickle(
          [](const Curve& c) {
            // y and p are pickled as raw bytes, restored by Doubles.
            return py::make_tuple(c.first_station, c.last_station, c.continued, c.generated,
                                  Bytes(c.y), Bytes(c.p), c.unit_system);
          },
          [](const py::tuple& s) {
            Curve c;
            c.first_station = s[0].cast<int>();
            c.last_station = s[1].cast<int>();
            c.continued = s[2].cast<bool>();
            c.generated = s[3].cast<bool>();
            c.y = Doubles(s[4]);
            c.p = Doubles(s[5]);
            c.unit_system = s[6].cast<int>();
            return c;
          }));
}

// korvex.Problem: the results of one problem per station.
void BindProblem(py::module_& m) {
  // The docstring is built as a std::string with kSigns appended.
  py::class_<Problem>(
      m, "Problem",
      (std::string(
           "One problem of a run (the single case, the short- or long-term case, or a "
           "construction stage): per station 0..increments the depth (ft or m), "
           "deflection (in or mm), slope (rad), moment (kip-ft or kN-m), shear (kips "
           "or kN), net soil reaction per station (kips or kN) and EI (kip-ft^2 or kN-m^2) as "
           "read-only arrays; the tiebacks, the p-y curves, the earth pressure and the "
           "report's warnings. `units` names the unit of each. ") +
       kSigns)
          .c_str())
      .def_readonly("number", &Problem::number)
      .def_readonly("heading", &Problem::heading)
      .def_readonly("title", &Problem::title)
      .def_readonly("unit_system", &Problem::unit_system)
      .def_readonly("increments", &Problem::increments)
      .def_readonly("increment_length", &Problem::increment_length)
      .def_readonly("passes", &Problem::passes)
      .def_property_readonly("closed", &Problem::closed)
      .def_readonly("off_curve", &Problem::off_curve)
      .def_property_readonly("deflection_exceeded", &Problem::deflection_exceeded)
      .def_readonly("stations_over_limit", &Problem::stations_over_limit)
      .def_readonly("stations_not_closed", &Problem::stations_not_closed)
      .def_property_readonly("depth", [](const Problem& p) { return View(p.depth, Owner(p)); })
      .def_property_readonly("deflection",
                             [](const Problem& p) { return View(p.deflection, Owner(p)); })
      .def_property_readonly("slope", [](const Problem& p) { return View(p.slope, Owner(p)); })
      .def_property_readonly("moment", [](const Problem& p) { return View(p.moment, Owner(p)); })
      .def_property_readonly("shear", [](const Problem& p) { return View(p.shear, Owner(p)); })
      .def_property_readonly("reaction",
                             [](const Problem& p) { return View(p.reaction, Owner(p)); })
      .def_property_readonly("ei", [](const Problem& p) { return View(p.ei, Owner(p)); })
      .def_readonly("tiebacks", &Problem::ties)
      .def_readonly("warnings", &Problem::warnings)
      .def_readonly("earth_pressure_code", &Problem::earth_pressure_code)
      .def_property_readonly(
          "earth_pressure",
          [](const Problem& p) {
            // Rows of depth, total, soil and surcharge: a strided view.
            using Row = engine::PressureResult;
            // The strided view below requires PressureResult to be exactly four contiguous doubles
            // with depth first. With a row stride of 32 bytes and a column stride of 8, row 2's
            // total sits 2*32 + 8 = 72 bytes after the first depth.
            static_assert(std::is_standard_layout_v<Row> && sizeof(Row) == 4 * sizeof(double));
            // An empty list gives a 0 by 4 array over a null pointer, because front() of an empty
            // vector may not be called.
            const auto n = static_cast<py::ssize_t>(p.earth_pressure.size());
            py::array a = py::array_t<double>(
                {n, py::ssize_t{4}},
                {static_cast<py::ssize_t>(sizeof(Row)), static_cast<py::ssize_t>(sizeof(double))},
                n > 0 ? &p.earth_pressure.front().depth : nullptr, Owner(p));
            // Made read-only like View's arrays, because it also points straight into the result's
            // memory.
            SetReadOnly(a);
            return a;
          },
          "Rows of depth (as `depth`), total, soil and surcharge load (kip/ft or kN/m per "
          "length of wall).")
      .def_readonly("py_curves", &Problem::curves)
      .def_property_readonly(
          "units", [](const Problem& p) { return UnitsOf(p.unit_system); },
          "The unit of each result: depth, increment_length, deflection, slope, moment, shear, "
          "reaction (per station), ei, earth_pressure, tieback_force, and the sign of "
          "tieback_forces.")
      .def("to_dataframe", &ToDataFrame,
           "The station results as a pandas DataFrame (needs pandas); attrs['units'] names the "
           "unit of each column.")
      .def("__repr__",
           [](const Problem& p) {
             // The title is quoted through !r; `closed` is computed by the problem each time.
             return py::str("<korvex.Problem {} {!r}, {} passes, {}>")
                 .format(p.number, p.title, p.passes, p.closed() ? "closed" : "not closed");
           })
      .def(py::pickle(&ProblemState, &ProblemFromState));
}

// korvex.Run: a run with its problems, checks and texts.
void BindRun(py::module_& m) {
  py::class_<RunResult>(
      m, "Run",
      "A run of a data file: its problems, its status and error, the checks made before it, "
      "and the report, plot-data and monitor texts as the desktop program's files hold them "
      "(read as UTF-8, or Windows-1252 where a text is not). A run the checks refused has no "
      "problems and no texts.")
      .def_readonly("problems", &RunResult::problems)
      .def_property_readonly("report", [](const RunResult& r) { return r.analysis.report; })
      .def_property_readonly("plot", [](const RunResult& r) { return r.analysis.plot; })
      .def_property_readonly("monitor", [](const RunResult& r) { return r.analysis.monitor; })
      .def_property_readonly("ended", [](const RunResult& r) { return r.analysis.ended; })
      .def_property_readonly("failure", [](const RunResult& r) { return r.analysis.failure; })
      .def_property_readonly("status",
                             [](const RunResult& r) { return StatusOf(r.analysis.status); })
      .def_property_readonly(
          "error",
          [](const RunResult& r) -> py::object {
            // A run with no error, whatever its status, gives None.
            if (!r.analysis.error) return py::none();
            // A refused run has no record or line behind its message, so those arguments are None.
            if (r.refused)
              return InputErrorObject(r.analysis.error->message, py::none(), py::none());
            return InputErrorObject(*r.analysis.error);
          },
          "The korvex.InputError of a run refused by the checks or stopped on its input (not "
          "raised), else None.")
      .def_property_readonly(
          "checks", [](const RunResult& r) { return CheckList(r.checks); },
          "The checks made before the run (korvex.Check).")
      .def(
          "raise_for_status",
          [](py::object self) {
            // Returns the same Python object, so calls chain: run(x).raise_for_status().problems.
            RaiseUnlessSolved(self.cast<const RunResult&>().analysis);
            return self;
          },
          "Raises korvex.InputError when the run was refused or stopped on its input, "
          "RuntimeError when it failed; returns the run otherwise. Problems that did not close "
          "are results, not errors.")
      .def("__repr__",
           [](const RunResult& r) {
             // Shows the status enum member's value string, not its name.
             return "<korvex.Run " + StatusOf(r.analysis.status).attr("value").cast<std::string>() +
                    ", " + std::to_string(r.problems.size()) + " problems>";
           })
      .def(py::pickle(&RunState, &RunFromState));
}

// analyse(), run(), check() and the helpers korvex/ uses.
void BindAnalyses(py::module_& m) {
  m.def(
      "analyse",
      [](const py::object& source) {
        // The caller's warnings point at the right line only when this is reached through
        // korvex.analyse, as the stack level of 2 assumes.
        const DataSource data = SourceOf(source);
        // Called through korvex.analyse (korvex/__init__.py): its caller
        // is the second Python frame up.
        return AnalyseText(data.text, OptionsFor(data, false), ChecksOfText(data.text), 2);
      },
      py::arg("path_or_text"), "korvex.analyse (see there).");
  m.def(
      "run",
      [](const py::object& source) {
        // Unlike analyse(), this never raises on a refusal or an input error; both are recorded in
        // the returned Run.
        const DataSource data = SourceOf(source);
        return RunText(data.text, OptionsFor(data, true), ChecksOfText(data.text));
      },
      py::arg("path_or_text"), "korvex.run (see there).");
  m.def(
      "check",
      [](const py::object& source) { return CheckList(ChecksOfText(SourceOf(source).text)); },
      py::arg("path_or_text"), "korvex.check (see there).");
  // Gives Python code the unit names without needing a Problem first.
  m.def("_result_units", &UnitsOf, py::arg("unit_system"),
        "The units of the results of a unit system, as Problem.units names them.");
  m.def(
      "_analyse_texts",
      [](const std::vector<std::string>& texts) {
        // Every text analysed with the interpreter lock released once for
        // all of them: a study's threads then take turns at the lock a
        // batch at a time instead of at every variant.
        std::vector<engine::Analysis> analyses;
        // Reserved so the loop without the lock makes one allocation up front.
        analyses.reserve(texts.size());
        {
          // Inside this scope only C++ objects are touched. Each text gets fresh options: no file
          // names, no kept texts and no checks.
          py::gil_scoped_release release;
          for (const std::string& text : texts) {
            std::ostringstream console;
            engine::AnalysisOptions o;
            o.console = &console;
            analyses.push_back(engine::analyse(text, o));
          }
        }
        // As analyse() of each: its problems, or the InputError it would
        // raise (not raised); a failed analysis raises.
        py::list out;
        for (engine::Analysis& a : analyses) {
          // One failed analysis raises for the whole batch, and the results already converted are
          // discarded.
          if (a.status == engine::AnalysisStatus::Failed)
            throw std::runtime_error("the analysis failed: " + a.failure);
          // ToPython runs before the error is read, so the error message is already decoded when
          // the InputError object is built.
          std::vector<Problem> problems = ToPython(a);
          if (a.error)
            out.append(InputErrorObject(*a.error));
          else
            out.append(py::cast(std::move(problems)));
        }
        return out;
      },
      py::arg("texts"),
      "The texts of data files (each checked by its project before) analysed in memory, the "
      "interpreter lock released for all of them: for each, its problems or the "
      "korvex.InputError analyse() would raise.");
}

}  // namespace

// The result classes are registered before the functions that return them, so pybind11 can name
// the Python classes when it converts or describes those functions.
void BindResults(py::module_& m) {
  BindCheck(m);
  BindTieback(m);
  BindCurve(m);
  BindProblem(m);
  BindRun(m);
  BindAnalyses(m);
}

}  // namespace korvex::python
