#pragma once
// korvex.Project: the desktop program's project document, driven from
// Python. Every edit is one of the document's commands (ProjectDocument):
// the rules of the program (the options and the tables they drop, the
// title, each field's limits, the stage count, the unit switch) are the
// document's, and so is the history of undo and redo.
//
// Values are given and read in the units the program's dialogs and tables
// show (feet for the free height in English units, the table window's
// units for cells). A staged project holds every stage in the document;
// the project itself reads and sets its current stage, and a stage object
// (Project.stages) its own stage: before each read or edit the document
// shows that stage, as the program's tables show the stage being edited.
#include <pybind11/pybind11.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "korvex/checks/input_checks.h"
#include "korvex/document/project_document.h"
#include "korvex/project/field_units.h"
#include "korvex/project/project_fields.h"
#include "korvex/project/project_tables.h"
#include "results.h"

namespace korvex::python {

namespace py = pybind11;

// One scalar value of a project: a property of korvex.Project and a
// korvex.Field. The fields and options come from the project's field
// registry (project_fields.h), named in Python style ("FreeHeight" is
// free_height); the title, the unit system, the number of stages, the
// earth pressure option and the user's earth pressure are the whole
// document's.
struct Scalar {
  enum Kind { kReal, kInt, kBool, kText, kUnitSystem, kStageCount, kEarthPressure, kUserPressure };
  std::string name;
  std::string caption;
  Kind kind = kReal;
  const project::ProjectField* field = nullptr;
  const project::ProjectOption* option = nullptr;
  long double min = -1.0E300L, max = 1.0E300L;
  std::string note;  // after the caption in the property's doc

  bool Limited() const;
  bool ReadOnly() const { return kind == kUserPressure; }
  const char* Type() const;
  // The unit the property gives and takes in unit system 1, 2 or 3: the
  // unit the dialog shows ("ft", "lbs/ft^2"); "" for a number without one.
  std::string Unit(int system) const;
  std::string Doc() const;
};
const std::vector<Scalar>& Scalars();
const Scalar* FindScalar(const std::string& name);

// "FreeHeight" -> "free_height", "PYWidth" -> "py_width".
std::string PythonName(std::string_view key);

// Rows given from Python (any sequence of rows, or a 2-D array) as the
// document types them: numbers and texts, None as no value, nested rows
// for a column holding tables.
std::vector<project::TypedRow> TypedRowsOf(const py::handle& rows);
// A table of the project by its readable name (KeyError otherwise).
tables::TGridTable& NamedTable(const project::ProjectTables& tables, const std::string& name);

class Project {
 public:
  Project();  // a new project with the program's defaults
  ~Project();
  Project(const Project&) = delete;
  Project& operator=(const Project&) = delete;

  // A data file's bytes, read completely as the program opens it (every
  // stage into memory); `name` becomes the project's file name (none: the
  // program's default) and tells the layout by its extension. InputError
  // with the program's message when it cannot be read.
  static std::unique_ptr<Project> FromBytes(const std::string& bytes, const std::string& name,
                                            bool named);
  // An independent project with the same values, tables and stages, made
  // in memory; a stage copies its whole project. No history.
  std::unique_ptr<Project> Copy();

  // The stages: this project (stage 1) and one object per later stage.
  std::vector<Project*> Stages();
  int Stage() const { return root_ ? stage_ : 1; }
  bool IsStage() const { return root_ != nullptr; }
  int CurrentStage() const;
  void SetCurrentStage(int stage);
  int StageCount() const;

  py::object Get(const std::string& name);
  void Set(const std::string& name, const py::object& value);

  // Tables, by their readable names.
  static std::vector<std::string> TableNames();
  std::vector<std::string> Columns(const std::string& table);
  py::list Rows(const std::string& table);
  void SetRows(const std::string& table, const py::object& rows);

  void Save(const std::string& path);
  std::string DataBytes() const;  // the data file the whole project writes
  std::string FileName() const;
  std::vector<project::RunCheck> Checks();
  engine::AnalysisOptions RunOptions(bool texts) const;

  void Undo();
  void Redo();
  bool CanUndo() const;
  bool CanRedo() const;
  std::string UndoText() const;
  std::string RedoText() const;
  std::vector<std::string> HistoryTexts() const;  // every edit, oldest first
  const std::vector<std::string>& Messages() const;

 private:
  // The object of stage `stage` of `root`.
  Project(Project& root, int stage) : root_(&root), stage_(stage) {}
  Project& Root() { return root_ ? *root_ : *this; }
  const Project& Root() const { return root_ ? *root_ : *this; }
  project::ProjectDocument& Doc() { return *Root().doc_; }
  const project::ProjectDocument& Doc() const { return *Root().doc_; }
  // The stage this object reads and sets, shown in the document.
  int Target() const;
  void Show();
  tables::TGridTable& Table(const std::string& name);
  void SetValue(const Scalar& s, const py::object& value);

  std::unique_ptr<project::ProjectTables> tables_;
  std::unique_ptr<project::ProjectDocument> doc_;
  Project* root_ = nullptr;                      // the whole project of a stage object
  int stage_ = 0;                                // a stage object's stage
  int current_ = 1;                              // the whole project's current stage
  std::vector<std::unique_ptr<Project>> views_;  // stage objects 2..; kept once made
  std::vector<std::string> messages_;
};

void BindProject(py::module_& m);

}  // namespace korvex::python
