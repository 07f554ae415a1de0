// korvex._embedment_study: the embedment study of a data file's text, for
// Project.embedment_study() (korvex/embedment.py makes the DataFrame).
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "korvex/design/embedment_study.h"
#include "korvex/project/program_data.h"
#include "module_support.h"

namespace py = pybind11;

namespace korvex::python {

// Registers _embedment_study, which runs a study over a range of embedments on a data file's text
// and hands it back as plain dicts and lists. The caller's start, step count and tolerance fill
// the range, and limit-equilibrium settings come from the named data file unless it carries the
// default name. The study runs with the interpreter lock released and analyses each variant text
// through engine::analyse; a DesignError reaches Python as ValueError. Each row's result values
// appear only when that row solved, and the study's settled index marks at most one row.
void BindEmbedmentStudy(py::module_& m) {
  m.def(
      "_embedment_study",
      [](const py::object& data, std::optional<double> start, int steps, double tolerance,
         const std::optional<std::string>& data_file) {
        // Bytes are taken as the file holds them; a str is encoded with surrogate escapes, so
        // bytes Python could not decode come back unchanged.
        const std::string text =
            py::isinstance<py::bytes>(data) ? data.cast<std::string>() : Utf8(data);
        design::StudyRange range;
        range.from = start;
        range.steps = steps;
        range.tolerance = tolerance;
        design::EmbedmentStudy study;
        try {
          // The theoretical embedment at the project's own factors.
          if (data_file && *data_file != project::kDefaultDataFileName)
            range.limit_equilibrium = design::read_limit_equilibrium_settings(*data_file);
          // Released only after the settings file is read. The guard ends with the try block, so
          // the lock is held again before the catch throws and before any Python object below is
          // built.
          py::gil_scoped_release free;
          // The callback runs without the interpreter lock, so it must not touch Python objects;
          // each variant text becomes a shared, const analysis.
          study = design::run_embedment_study(text, range, [](const std::string& variant) {
            return std::make_shared<const engine::Analysis>(engine::analyse(variant));
          });
        } catch (const design::DesignError& e) {
          throw py::value_error(e.what());
        }
        py::list rows;
        for (std::size_t i = 0; i < study.rows.size(); ++i) {
          const design::StudyRow& r = study.rows[i];
          py::dict row;
          const py::object none = py::none();
          row["embedment"] = r.embedment;
          row["node_count"] = r.node_count;
          // For an unsolved row each result column is None, and its numbers are not read.
          row["head_deflection"] = r.solved ? py::object(py::float_(r.head_deflection)) : none;
          row["tip_deflection"] = r.solved ? py::object(py::float_(r.tip_deflection)) : none;
          row["max_moment"] = r.solved ? py::object(py::float_(r.max_moment.value)) : none;
          row["max_moment_depth"] = r.solved ? py::object(py::float_(r.max_moment.depth)) : none;
          row["max_shear"] = r.solved ? py::object(py::float_(r.max_shear.value)) : none;
          row["max_shear_depth"] = r.solved ? py::object(py::float_(r.max_shear.depth)) : none;
          // A row counts as closed only if it also solved.
          row["closed"] = r.solved && r.closed;
          py::list conditions;
          // An unsolved row lists its error as its one condition, so the column holds a list in
          // every row.
          for (const std::string& c : r.solved ? r.conditions : std::vector<std::string>{r.error})
            conditions.append(Text(c));
          row["conditions"] = conditions;
          row["problems_closed"] = r.problem_closed;
          row["current"] = r.current;
          // settled is an optional index: the comparison is true only for the row it names, and
          // false for every row when the study did not settle.
          row["settled"] = study.settled == i;
          py::list notes;
          for (const std::string& n : r.notes) notes.append(Text(n));
          row["notes"] = notes;
          row["shorter"] = r.shorter;
          rows.append(row);
        }
        py::dict units;
        units["embedment"] = study.units.length.name;
        units["deflection"] = study.units.deflection.name;
        units["moment"] = study.units.moment.name;
        units["shear"] = study.units.force.name;
        py::dict out;
        out["rows"] = rows;
        out["units"] = units;
        out["current_embedment"] = study.current_embedment;
        // The embedment of the settled row, or None when no row settled.
        out["settled_embedment"] =
            study.settled ? py::object(py::float_(study.rows[*study.settled].embedment))
                          : py::object(py::none());
        out["tolerance"] = study.tolerance;
        out["note"] = design::kEngineerDecision;
        out["theoretical_embedment"] = study.theoretical_embedment
                                           ? py::object(py::float_(*study.theoretical_embedment))
                                           : py::object(py::none());
        out["limit_equilibrium"] = Text(study.limit_equilibrium);
        return out;
      },
      py::arg("text"), py::arg("start") = py::none(), py::arg("steps") = 10,
      py::arg("tolerance") = 0.01, py::arg("data_file") = py::none());
}

}  // namespace korvex::python
