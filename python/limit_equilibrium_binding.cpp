// korvex._limit_equilibrium: limit equilibrium of a data file's text, for
// Project.limit_equilibrium() (korvex/limit_equilibrium.py makes the
// DataFrames of the net pressure diagrams).
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "korvex/design/limit_equilibrium.h"
#include "korvex/project/program_data.h"
#include "module_support.h"

namespace py = pybind11;

namespace korvex::python {
namespace {

// Registers _limit_equilibrium, which runs limit equilibrium on a data file's text and returns
// plain dicts and lists for the Python side. Settings start from the named data file, unless it
// carries the default name, and the caller's factor, basis and passive method then override them.
// The engine call runs with the interpreter lock released, and a DesignError reaches Python as
// ValueError. ProblemDict turns each problem into a dict, and one units dict is shared by the
// result and every problem.
py::object Optional(const std::optional<double>& v) {
  return v ? py::object(py::float_(*v)) : py::object(py::none());
}

// Values that only mean something when the problem applies (method, required embedment, maximum
// moment and its depth) are None otherwise, and reason is given only when it does not apply. The
// factor of safety and the support values pass through as their optionals hold them.
py::dict ProblemDict(const design::ProblemLimitEquilibrium& p, const py::dict& units) {
  py::dict d;
  d["problem"] = p.problem;
  d["title"] = Text(p.title);
  d["applies"] = p.applies;
  d["reason"] = p.applies ? py::object(py::none()) : py::object(Text(p.reason));
  d["method"] = p.applies ? py::object(py::str(p.method)) : py::object(py::none());
  d["factor"] = p.factor;
  d["factor_on"] = p.factor_on;
  d["required_embedment"] = p.applies ? Optional(p.required_embedment) : py::object(py::none());
  d["embedment"] = p.embedment;
  d["factor_of_safety"] = Optional(p.factor_of_safety);
  d["factor_of_safety_note"] = p.fos_note;
  d["shorter"] = p.shorter();
  d["max_moment"] = p.applies ? Optional(p.max_moment) : py::object(py::none());
  d["max_moment_depth"] = p.applies ? Optional(p.max_moment_depth) : py::object(py::none());
  d["support_force"] = Optional(p.support_force);
  d["support_depth"] = Optional(p.support_depth);
  d["support_force_per_tieback"] = Optional(p.support_force_per_tieback);
  // Given only for the fixed-earth method: a problem that applies with any other method gets None,
  // even if pivot_depth holds a value.
  d["pivot_depth"] =
      p.applies && p.method == "fixed-earth" ? Optional(p.pivot_depth) : py::object(py::none());
  d["unplanned_excavation"] = p.unplanned_excavation;
  py::list coefficients;
  for (const design::LayerCoefficient& c : p.coefficients) {
    py::dict k;
    k["top"] = c.top;
    k["bottom"] = c.bottom;
    k["type"] = c.type;
    k["ka"] = c.ka;
    k["kp"] = c.kp;
    coefficients.append(k);
  }
  d["coefficients"] = coefficients;
  py::list notes;
  for (const std::string& n : p.notes) notes.append(Text(n));
  d["notes"] = notes;
  py::list rows;
  for (const design::NetPressurePoint& x : p.diagram)
    rows.append(py::make_tuple(x.depth, x.pressure, x.shear, x.moment));
  d["diagram"] = rows;
  // The same dict object goes into every problem and into the result, so changing it in Python
  // changes all of them.
  d["units"] = units;
  return d;
}

}  // namespace

void BindLimitEquilibrium(py::module_& m) {
  m.def(
      "_limit_equilibrium",
      [](const py::object& data, const std::optional<std::string>& data_file,
         std::optional<double> factor, const std::optional<std::string>& on,
         const std::optional<std::string>& passive) {
        const std::string text =
            py::isinstance<py::bytes>(data) ? data.cast<std::string>() : Utf8(data);
        design::LimitEquilibrium le;
        try {
          design::LimitEquilibriumSettings s;
          if (data_file && *data_file != project::kDefaultDataFileName)
            s = design::read_limit_equilibrium_settings(*data_file);
          if (factor) {
            // Written as !(x > 0) so that NaN is refused as well; a NaN factor would pass a test
            // of x <= 0.
            if (!(*factor > 0)) throw design::DesignError("The factor must be more than 0.");
            s.factor = *factor;
          }
          if (on) s.basis = design::parse_basis(*on);
          if (passive) s.passive = design::parse_passive_method(*passive);
          // The lock is released only for the engine call. The guard ends with the try block, so
          // the catch throws with the lock held.
          py::gil_scoped_release free;
          le = design::limit_equilibrium(text, s);
        } catch (const design::DesignError& e) {
          throw py::value_error(e.what());
        }
        py::dict units;
        units["length"] = le.units.length;
        // Depths are given in the length unit.
        units["depth"] = le.units.length;
        units["force"] = le.units.force;
        units["moment"] = le.units.moment;
        units["pressure"] = le.units.pressure;
        units["per_tieback"] = le.units.per_support;
        units["per"] = "unit width";
        py::list problems;
        for (const design::ProblemLimitEquilibrium& p : le.problems)
          problems.append(ProblemDict(p, units));
        py::dict out;
        out["factor"] = le.settings.Factor();
        out["factor_on"] = design::basis_name(le.settings.basis);
        out["passive"] = design::passive_method_name(le.settings.passive);
        out["units"] = units;
        // governing is an index into problems; the output gives that problem's own number, not the
        // index.
        out["governing"] = le.governing ? py::object(py::int_(le.problems[*le.governing].problem))
                                        : py::object(py::none());
        out["problems"] = problems;
        py::list lines;
        for (const design::ProblemLimitEquilibrium& p : le.problems)
          lines.append(Text(design::limit_equilibrium_line(le, p)));
        out["lines"] = lines;
        return out;
      },
      py::arg("text"), py::arg("data_file") = py::none(), py::arg("factor") = py::none(),
      py::arg("on") = py::none(), py::arg("passive") = py::none());
}

}  // namespace korvex::python
