// korvex.Field and korvex.Project (python_project.h), and the test seam
// korvex._korvex._document_edits.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <deque>
#include <string>
#include <vector>

#include "korvex/document/project_document.h"
#include "korvex/project/program_data.h"
#include "korvex/project/user_dialogs.h"
#include "module_support.h"
#include "python_project.h"
#include "results.h"

namespace korvex::python {
namespace {

// Exposes Project and its Field descriptions to Python. Each group of methods is bound by its own
// function, and BindProject calls them in turn on one py::class_. Most calls go straight to
// Project; the bindings turn paths into file-system bytes, str texts into UTF-8 or bytes as given,
// and C++ strings back into str through Text. Pickling stores the data bytes, the file name and
// the current stage, and rebuilds the project with Project::FromBytes. The _document_edits seam
// drives a ProjectDocument directly on tables from the shared pool and returns the data text, the
// history and an error for each edit.
std::string TextBytes(const py::object& text) {
  if (py::isinstance<py::str>(text)) return Utf8(text);
  if (py::isinstance<py::bytes>(text)) return text.cast<std::string>();
  throw py::type_error("from_text() takes the data file's text as str or bytes");
}

// The tuple order (data, file name, current stage) is what ProjectFromState reads back.
py::tuple ProjectState(Project& p) {
  return py::make_tuple(py::bytes(p.DataBytes()), py::bytes(p.FileName()), p.CurrentStage());
}

std::unique_ptr<Project> ProjectFromState(const py::tuple& state) {
  const std::string name = state[1].cast<std::string>();
  // The last argument is false for the default data file name, just as from_text passes false when
  // it has no name.
  auto p =
      Project::FromBytes(state[0].cast<std::string>(), name, name != project::kDefaultDataFileName);
  // The stage is restored only if it is within the stage count; for example, stage 3 of a
  // two-stage project leaves the stage FromBytes set.
  if (state[2].cast<int>() <= p->StageCount()) p->SetCurrentStage(state[2].cast<int>());
  return p;
}

using ProjectClass = py::class_<Project>;

// korvex.Field: one scalar value of a project and what its field takes.
void BindField(py::module_& m) {
  py::class_<Scalar>(m, "Field",
                     "One scalar value of a project (a property of korvex.Project): its name, "
                     "the project's key, caption and type, the unit it is given and read in (the "
                     "unit the program's dialog shows) and the limits its field checks.")
      .def_property_readonly("name", [](const Scalar& s) { return s.name; })
      .def_property_readonly(
          "key",
          [](const Scalar& s) -> py::object {
            // The field's key is tried before the option's; a scalar with neither has no key.
            if (s.field) return py::str(std::string(s.field->key));
            if (s.option) return py::str(std::string(s.option->key));
            return py::none();
          },
          "The project's own name of the field or option (\"FreeHeight\"), None for the "
          "whole project's values.")
      .def_property_readonly("caption", [](const Scalar& s) { return s.caption; })
      .def_property_readonly(
          "type", [](const Scalar& s) { return s.Type(); }, "'float', 'int', 'bool' or 'str'.")
      .def_property_readonly("read_only", &Scalar::ReadOnly)
      .def("unit", &Scalar::Unit, py::arg("unit_system"),
           "The unit the value is given and read in, as the dialog shows it, in unit system 1 "
           "(English), 2 (SI) or 3 (F, L): 'ft', 'in', 'lbs/ft^2', 'm', 'kN/m^2', 'deg.'; '' for "
           "a number without unit.")
      .def_property_readonly(
          "limits",
          [](const Scalar& s) -> py::object {
            if (!s.Limited()) return py::none();
            // Both limits are cast to double, so Python gets floats even for an int field.
            return py::make_tuple(static_cast<double>(s.min), static_cast<double>(s.max));
          },
          "(lowest, highest) of the value, in its unit, or None.")
      .def_property_readonly("doc", &Scalar::Doc)
      .def("__repr__",
           [](const Scalar& s) { return std::string("<korvex.Field ") + s.name + ">"; });
}

// A new project, one opened from a file or a text, and its values by name.
void BindOpeningAndValues(ProjectClass& c) {
  c.def(py::init<>(), "A new project with the program's defaults.")
      .def_static(
          "open",
          [](const py::object& path) {
            // Both the file's bytes and its path bytes are read from the one path; true marks the
            // project as named.
            return Project::FromBytes(FileBytes(path), PathBytes(path), true);
          },
          py::arg("path"),
          "Opens a data file (str or os.PathLike) of any layout the program reads, a staged one "
          "with every stage, in memory. A file that is missing raises FileNotFoundError; one the "
          "program cannot read korvex.InputError with the message the program shows.")
      .def_static(
          "from_text",
          [](const py::object& text, const py::object& name) {
            const bool named = !name.is_none();
            // With no name, the project gets an empty name and false.
            return Project::FromBytes(TextBytes(text), named ? PathBytes(name) : std::string(),
                                      named);
          },
          py::arg("text"), py::arg("name") = py::none(),
          "A project from the text of a data file (str, or bytes as the file holds them), read "
          "as Project.open reads the file; `name` (a path) names it and tells its layout.")
      .def_static(
          "fields",
          [] {
            std::vector<const Scalar*> fields;
            // Returned by reference: Python neither copies nor frees the Field objects.
            for (const Scalar& s : Scalars()) fields.push_back(&s);
            return fields;
          },
          py::return_value_policy::reference, "The project's scalar values, one Field each.")
      .def(
          "names",
          [](const Project&) {
            // The project is not used; every project has the same names.
            std::vector<std::string> n;
            for (const Scalar& s : Scalars()) n.push_back(s.name);
            return n;
          },
          "Names of the scalar values.")
      .def("__getitem__", &Project::Get, py::arg("name"))
      .def("__setitem__", &Project::Set, py::arg("name"), py::arg("value"));
}

// Its tables by name: their columns and rows.
void BindTables(ProjectClass& c) {
  // A static property, so it can be read on the class itself.
  c.def_property_readonly_static(
       "table_names", [](const py::object&) { return Project::TableNames(); },
       "The names of the project's tables (wall_stiffness, soil_layers, ...).")
      .def("columns", &Project::Columns, py::arg("table"),
           "The column headers of a table, with their units, as the table window shows them.")
      .def("rows", &Project::Rows, py::arg("table"),
           "The rows of a table as the table window shows them (texts); a column that holds a "
           "table in each row (a layer's parameters, a curve's points) gives its rows.")
      .def("set_rows", &Project::SetRows, py::arg("table"), py::arg("rows"),
           "Makes the table hold `rows` (any sequence of rows, or a 2-D array), typed as the "
           "table window takes them, in its units: numbers or texts (an expression is fine); "
           "for a column holding tables, that table's rows. Every row gives every column. One "
           "edit; a refused row or cell (too few or too many, None, a value the window "
           "refuses) raises korvex.TableError naming the column and leaves the table as it "
           "was.");
}

// The data file it writes, and copies of it.
void BindFiles(ProjectClass& c) {
  c.def(
       "save", [](Project& p, const py::object& path) { p.Save(PathBytes(path)); }, py::arg("path"),
       "Saves the whole project (every stage joined) in the 2015 layout; no stage files are "
       "written beside it. A file that cannot be written raises korvex.FileError (an "
       "OSError) and leaves the file as it was.")
      .def(
          "data_text", [](const Project& p) { return Text(p.DataBytes()); },
          "The data file the whole project writes, as text (read as UTF-8, or Windows-1252 "
          "where the title is not UTF-8: save() writes its bytes as they were read).")
      .def("_data_bytes", [](const Project& p) { return py::bytes(p.DataBytes()); })
      .def("_file_name", [](const Project& p) { return py::bytes(p.FileName()); })
      .def("copy", &Project::Copy,
           "An independent copy of the whole project (values, tables, stages), made in memory: "
           "cheap variants of one opened project. The copy has no history.");
}

// Its construction stages.
void BindStages(ProjectClass& c) {
  c.def_property_readonly(
       "stages",
       [](py::object self) {
         // self is kept as an object, so stage 1 is the same Python object as the project and not
         // a second wrapper.
         Project& p = self.cast<Project&>();
         py::list stages;
         // Later stages are parts of their project and keep it alive.
         for (Project* stage : p.Stages())
           stages.append(stage == &p
                             ? self
                             : py::cast(stage, py::return_value_policy::reference_internal, self));
         // A tuple, so the stage list cannot be changed from Python.
         return py::tuple(stages);
       },
       "The construction stages: the project itself (stage 1) and one object per later "
       "stage, whose values and tables are read and set like the project's; the title and "
       "the unit system are the whole project's, and save(), analyse(), data_text() and "
       "copy() of a stage act on the whole project. An unstaged project is its one stage.")
      .def_property_readonly("stage", &Project::Stage, "The stage number (1 for the project).")
      .def_property("current_stage", &Project::CurrentStage, &Project::SetCurrentStage,
                    "The stage whose values and tables the project's properties, rows() and "
                    "set_rows() read and set, as the program's tables show the current stage: 1 "
                    "when opened. The later stages of stages always read and set their own.");
}

// The history of its edits.
void BindHistory(ProjectClass& c) {
  c.def("undo", &Project::Undo,
        "Takes back the last edit of the whole project (a value or a table of any stage); "
        "nothing when there is none.")
      .def("redo", &Project::Redo, "Does the last edit taken back again.")
      .def_property_readonly("can_undo", &Project::CanUndo)
      .def_property_readonly("can_redo", &Project::CanRedo)
      .def_property_readonly("undo_text", &Project::UndoText,
                             "What undo() takes back, as the program's Edit menu names it "
                             "(\"Free Height of Wall\"); empty when nothing.")
      .def_property_readonly("redo_text", &Project::RedoText)
      .def_property_readonly("history", &Project::HistoryTexts,
                             "Every edit undo() can take back, oldest first, named as the "
                             "program's Undo History names them.");
}

// What reading it showed, the checks before a run, the run itself; repr and pickle.
void BindChecksAndRuns(ProjectClass& c) {
  c.def_property_readonly(
       "messages",
       [](const Project& p) {
         py::list out;
         for (const std::string& s : p.Messages()) out.append(Text(s));
         return out;
       },
       "What the program would have shown while the file was read.")
      .def(
          "check", [](Project& p) { return CheckList(p.Checks()); },
          "The checks the desktop program makes before a run, without running: a list of "
          "korvex.Check, kind 'problem' (analyse() would raise korvex.InputError) or "
          "'warning'.")
      .def(
          "analyse",
          [](Project& p) { return AnalyseText(p.DataBytes(), p.RunOptions(false), p.Checks(), 1); },
          "Analyses the whole project (every stage) in memory after the checks the program "
          "makes before a run (a problem raises korvex.InputError with the program's message, "
          "a warning is issued as korvex.CheckWarning); results in the run summary's units. "
          "Input the engine cannot use raises korvex.InputError as korvex.analyse does.")
      .def(
          "run", [](Project& p) { return RunText(p.DataBytes(), p.RunOptions(true), p.Checks()); },
          "The Run of the whole project, as korvex.run gives it.")
      .def("__repr__",
           [](Project& p) {
             // The title is read through Get; only a later stage adds its number.
             return py::str("<korvex.Project {!r}{}>")
                 .format(p.Get("title"),
                         p.IsStage() ? ", stage " + std::to_string(p.Stage()) : std::string());
           })
      .def(py::pickle([](Project& p) { return ProjectState(p); },
                      [](const py::tuple& state) { return ProjectFromState(state); }));
}

// Its scalar values as properties.
void BindValueProperties(ProjectClass& c) {
  // One property per scalar value: dir(), help() and completion see them;
  // project[name] reaches the same values.
  static std::deque<std::string> docs;
  for (const Scalar& s : Scalars()) {
    // The name is copied so that each lambda owns its own, independent of the loop variable.
    const std::string name = s.name;
    docs.push_back(s.Doc());
    py::cpp_function get([name](Project& p) { return p.Get(name); });
    // A read-only value's setter says why it is read-only.
    py::cpp_function set([name](Project& p, const py::object& value) { p.Set(name, value); });
    c.def_property(s.name.c_str(), get, set, docs.back().c_str());
  }
}

// The test seam: edits made on the program's document directly.
void BindDocumentEdits(py::module_& m) {
  m.def(
      "_document_edits",
      [](const py::bytes& text, const py::list& edits) {
        // For tests: the edits made on the program's document directly,
        // with the program's values (lengths as the project holds them).
        auto tables = TakeTables();
        py::list errors;
        std::string out;
        std::vector<std::string> history;
        {
          project::ProjectDocument doc(*tables);
          // Drops every message and answers every question yes, so no edit waits on a dialog.
          class Quiet : public project::UserDialogs {
           public:
            void Information(const std::string&) override {}
            void Warning(const std::string&) override {}
            bool YesNo(const std::string&) override { return true; }
            project::Answer YesNoCancel(const std::string&) override {
              return project::Answer::kYes;
            }
          } quiet;
          // The text is opened as if it were a 2015-layout file named test.kv5d.
          doc.Open(project::DataFileText{"test.kv5d", project::FileVersion::k2015, text}, quiet);
          // Each edit is a tuple: its kind, then that kind's arguments.
          for (const py::handle e : edits) {
            const py::tuple edit = e.cast<py::tuple>();
            const std::string what = edit[0].cast<std::string>();
            // Only runtime_error is recorded. pybind11's cast_error is one, so a wrongly typed
            // argument is recorded too. An unknown kind throws invalid_argument, a logic_error,
            // which leaves the loop and reaches Python as ValueError.
            try {
              if (what == "field")
                doc.SetField(edit[1].cast<std::string>(), edit[2].cast<double>());
              else if (what == "title")
                doc.SetTitle(edit[1].cast<std::string>());
              else if (what == "option")
                doc.SetOption(edit[1].cast<std::string>(), edit[2].cast<bool>());
              else if (what == "earth_pressure")
                doc.SetEarthPressureOption(edit[1].cast<int>());
              else if (what == "units")
                doc.SetUnitSystem(edit[1].cast<int>());
              else if (what == "stages")
                doc.SetStageCount(edit[1].cast<int>());
              else if (what == "show")
                doc.ShowStage(edit[1].cast<int>());
              else if (what == "rows")
                doc.SetRows(NamedTable(doc.Tables(), edit[1].cast<std::string>()),
                            TypedRowsOf(edit[2]));
              else if (what == "undo")
                doc.Undo();
              else if (what == "redo")
                doc.Redo();
              else
                throw std::invalid_argument("no edit " + what);
              // None marks an edit that succeeded, so errors holds one entry per edit.
              errors.append(py::none());
            } catch (const std::runtime_error& error) {
              errors.append(Text(error.what()));
            }
          }
          out = doc.DataText();
          // Only commands up to the history's index are listed, so edits undone and not redone are
          // left out.
          if (const auto* h = dynamic_cast<const project::UndoHistory*>(&doc.GetHistory()))
            for (std::size_t i = 0; i < h->Index(); ++i) history.push_back(h->Command(i).Text());
        }
        GiveBackTables(std::move(tables));
        return py::make_tuple(py::bytes(out), history, errors);
      },
      py::arg("text"), py::arg("edits"),
      "For tests: the edits made on the program's project document directly (values as the "
      "project holds them); the data file after them, the history and each edit's error.");
}

}  // namespace

void BindProject(py::module_& m) {
  BindField(m);
  // The class object is made first, so each group binds onto the same class.
  py::class_<Project> project_class(
      m, "Project",
      "A project as the desktop program holds it: its values (a property each, "
      "Project.fields()), its tables (rows() and set_rows(), by their names in table_names), "
      "its construction stages, and the history of its edits (undo(), redo()). Every edit is "
      "made by the program's own document, with its rules: what a dialog field or a table "
      "window refuses is refused here with the same message, an option switched off drops "
      "the rows of its table, and so on. Values are given and read in the units the program's "
      "dialogs and tables show (feet for the free height in English units); results "
      "(analyse()) come in the run summary's units. Projects pickle (as the text of their "
      "data file).");
  BindOpeningAndValues(project_class);
  BindTables(project_class);
  BindFiles(project_class);
  BindStages(project_class);
  BindHistory(project_class);
  BindChecksAndRuns(project_class);
  BindValueProperties(project_class);
  // A module-level function, bound after the class.
  BindDocumentEdits(m);
}

}  // namespace korvex::python
