// The Python module `korvex`: the engine's in-memory analysis and the
// project model of the desktop program.
//
//   korvex.analyse(path_or_text) -> [Problem, ...]     (raises korvex.InputError)
//   korvex.run(path_or_text)     -> Run with the problems and the three texts
//   korvex.Project.open(path)    -> Project: scalars as properties, tables as
//                                   rows, stages, save(path) in the 2015
//                                   layout, analyse()
//
// Result arrays are read-only views of the result that owns them.
// The interpreter lock is released while the engine works, so analyses on a
// thread pool run in parallel.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "korvex/engine/analysis.h"
#include "korvex/numeric/data_edit_rules.h"
#include "korvex/numeric/evaluator.h"
#include "korvex/numeric/number_text.h"
#include "korvex/numeric/numeric_error.h"
#include "korvex/project/data_file_names.h"
#include "korvex/project/data_file_reader.h"
#include "korvex/project/data_file_writer.h"
#include "korvex/project/program_data.h"
#include "korvex/project/project_document.h"
#include "korvex/project/project_fields.h"
#include "korvex/project/project_files.h"
#include "korvex/project/project_state.h"
#include "korvex/project/project_tables.h"
#include "korvex/project/replacing_file.h"
#include "korvex/project/staged_file.h"
#include "korvex/project/user_dialogs.h"
#include "korvex/tables/column.h"
#include "korvex/tables/data.h"
#include "korvex/tables/enum_column.h"
#include "korvex/tables/grid_table.h"
#include "korvex/tables/table_column.h"
#include "korvex/tables/table_error.h"

namespace py = pybind11;
namespace fs = std::filesystem;
using namespace korvex;

namespace {

// The exception types and the status enum, made at import.
struct Types {
  py::object input_error;  // korvex.InputError(ValueError)
  py::object table_error;  // korvex.TableError(ValueError)
  py::object file_error;   // korvex.FileError(OSError)
  py::object status;       // korvex.Status(str, Enum)
};

Types& Made() {
  static Types& types = *new Types;  // never released: no Python calls at exit
  return types;
}

py::object NewErrorType(const char* name, const char* doc, PyObject* base = PyExc_ValueError) {
  return py::reinterpret_borrow<py::object>(py::handle(reinterpret_cast<PyObject*>(&PyType_Type)))(
      name, py::make_tuple(py::handle(base)),
      py::dict(py::arg("__module__") = "korvex", py::arg("__doc__") = doc));
}

py::object InputErrorObject(const std::string& message, py::object record, py::object line) {
  py::object error = Made().input_error(message);
  error.attr("message") = message;
  error.attr("record") = std::move(record);
  error.attr("line") = std::move(line);
  return error;
}

py::object InputErrorObject(const engine::InputError& e) {
  return InputErrorObject(e.message, py::str(e.record), py::int_(e.line));
}

[[noreturn]] void Raise(const py::object& type, const py::object& error) {
  PyErr_SetObject(type.ptr(), error.ptr());
  throw py::error_already_set();
}

[[noreturn]] void RaiseInputError(const engine::InputError& e) {
  Raise(Made().input_error, InputErrorObject(e));
}

// A data file the project model cannot open: the message the program shows,
// and the line it names ("Error on Line 3 Item 2", "Error after Line 12").
[[noreturn]] void RaiseOpenError(const std::string& message) {
  static const std::regex line_number("Line ([0-9]{1,9})");
  const std::string::size_type detail = message.find('\n');
  const std::string after_path =
      detail == std::string::npos ? std::string() : message.substr(detail);
  std::smatch m;
  py::object line = py::none();
  if (std::regex_search(after_path, m, line_number)) line = py::int_(std::stoi(m[1].str()));
  Raise(Made().input_error, InputErrorObject(message, py::none(), line));
}

// A cell, row or table the table window would refuse. `row` and `column`
// are 1-based; 0 where none applies.
[[noreturn]] void RaiseTableError(const std::string& table, int row, int column,
                                  const std::string& message) {
  py::object error = Made().table_error(message);
  error.attr("message") = message;
  error.attr("table") = table;
  error.attr("row") = row > 0 ? py::object(py::int_(row)) : py::object(py::none());
  error.attr("column") = column > 0 ? py::object(py::int_(column)) : py::object(py::none());
  Raise(Made().table_error, error);
}

// A file that cannot be written: the message the program shows, and the
// file named (e.filename).
[[noreturn]] void RaiseFileError(const std::string& message, const std::string& path) {
  py::object error = Made().file_error(message);
  error.attr("filename") = path;
  Raise(Made().file_error, error);
}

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

void SetReadOnly(py::array& a) {
  py::detail::array_proxy(a.ptr())->flags &= ~py::detail::npy_api::NPY_ARRAY_WRITEABLE_;
}

// A read-only array over a result's vector: the Python object that owns the
// result is the array's base, so the array keeps it alive and never copies.
py::array View(const std::vector<double>& v, const py::handle owner) {
  py::array a = py::array_t<double>(static_cast<py::ssize_t>(v.size()), v.data(), owner);
  SetReadOnly(a);
  return a;
}

template <class T>
py::object Owner(const T& result) {
  // The instance that holds `result` (already known to pybind11).
  return py::cast(&result, py::return_value_policy::reference);
}

// A path (str or os.PathLike naming an existing file) or the text itself.
std::string DataText(const py::object& source) {
  py::object fspath = py::module_::import("os").attr("fspath");
  const bool path_like = py::hasattr(source, "__fspath__");
  if (!path_like && !py::isinstance<py::str>(source))
    throw py::type_error("analyse() takes a file path or the text of a data file");
  const std::string s = py::str(fspath(source));
  const bool looks_like_path = path_like || (s.find('\n') == std::string::npos && !s.empty());
  if (looks_like_path) {
    std::error_code ec;
    if (fs::is_regular_file(fs::u8path(s), ec)) {
      std::ifstream in(fs::u8path(s), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      return text.str();
    }
    if (path_like) throw py::value_error("no such data file: " + s);
  }
  return s;
}

// The engine's analysis of a data file's text, its console discarded; the
// caller holds no interpreter lock.
engine::Analysis AnalyseUnlocked(const std::string& text, bool texts) {
  std::ostringstream console;
  engine::AnalysisOptions o;
  o.keep_texts = texts;
  o.console = &console;
  return engine::analyse(text, o);
}

engine::Analysis Analyse(const std::string& text, bool texts) {
  py::gil_scoped_release release;
  return AnalyseUnlocked(text, texts);
}

void RaiseUnlessSolved(const engine::Analysis& a) {
  if (a.status == engine::AnalysisStatus::Failed)
    throw std::runtime_error("the analysis failed: " + a.failure);
  if (a.error) RaiseInputError(*a.error);
}

using Problem = engine::ProblemResult;

py::object ToDataFrame(const Problem& p) {
  py::object pandas;
  try {
    pandas = py::module_::import("pandas");
  } catch (const py::error_already_set&) {
    throw py::import_error("to_dataframe() needs pandas (Debian: python3-pandas)");
  }
  py::dict columns;
  const py::object owner = Owner(p);
  columns["depth"] = View(p.depth, owner);
  columns["deflection"] = View(p.deflection, owner);
  columns["slope"] = View(p.slope, owner);
  columns["moment"] = View(p.moment, owner);
  columns["shear"] = View(p.shear, owner);
  columns["reaction"] = View(p.reaction, owner);
  columns["ei"] = View(p.ei, owner);
  // The frame's own columns: writable, and independent of the result.
  return pandas.attr("DataFrame")(columns, py::arg("copy") = true);
}

// ---------------------------------------------------------------------------
// The project model.

class SilentDialogs : public project::UserDialogs {
 public:
  void Information(const std::string& text) override { messages.push_back(text); }
  void Warning(const std::string& text) override { messages.push_back(text); }
  bool YesNo(const std::string& text) override {
    messages.push_back(text);
    return true;
  }
  project::Answer YesNoCancel(const std::string& text) override {
    messages.push_back(text);
    return project::Answer::kYes;
  }
  std::vector<std::string> messages;
};

// The table definitions: KORVEX_TABLE_DEFINITIONS when set, else the
// package data beside this extension in the korvex package.
fs::path DefinitionFile() {
  if (const char* env = std::getenv("KORVEX_TABLE_DEFINITIONS"); env && *env) return env;
  py::object here = py::module_::import("korvex._korvex").attr("__file__");
  const fs::path beside =
      fs::path(py::str(here).cast<std::string>()).parent_path() / "project_tables.ktd";
  if (!fs::exists(beside))
    throw std::runtime_error("the table definitions are missing from the korvex package: " +
                             beside.string() + " (reinstall the package)");
  return beside;
}

// The definitions' text, read once: a project's tables are made from it.
const std::string& DefinitionText() {
  static const std::string text = [] {
    const fs::path file = DefinitionFile();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("the table definitions cannot be read: " + file.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }();
  return text;
}

// The project's scalar values: each is a property of korvex.Project and a
// korvex.Field. The numbers and the options come from the project's field
// registry (project_fields.h), named in Python style ("FreeHeight" is
// free_height); the title, the unit system, the number of stages, the earth
// pressure option and the user's earth pressure are the whole document's.
// Numbers are entered as the dialog field takes them: typed text (an
// expression is fine) in the shown unit, checked against its limits.
enum class Quantity { kNone, kLength, kLengthFeet, kPressure, kAngle };

struct Scalar {
  std::string name;
  std::string caption;
  enum Kind { kReal, kInt, kBool, kText, kUnitSystem, kStageCount } kind = kReal;
  Quantity quantity = Quantity::kNone;
  // The registry's field or option; else the member it is held in.
  const project::ProjectField* field = nullptr;
  const project::ProjectOption* option = nullptr;
  int project::TProgramData::*integer = nullptr;
  bool project::TProgramData::*flag = nullptr;
  long double min = -1.0E300L;
  long double max = 1.0E300L;
  std::string note;  // after the caption in the property's doc

  bool Limited() const {
    return kind == kReal || kind == kInt || kind == kUnitSystem || kind == kStageCount;
  }
  bool ReadOnly() const { return false; }
  const char* Type() const {
    switch (kind) {
      case kReal:
        return "float";
      case kBool:
        return "bool";
      case kText:
        return "str";
      default:
        return "int";
    }
  }
  // The unit of the held value (what the property gives and takes) in unit
  // system 1 (English), 2 (SI) or 3 (F, L).
  std::string Unit(int system) const {
    switch (quantity) {
      case Quantity::kLength:
      case Quantity::kLengthFeet:
        return system == 1 ? "in" : system == 2 ? "m" : "L";
      case Quantity::kPressure:
        return system == 1 ? "psi" : system == 2 ? "kN/m^2" : "F/L^2";
      case Quantity::kAngle:
        return "deg";
      default:
        return "";
    }
  }
  // The unit the dialog shows and its limits apply to.
  std::string ShownUnit(int system) const {
    if (system == 1 && quantity == Quantity::kLengthFeet) return "ft";
    if (system == 1 && quantity == Quantity::kPressure) return "psf";
    return Unit(system);
  }
  double ShownPerHeld(int system) const { return field ? field->ShownPerHeld(system) : 1.0; }
  std::string Doc() const {
    std::string doc = caption + note;
    if (quantity != Quantity::kNone) {
      doc += ". Held in " + Unit(1) + " (English), " + Unit(2) + " (SI), " + Unit(3) + " (F, L)";
      if (ShownUnit(1) != Unit(1)) doc += "; typed and limited in " + ShownUnit(1) + " (English)";
    }
    if (kind == kReal || kind == kInt || kind == kStageCount) {
      std::ostringstream limits;
      limits << static_cast<double>(min) << " to " << static_cast<double>(max);
      doc += ". Limits " + limits.str();
    }
    return doc + ".";
  }
};

// "FreeHeight" -> "free_height", "PYWidth" -> "py_width", "ApplyMEICurves"
// -> "apply_mei_curves".
std::string PythonName(std::string_view key) {
  std::string name;
  for (std::size_t i = 0; i < key.size(); ++i) {
    const char c = key[i];
    const bool upper = c >= 'A' && c <= 'Z';
    if (upper && i > 0) {
      const char before = key[i - 1];
      const bool after_lower = before >= 'a' && before <= 'z';
      const bool ends_acronym = before >= 'A' && before <= 'Z' && i + 1 < key.size() &&
                                key[i + 1] >= 'a' && key[i + 1] <= 'z';
      if (after_lower || ends_acronym) name += '_';
    }
    name += upper ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return name;
}

Quantity QuantityOf(std::string_view units) {
  return units == "L"        ? Quantity::kLength
         : units == "L2"     ? Quantity::kLengthFeet
         : units == "F/L2^2" ? Quantity::kPressure
         : units == "deg."   ? Quantity::kAngle
                             : Quantity::kNone;
}

using PD = project::TProgramData;
const std::vector<Scalar>& Scalars() {
  static const std::vector<Scalar> list = [] {
    std::vector<Scalar> scalars;
    auto add = [&scalars](std::string name, std::string caption, Scalar::Kind kind) -> Scalar& {
      Scalar& s = scalars.emplace_back();
      s.name = std::move(name);
      s.caption = std::move(caption);
      s.kind = kind;
      return s;
    };
    add("title", "Title of the project, one line of at most 80 characters", Scalar::kText);
    Scalar& units = add("unit_system",
                        "Unit system: 1 English (lbs, in), 2 SI (kN, m), 3 other (F, L); "
                        "switching converts every value and table",
                        Scalar::kUnitSystem);
    units.min = 1;
    units.max = 3;
    Scalar& stages = add("stage_count",
                         "Number of construction stages (1: not staged); every new stage starts "
                         "as a copy of the stage before it",
                         Scalar::kStageCount);
    stages.min = 1;
    stages.max = project::kMaxStages;
    for (const project::ProjectField& f : project::ProjectFields()) {
      Scalar& s =
          add(PythonName(f.key), std::string(f.caption), f.integer ? Scalar::kInt : Scalar::kReal);
      s.field = &f;
      s.min = f.min;
      s.max = f.max;
      s.quantity = QuantityOf(f.units);
    }
    Scalar& earth = add("earth_pressure_option", "Earth pressure option", Scalar::kInt);
    earth.integer = &PD::EarthPressureOption;
    earth.min = 1;
    earth.max = 3;
    earth.note = ": 1 specified by the user, 2 generated triangular, 3 generated trapezoidal";
    for (const project::ProjectOption& o : project::ProjectOptions()) {
      Scalar& s = add(PythonName(o.key), std::string(o.caption), Scalar::kBool);
      s.option = &o;
      s.flag = o.flag;
    }
    add("user_earth_pressure", "Earth pressure specified by the user", Scalar::kBool).flag =
        &PD::UserEarthPressure;
    return scalars;
  }();
  return list;
}

std::string CellText(const py::object& cell) {
  return py::isinstance<py::str>(cell) ? cell.cast<std::string>()
                                       : py::str(cell).cast<std::string>();
}

const Scalar* FindScalar(const std::string& name) {
  for (const Scalar& s : Scalars())
    if (name == s.name) return &s;
  return nullptr;
}

// The tables of projects that are gone, kept for the next projects: making
// a set from the definitions costs more than a whole copy. The desktop
// program likewise makes every project, new or opened, in one set of tables
// (a new project empties them and sets their units). Guarded by the
// interpreter lock, which is held whenever a Project is made or destroyed.
std::vector<std::unique_ptr<project::ProjectTables>>& SpareTables() {
  static std::vector<std::unique_ptr<project::ProjectTables>> spare;
  return spare;
}

std::unique_ptr<project::ProjectTables> TakeTables() {
  auto& spare = SpareTables();
  if (spare.empty()) {
    try {
      return std::make_unique<project::ProjectTables>(DefinitionText());
    } catch (const tables::DefinitionError& e) {
      throw std::runtime_error("the table definitions " + DefinitionFile().string() +
                               " cannot be read: " + e.what());
    }
  }
  auto tables = std::move(spare.back());
  spare.pop_back();
  return tables;
}

// An edit of a Python project, in its project's history: the closures put
// back the state before and after (the first Redo finds it done).
class ScriptCommand : public project::EditCommand {
 public:
  ScriptCommand(std::string text, std::function<void()> undo, std::function<void()> redo)
      : text_(std::move(text)), undo_(std::move(undo)), redo_(std::move(redo)) {}
  std::string Text() const override { return text_; }
  void Redo(project::ProjectDocument&) override {
    if (done_)
      done_ = false;
    else
      redo_();
  }
  void Undo(project::ProjectDocument&) override { undo_(); }

 private:
  std::string text_;
  std::function<void()> undo_, redo_;
  bool done_ = true;
};

class Project {
 public:
  Project()
      : tables_(TakeTables()),
        doc_(std::make_unique<project::ProjectDocument>(*tables_)),
        data_(&doc_->Data()) {}
  ~Project() {
    data_ = nullptr;
    doc_.reset();
    if (tables_ && SpareTables().size() < 16) SpareTables().push_back(std::move(tables_));
  }
  Project(const Project&) = delete;
  Project& operator=(const Project&) = delete;

  // An independent project with the same values, tables and stages, made
  // in memory: no file is opened. A stage copies its whole project.
  std::unique_ptr<Project> Copy() {
    if (root_) return root_->Copy();
    auto p = std::make_unique<Project>();
    if (data_->StageCount > 1) {
      // The stages as their data file holds them.
      const std::string text = DataText();
      if (auto error = project::ReadWholeFileText(*p->data_, text, project::FileVersion::k2015))
        throw std::runtime_error("the project cannot be copied\n" + *error);
      p->data_->DataFileName = data_->DataFileName;
      if (auto error = p->ReadStages(text, project::FileVersion::k2015))
        throw std::runtime_error("the project cannot be copied\n" + *error);
    } else {
      // Every value and cell as held (reals in extended precision), as an
      // undo takes a project back: a third of the time of writing the data
      // file and reading it again, which a study does for every variant.
      std::vector<std::string> no_stages;
      project::ProjectState::Of(*data_, no_stages).RestoreTo(*p->data_, no_stages);
      p->data_->DataFileName = data_->DataFileName;
    }
    for (Project* stage : p->Stages()) stage->data_->SetModified(IsModified());
    p->messages_ = messages_;
    p->shown_ = shown_;
    return p;
  }

  // Every stage's tables and values in memory: opening writes no stage
  // files beside the data file.
  static std::unique_ptr<Project> Open(const std::string& path) {
    auto p = std::make_unique<Project>();
    SilentDialogs dialogs;
    try {
      const project::FileVersion version = project::FileVersionForPath(path);
      const project::DataFileText file =
          project::ReadDataFileCompletely(p->data_->Tables(), path, version);
      // Read completely above: these reads meet no token error.
      project::ReadWholeFileText(*p->data_, file.text, version);
      if (p->data_->StageCount > 1) {
        p->data_->DataFileName = path;
        if (auto error = p->ReadStages(file.text, version))
          throw project::DataFileError(path, *error);
      } else {
        project::OpenDataFileText(*p->data_, file, dialogs);
      }
    } catch (const project::DataFileError& e) {
      // The message the program and the runner show.
      RaiseOpenError(e.what());
    }
    p->messages_ = dialogs.messages;
    return p;
  }

  // The project's stages in order: this project (stage 1) first.
  std::vector<Project*> Stages() {
    if (root_) return root_->Stages();
    std::vector<Project*> stages = {this};
    for (int k = 0; k < LaterCount(); ++k)
      stages.push_back(later_[static_cast<std::size_t>(k)].get());
    return stages;
  }
  int Stage() const { return data_->CurrentStage; }
  bool IsStage() const { return root_ != nullptr; }

  // The whole project (a later stage's, or this one).
  Project& Root() { return root_ ? *root_ : *this; }
  const Project& Root() const { return root_ ? *root_ : *this; }
  // Where values and tables are read and set: a stage's own, and for the
  // whole project its current stage.
  const Project& Shown() const {
    if (root_ || shown_ <= 1 || shown_ - 2 >= LaterCount()) return *this;
    return *later_[static_cast<std::size_t>(shown_ - 2)];
  }
  Project& Shown() { return const_cast<Project&>(std::as_const(*this).Shown()); }
  int CurrentStage() const { return Root().shown_; }
  void SetCurrentStage(int stage) {
    Project& root = Root();
    const int count = std::max(1, root.data_->StageCount);
    if (stage < 1 || stage > count)
      throw py::value_error("current_stage: the project has stages 1 to " + std::to_string(count));
    root.shown_ = stage;
  }

  // Sets the number of stages as the program's Stages field does (1..5, no
  // stages with a long-term analysis), as one edit: every new stage starts
  // as a copy of the stage before it; fewer stages drop the last ones. The
  // current stage goes back to 1 unless stages are only added to a staged
  // project.
  void SetStageCount(const py::object& value) {
    Project& root = Root();
    if (&root != this) {
      root.SetStageCount(value);
      return;
    }
    if (py::isinstance<py::bool_>(value) || !py::isinstance<py::int_>(value))
      throw py::type_error("stage_count: the number of stages is an int");
    const long long n = value.cast<long long>();
    if (n < 1 || n > project::kMaxStages)
      throw py::value_error("stage_count: Entry must be between 1 and " +
                            std::to_string(project::kMaxStages) + ".");
    const int old = std::max(1, data_->StageCount);
    if (n == old) return;
    if (n > 1 && data_->LongTermAnalysis)
      throw py::value_error(
          "stage_count: A project with a long-term analysis has no stages. Switch the short-term "
          "and long-term analyses off first.");
    auto before = std::make_shared<StageSnapshot>(TakeStageSnapshot());
    ChangeStageCount(old, static_cast<int>(n));
    auto after = std::make_shared<StageSnapshot>(TakeStageSnapshot());
    Record(
        "Stages", [this, before] { RestoreStageSnapshot(*before); },
        [this, after] { RestoreStageSnapshot(*after); });
  }

  // The whole project's history of edits.
  void Undo() { Root().doc_->Undo(); }
  void Redo() { Root().doc_->Redo(); }
  bool CanUndo() const { return Root().doc_->CanUndo(); }
  bool CanRedo() const { return Root().doc_->CanRedo(); }
  std::string UndoText() const { return Root().doc_->UndoText(); }
  std::string RedoText() const { return Root().doc_->RedoText(); }

  bool IsModified() const {
    const Project& root = root_ ? *root_ : *this;
    if (root.data_->IsModified()) return true;
    for (int k = 0; k < root.LaterCount(); ++k)
      if (root.later_[static_cast<std::size_t>(k)]->data_->IsModified()) return true;
    return false;
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> n;
    for (const Scalar& s : Scalars()) n.emplace_back(s.name);
    return n;
  }

  py::object Get(const std::string& name) const {
    const Scalar* s = FindScalar(name);
    if (!s) throw py::key_error("no project value named " + name);
    // The title, units and stages are the whole project's.
    const PD& d = *Root().data_;
    const PD& stage = *Shown().data_;
    switch (s->kind) {
      case Scalar::kText:
        return py::str(d.Title);
      case Scalar::kUnitSystem:
        return py::int_(d.UnitSystem());
      case Scalar::kStageCount:
        return py::int_(d.StageCount);
      case Scalar::kInt:
        if (s->field) return py::int_(std::lround(s->field->get(stage)));
        return py::int_(stage.*(s->integer));
      case Scalar::kBool:
        return py::bool_(stage.*(s->flag));
      default:
        return py::float_(s->field->get(stage));
    }
  }

  void Set(const std::string& name, const py::object& value) {
    const Scalar* found = FindScalar(name);
    if (!found) throw py::key_error("no project value named " + name);
    CheckInProject();
    const bool whole = found->kind == Scalar::kText || found->kind == Scalar::kUnitSystem ||
                       found->kind == Scalar::kStageCount;
    if (root_ && whole) {
      root_->Set(name, value);
      return;
    }
    if (!root_ && !whole && &Shown() != this) {
      Shown().Set(name, value);
      return;
    }
    PD& d = *data_;
    if (found->kind == Scalar::kStageCount) {
      SetStageCount(value);
      return;
    }
    if (found->kind == Scalar::kText) {
      // As the title dialog takes it: one line of at most 80 characters
      // (record 1 of the data file is the whole line).
      const std::string title = py::str(value).cast<std::string>();
      if (title.find_first_of("\r\n") != std::string::npos)
        throw py::value_error("title: the title is one line of text");
      if (py::len(py::str(value)) > 80)
        throw py::value_error("title: the title has at most 80 characters");
      const std::string before = d.Title;
      if (title == before) return;
      auto set_title = [this](const std::string& t) {
        for (Project* stage : Stages()) stage->data_->Title = t;
      };
      set_title(title);
      d.SetModified(true);
      Record(
          "Title", [=] { set_title(before); }, [=] { set_title(title); });
      return;
    }
    if (found->kind == Scalar::kUnitSystem) {
      const int n = value.cast<int>();
      if (n < 1 || n > 3) throw py::value_error("unit_system is 1 (English), 2 (SI) or 3");
      if (n == d.UnitSystem()) return;
      // Every stage, so that no stage is left in the old system.
      auto before = std::make_shared<std::vector<project::ProjectState>>(States());
      for (Project* stage : Stages()) stage->data_->SetUnitSystem(n);
      auto after = std::make_shared<std::vector<project::ProjectState>>(States());
      Record(
          "Units", [this, before] { Restore(*before); }, [this, after] { Restore(*after); });
      return;
    }
    const Scalar* s = found;
    if (s->kind == Scalar::kBool) {
      const bool on = value.cast<bool>(), before = d.*(s->flag);
      if (on && !before && s->flag == &PD::LongTermAnalysis && Root().data_->StageCount > 1)
        throw py::value_error(
            s->name +
            ": A staged project has no long-term analysis. Set the number of stages to 1 first.");
      d.*(s->flag) = on;
      d.SetModified(true);
      if (on == before) return;
      const auto flag = s->flag;
      // As the Options menu does: switching an option off drops the rows
      // of its table; Undo gives them back.
      tables::TGridTable* table = nullptr;
      std::shared_ptr<project::TableState> rows;
      if (!on && s->option && s->option->table) {
        table = &(d.Tables().*(s->option->table))();
        rows = std::make_shared<project::TableState>(project::TableState::Of(*table));
        table->SetRowCount(0);
      }
      Record(
          s->caption,
          [&d, flag, before, table, rows] {
            d.*flag = before;
            if (table) rows->RestoreTo(*table);
          },
          [&d, flag, on, table] {
            d.*flag = on;
            if (table) table->SetRowCount(0);
          });
      return;
    }
    // The value as the dialog field would take it: typed text (an
    // expression is fine) in the shown unit, checked against its limits.
    const double shown_per_held = s->ShownPerHeld(d.UnitSystem());
    std::string text;
    if (py::isinstance<py::str>(value)) {
      text = value.cast<std::string>();
    } else {
      const double held = value.cast<double>();
      text = py::repr(py::float_(held * shown_per_held)).cast<std::string>();
      if (s->kind == Scalar::kInt && std::isfinite(held) && held == std::trunc(held))
        text = py::repr(py::int_(static_cast<long long>(held))).cast<std::string>();
    }
    numeric::DataEditRules rules;
    rules.SetCaption(s->caption);
    rules.SetIntegerOnly(s->kind == Scalar::kInt);
    rules.SetMinVal(s->min);
    rules.SetMaxVal(s->max);
    rules.SetText(text);
    numeric::ExitCheckResult check;
    try {
      check = rules.ExitCheck();
    } catch (const numeric::NumericError& e) {
      throw py::value_error(s->name + ": " + e.what());
    }
    if (!check.valid) throw py::value_error(s->name + ": " + check.message);
    const long double shown = rules.GetNumber();
    const std::string& text_of_edit = s->caption;
    if (const project::ProjectField* field = s->field) {
      const double before = field->get(d);
      field->set(d, static_cast<double>(shown) / shown_per_held);
      const double after = field->get(d);
      if (after != before)
        Record(
            text_of_edit, [&d, field, before] { field->set(d, before); },
            [&d, field, after] { field->set(d, after); });
    } else {
      const auto member = s->integer;
      const int before = d.*member;
      const int after = static_cast<int>(std::lround(static_cast<double>(shown)));
      d.*member = after;
      if (after != before)
        Record(
            text_of_edit, [&d, member, before] { d.*member = before; },
            [&d, member, after] { d.*member = after; });
    }
    d.SetModified(true);
  }

  // Types rows into a table of the current stage as the table window takes
  // them, as one edit.
  void SetTableRows(const std::string& name, const py::list& rows) {
    CheckInProject();
    if (!root_ && &Shown() != this) {
      Shown().SetTableRows(name, rows);
      return;
    }
    tables::TGridTable& t = Table(name);
    auto before = std::make_shared<project::TableState>(project::TableState::Of(t));
    try {
      SetRows(t, rows);
    } catch (...) {
      before->RestoreTo(t);
      throw;
    }
    auto after = std::make_shared<project::TableState>(project::TableState::Of(t));
    if (*after == *before) return;
    project::ProjectTables* tables = tables_.get();
    auto table = [tables, name]() -> tables::TGridTable& {
      for (tables::TGridTable* x : tables->ProjectTableList())
        if (x->Name() == name) return *x;
      throw std::logic_error("no project table named " + name);
    };
    Record(
        t.Caption(), [before, table] { before->RestoreTo(table()); },
        [after, table] { after->RestoreTo(table()); });
  }

  std::vector<std::string> TableNames() const {
    std::vector<std::string> n;
    for (const tables::TGridTable* t : tables_->ProjectTableList()) n.push_back(t->Name());
    return n;
  }

  tables::TGridTable& Table(const std::string& name) const {
    for (tables::TGridTable* t : Shown().tables_->ProjectTableList())
      if (t->Name() == name) return *t;
    throw py::key_error("no project table named " + name);
  }

  static std::vector<std::string> Columns(const tables::TGridTable& t) {
    std::vector<std::string> out;
    for (int c = 0; c < t.ColumnCount(); ++c) {
      std::string caption;
      for (const auto& line : t.Column(c).Captions())
        caption += (caption.empty() ? "" : " ") + line;
      out.push_back(caption);
    }
    return out;
  }

  static py::list Rows(const tables::TGridTable& t) {
    py::list rows;
    for (int r = 0; r < t.RowCount(); ++r) {
      py::list row;
      for (int c = 0; c < t.ColumnCount(); ++c) {
        tables::TColumn& col = t.Column(c);
        if (col.TypeCode() == tables::TTableColumn::kTypeCode) {
          tables::TGridTable* sub = col.GetSubTable(r);
          row.append(sub ? py::object(Rows(*sub)) : py::object(py::none()));
        } else {
          row.append(col.GetText(r));
        }
      }
      rows.append(row);
    }
    return rows;
  }

  // Rows as the table window takes typed cells: each value as text through
  // the column's own entry rules; nested lists fill sub-tables. Every cell
  // is checked first: a refused one leaves the table as it was.
  static void SetRows(tables::TGridTable& t, const py::list& rows) {
    // Entered as the open table window takes them (node limits included).
    struct Typed {
      tables::TGridTable& t;
      bool was;
      ~Typed() { t.SetWindowOpen(was); }
    } typed{t, t.WindowOpen()};
    t.SetWindowOpen(true);
    CheckRows(t, rows);
    FillRows(t, rows);
  }

  [[noreturn]] static void RowTooLong(const tables::TGridTable& t, int r) {
    RaiseTableError(t.Name(), r + 1, 0,
                    "row " + std::to_string(r + 1) + " has more cells than the table " + t.Name() +
                        " has columns");
  }

  [[noreturn]] static void Refused(const tables::TGridTable& t, int r, int c, const char* what) {
    RaiseTableError(t.Name(), r + 1, c + 1,
                    t.Name() + " row " + std::to_string(r + 1) + " column " +
                        std::to_string(c + 1) + ": " + what);
  }

  [[noreturn]] static void NoSubTable(const tables::TGridTable& t, int r, int c) {
    RaiseTableError(t.Name(), r + 1, c + 1, "no sub-table in row " + std::to_string(r + 1));
  }

  // The table a nested list of row r fills: the row's sub-table as it will
  // be once the row's choice (its first cell) is set.
  static const tables::TGridTable* SubTableFor(const tables::TGridTable& t, int column, int r,
                                               const py::list& row) {
    const auto& sub = static_cast<const tables::TTableColumn&>(t.Column(column));
    int index = 0;
    if (t.ColumnCount() > 0 && t.Column(0).TypeCode() == tables::TEnumColumn::kTypeCode) {
      int choice = r < t.RowCount() ? t.Column(0).GetInteger(r) : 1;
      if (!row.empty()) {
        choice = static_cast<int>(std::lround(
            static_cast<double>(numeric::Evaluate(CellText(row[static_cast<std::size_t>(0)])))));
      }
      index = choice - 1;
    }
    if (index >= 0 && index < sub.Prototypes().Count()) {
      if (const tables::TGridTable* prototype = sub.Prototypes().Get(index)) return prototype;
    }
    return r < t.RowCount() ? sub.GetSubTable(r) : nullptr;
  }

  // The row counts the table window allows: at most MaxRows, and at least
  // MinRows unless the table is emptied (as switching its option off does).
  static void CheckRowCount(const tables::TGridTable& t, int rows) {
    if (t.MaxRows() > 0 && rows > t.MaxRows())
      RaiseTableError(t.Name(), 0, 0,
                      t.Caption() + " takes at most " + std::to_string(t.MaxRows()) + " rows.");
    if (rows > 0 && rows < t.MinRows())
      RaiseTableError(t.Name(), 0, 0,
                      t.Caption() + " needs at least " + std::to_string(t.MinRows()) + " rows.");
  }

  static void CheckRows(const tables::TGridTable& t, const py::list& rows) {
    CheckRowCount(t, static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      const py::list row = rows[static_cast<std::size_t>(r)].cast<py::list>();
      if (static_cast<int>(row.size()) > t.ColumnCount()) RowTooLong(t, r);
      for (int c = 0; c < static_cast<int>(row.size()); ++c) {
        const tables::TColumn& col = t.Column(c);
        const py::object cell = row[static_cast<std::size_t>(c)];
        if (col.TypeCode() == tables::TTableColumn::kTypeCode) {
          if (cell.is_none()) continue;
          const tables::TGridTable* sub = nullptr;
          try {
            sub = SubTableFor(t, c, r, row);
          } catch (const numeric::NumericError& e) {
            Refused(t, r, 0, e.what());
          }
          if (!sub) NoSubTable(t, r, c);
          CheckRows(*sub, cell.cast<py::list>());
          continue;
        }
        try {
          col.CheckText(CellText(cell));
        } catch (const numeric::NumericError& e) {
          Refused(t, r, c, e.what());
        }
      }
    }
  }

  static void FillRows(tables::TGridTable& t, const py::list& rows) {
    t.SetRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      const py::list row = rows[static_cast<std::size_t>(r)].cast<py::list>();
      if (static_cast<int>(row.size()) > t.ColumnCount()) RowTooLong(t, r);
      for (int c = 0; c < static_cast<int>(row.size()); ++c) {
        tables::TColumn& col = t.Column(c);
        const py::object cell = row[static_cast<std::size_t>(c)];
        if (col.TypeCode() == tables::TTableColumn::kTypeCode) {
          if (cell.is_none()) continue;
          tables::TGridTable* sub = col.GetSubTable(r);
          if (!sub) NoSubTable(t, r, c);
          FillRows(*sub, cell.cast<py::list>());
          continue;
        }
        try {
          col.SetText(r, CellText(cell));
        } catch (const numeric::NumericError& e) {
          Refused(t, r, c, e.what());
        }
      }
    }
  }

  // A staged project is written as its stage files joined, from memory.
  void Save(const std::string& path) {
    if (root_) {
      root_->Save(path);
      return;
    }
    try {
      SaveAs(path);
    } catch (const project::ProjectFileError& e) {
      RaiseFileError(e.what(), path);
    } catch (const fs::filesystem_error& e) {
      RaiseFileError(e.what(), path);
    } catch (const tables::InputOutputError& e) {
      RaiseFileError(e.what(), path);
    } catch (const std::ios_base::failure& e) {
      RaiseFileError(e.what(), path);
    }
  }

  void SaveAs(const std::string& path) {
    if (data_->StageCount > 1) {
      const std::string text = DataText();
      project::WriteFileReplacing(path, [&](std::ostream& out) { out << text; });
      for (Project* stage : Stages()) {
        stage->data_->DataFileName = path;
        stage->data_->SetModified(false);
      }
      return;
    }
    const std::string before = data_->DataFileName;
    data_->DataFileName = path;
    try {
      project::SaveProject(*data_);
    } catch (...) {
      data_->DataFileName = before;
      throw;
    }
  }

  // The data file the project writes: the whole file, or the stages joined
  // (each stage as its stage file, stage 1 under the title).
  std::string DataText() {
    if (root_) return root_->DataText();
    std::ostringstream out;
    if (data_->StageCount <= 1) {
      project::WriteWholeFile(out, *data_);
      return out.str();
    }
    for (Project* stage : Stages()) {
      PD& d = *stage->data_;
      d.Title = data_->Title;
      d.StageCount = data_->StageCount;
      project::WriteStageFile(out, d);
    }
    return out.str();
  }

  const std::vector<std::string>& Messages() const { return root_ ? root_->messages_ : messages_; }

 private:
  // Stages 1..StageCount of `text` (the whole file already read into this
  // project), each into a project of its own as the program reads its stage
  // files; the text of the first token error, if any.
  std::optional<std::string> ReadStages(const std::string& text, project::FileVersion version) {
    std::istringstream in(text);
    const std::vector<std::string> parts = project::SplitStages(in);
    const int count = data_->StageCount;
    if (static_cast<int>(parts.size()) < count)
      return "Stage " + std::to_string(parts.size() + 1) + " of " + std::to_string(count) +
             " was expected (a line holding \"" + project::kStageMarker + "\").";
    later_.clear();
    int first_line = 1;
    for (int k = 1; k <= count; ++k) {
      Project* stage = this;
      if (k > 1) {
        later_.push_back(std::make_unique<Project>());
        stage = later_.back().get();
        stage->root_ = this;
        project::ReadWholeFileText(*stage->data_, text, version);
      }
      PD& d = *stage->data_;
      d.HasTiebackCount = version == project::FileVersion::k2015;
      d.HasMEICount = version != project::FileVersion::k30;
      d.CurrentStage = k;
      const std::string& part = parts[static_cast<std::size_t>(k - 1)];
      if (auto error = project::ReadStageFileText(d, part, first_line)) return error;
      first_line += static_cast<int>(std::count(part.begin(), part.end(), '\n'));
      // As the program leaves its stage files: in the 2015 layout.
      d.HasMEICount = d.HasTiebackCount = true;
      d.DataFileName = data_->DataFileName;
      d.SetModified(false);
    }
    return std::nullopt;
  }

  // A stage dropped by a smaller stage count takes no edits.
  void CheckInProject() const {
    if (root_ && data_->CurrentStage > std::max(1, root_->data_->StageCount))
      throw py::value_error("stage " + std::to_string(data_->CurrentStage) +
                            " is no longer part of the project: it has " +
                            std::to_string(root_->data_->StageCount) + " stages");
  }

  // Stages 2..StageCount in later_; the objects beyond are stages dropped by
  // a smaller count, kept because edits in the history refer to them.
  int LaterCount() const {
    return std::min(std::max(0, data_->StageCount - 1), static_cast<int>(later_.size()));
  }

  void ChangeStageCount(int old, int n) {
    for (int k = old + 1; k <= n; ++k) {
      if (static_cast<int>(later_.size()) < k - 1) {
        later_.push_back(std::make_unique<Project>());
        later_.back()->root_ = this;
      }
      Project& previous = k == 2 ? *this : *later_[static_cast<std::size_t>(k - 3)];
      Project& stage = *later_[static_cast<std::size_t>(k - 2)];
      std::vector<std::string> none;
      project::ProjectState::Of(*previous.data_, {}).RestoreTo(*stage.data_, none);
      stage.data_->CurrentStage = k;
      stage.data_->DataFileName = data_->DataFileName;
      stage.data_->SetModified(true);
    }
    data_->StageCount = n;
    data_->CurrentStage = 1;
    for (Project* stage : Stages()) {
      PD& d = *stage->data_;
      d.StageCount = n;
      // Stage files are written in the 2015 layout.
      if (n > 1) d.HasMEICount = d.HasTiebackCount = true;
    }
    data_->SetModified(true);
    if (n == 1 || old == 1 || n < old) shown_ = 1;
  }

  // Every stage object's values and tables (the dropped ones too) and the
  // current stage.
  struct StageSnapshot {
    std::vector<project::ProjectState> states;
    int shown = 1;
  };
  StageSnapshot TakeStageSnapshot() {
    StageSnapshot snapshot;
    snapshot.states.push_back(project::ProjectState::Of(*data_, {}));
    for (const auto& stage : later_)
      snapshot.states.push_back(project::ProjectState::Of(*stage->data_, {}));
    snapshot.shown = shown_;
    return snapshot;
  }
  void RestoreStageSnapshot(const StageSnapshot& snapshot) {
    std::vector<std::string> none;
    snapshot.states[0].RestoreTo(*data_, none);
    for (std::size_t i = 1; i < snapshot.states.size() && i <= later_.size(); ++i)
      snapshot.states[i].RestoreTo(*later_[i - 1]->data_, none);
    shown_ = snapshot.shown;
  }

  // One edit in the whole project's history; `undo` and `redo` put back
  // the state before and after it.
  void Record(std::string text, std::function<void()> undo, std::function<void()> redo) {
    Root().doc_->GetHistory().Push(
        std::make_shared<ScriptCommand>(std::move(text), std::move(undo), std::move(redo)));
  }
  // Every stage's values and tables.
  std::vector<project::ProjectState> States() {
    std::vector<project::ProjectState> states;
    for (Project* stage : Stages()) states.push_back(project::ProjectState::Of(*stage->data_, {}));
    return states;
  }
  void Restore(const std::vector<project::ProjectState>& states) {
    const std::vector<Project*> stages = Stages();
    for (std::size_t i = 0; i < stages.size() && i < states.size(); ++i) {
      std::vector<std::string> none;
      states[i].RestoreTo(*stages[i]->data_, none);
    }
  }

  std::unique_ptr<project::ProjectTables> tables_;
  // The project's document: its values, and for the whole project the
  // history of its edits.
  std::unique_ptr<project::ProjectDocument> doc_;
  project::TProgramData* data_;
  std::vector<std::string> messages_;
  int shown_ = 1;                                // the whole project's current stage
  Project* root_ = nullptr;                      // the whole project of a later stage
  std::vector<std::unique_ptr<Project>> later_;  // stages 2..StageCount
};

}  // namespace

namespace korvex::python {
void BindEmbedmentStudy(py::module_& m);  // embedment_study_binding.cpp
}

PYBIND11_MODULE(_korvex, m) {
  korvex::python::BindEmbedmentStudy(m);
  m.doc() = "The Korvex retaining-wall engine: analyses in memory, and the project model.";
  Made().input_error = NewErrorType(
      "InputError",
      "Input that cannot be used: the engine's (message, record and line of the data file), or a "
      "data file the project model cannot open (message, the line it names; record None).");
  Made().table_error = NewErrorType(
      "TableError",
      "A cell, row or table the table window refuses: message, table, row and column (1-based; "
      "None where none applies). The table is left as it was.");
  py::module_ enum_module = py::module_::import("enum");
  py::list members;
  members.append(py::make_tuple("COMPLETED", "completed"));
  members.append(py::make_tuple("INPUT_ERROR", "input-error"));
  members.append(py::make_tuple("SOIL_STOP", "soil-stop"));
  members.append(py::make_tuple("FAILED", "failed"));
  Made().status = enum_module.attr("Enum")(
      "Status", members, py::arg("module") = "korvex", py::arg("qualname") = "Status",
      py::arg("type") = py::module_::import("builtins").attr("str"));
  Made().status.attr("__doc__") =
      "How a run ended: COMPLETED (every problem solved; non-convergence is reported with the "
      "results), INPUT_ERROR, SOIL_STOP (the soil stage stopped the run) or FAILED. A str: "
      "Status.COMPLETED == 'completed'.";
  m.attr("InputError") = Made().input_error;
  m.attr("TableError") = Made().table_error;
  Made().file_error =
      NewErrorType("FileError",
                   "A file that cannot be written (save()): the message the program shows; "
                   "filename is the path. An OSError.",
                   PyExc_OSError);
  // The program's message alone, as the other errors print theirs.
  Made().file_error.attr("__str__") = py::cpp_function(
      [](const py::handle& self) { return py::str(self.attr("args")[py::int_(0)]); },
      py::is_method(Made().file_error));
  m.attr("FileError") = Made().file_error;
  m.attr("Status") = Made().status;
  m.attr("__version__") = engine::kEngineVersion;

  py::class_<engine::TiebackResult>(m, "Tieback")
      .def_readonly("number", &engine::TiebackResult::number)
      .def_readonly("station", &engine::TiebackResult::station)
      .def_readonly("depth", &engine::TiebackResult::depth)
      .def_readonly("horizontal_per_station", &engine::TiebackResult::horizontal_per_station)
      .def_readonly("along_per_station", &engine::TiebackResult::along_per_station)
      .def_readonly("per_tieback", &engine::TiebackResult::per_tieback)
      .def("__repr__", [](const engine::TiebackResult& t) {
        return "<korvex.Tieback " + std::to_string(t.number) + " at station " +
               std::to_string(t.station) + ">";
      });

  py::class_<engine::CurveResult>(m, "Curve")
      .def_readonly("first_station", &engine::CurveResult::first_station)
      .def_readonly("last_station", &engine::CurveResult::last_station)
      .def_readonly("continued", &engine::CurveResult::continued)
      .def_readonly("generated", &engine::CurveResult::generated)
      .def_property_readonly("y", [](const engine::CurveResult& c) { return View(c.y, Owner(c)); })
      .def_property_readonly("p", [](const engine::CurveResult& c) { return View(c.p, Owner(c)); });

  py::class_<Problem>(m, "Problem")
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
      .def_readonly("tiebacks", &Problem::tiebacks)
      .def_readonly("warnings", &Problem::warnings)
      .def_readonly("earth_pressure_code", &Problem::earth_pressure_code)
      .def_property_readonly(
          "earth_pressure",
          [](const Problem& p) {
            // Rows of depth, total, soil and surcharge: a strided view.
            using Row = engine::PressureResult;
            static_assert(std::is_standard_layout_v<Row> && sizeof(Row) == 4 * sizeof(double));
            const auto n = static_cast<py::ssize_t>(p.earth_pressure.size());
            py::array a = py::array_t<double>(
                {n, py::ssize_t{4}},
                {static_cast<py::ssize_t>(sizeof(Row)), static_cast<py::ssize_t>(sizeof(double))},
                n > 0 ? &p.earth_pressure.front().depth : nullptr, Owner(p));
            SetReadOnly(a);
            return a;
          })
      .def_readonly("py_curves", &Problem::py_curves)
      .def("to_dataframe", &ToDataFrame,
           "The station results as a pandas DataFrame (needs pandas).")
      .def("__repr__", [](const Problem& p) {
        return "<korvex.Problem " + std::to_string(p.number) + " '" + p.title + "', " +
               std::to_string(p.passes) + " passes, " + (p.closed() ? "closed" : "not closed") +
               ">";
      });

  py::class_<engine::Analysis>(m, "Run")
      .def_readonly("problems", &engine::Analysis::problems)
      .def_readonly("report", &engine::Analysis::report)
      .def_readonly("plot", &engine::Analysis::plot)
      .def_readonly("monitor", &engine::Analysis::monitor)
      .def_readonly("ended", &engine::Analysis::ended)
      .def_readonly("failure", &engine::Analysis::failure)
      .def_property_readonly("status", [](const engine::Analysis& a) { return StatusOf(a.status); })
      .def_property_readonly(
          "error",
          [](const engine::Analysis& a) -> py::object {
            if (!a.error) return py::none();
            return InputErrorObject(*a.error);
          },
          "The korvex.InputError of a run that stopped on its input (not "
          "raised), else None.")
      .def(
          "raise_for_status",
          [](py::object self) {
            RaiseUnlessSolved(self.cast<const engine::Analysis&>());
            return self;
          },
          "Raises korvex.InputError when the run stopped on its input, RuntimeError when it "
          "failed; returns the run otherwise. Problems that did not close are results, not "
          "errors.")
      .def("__repr__", [](const engine::Analysis& a) {
        return "<korvex.Run " + StatusOf(a.status).attr("value").cast<std::string>() + ", " +
               std::to_string(a.problems.size()) + " problems>";
      });

  m.def(
      "analyse",
      [](const py::object& source) {
        engine::Analysis a = Analyse(DataText(source), false);
        RaiseUnlessSolved(a);
        return std::move(a.problems);
      },
      py::arg("path_or_text"),
      "Analyses a data file (a path, or the file's text) and returns its problems. Input the "
      "engine cannot use raises korvex.InputError with the engine's message.");
  m.def(
      "_analyse_texts",
      [](const std::vector<std::string>& texts) {
        // Every text analysed with the interpreter lock released once for
        // all of them: a study's threads then take turns at the lock a
        // batch at a time instead of at every variant.
        std::vector<engine::Analysis> analyses;
        analyses.reserve(texts.size());
        {
          py::gil_scoped_release release;
          for (const std::string& text : texts) analyses.push_back(AnalyseUnlocked(text, false));
        }
        // As analyse() of each: its problems, or the InputError it would
        // raise (not raised); a failed analysis raises.
        py::list out;
        for (engine::Analysis& a : analyses) {
          if (a.status == engine::AnalysisStatus::Failed)
            throw std::runtime_error("the analysis failed: " + a.failure);
          if (a.error)
            out.append(InputErrorObject(*a.error));
          else
            out.append(py::cast(std::move(a.problems)));
        }
        return out;
      },
      py::arg("texts"),
      "The texts of data files analysed in memory, the interpreter lock released for all of "
      "them: for each, its problems or the korvex.InputError analyse() would raise.");
  m.def(
      "run", [](const py::object& source) { return Analyse(DataText(source), true); },
      py::arg("path_or_text"),
      "Analyses a data file and returns the Run: problems, status, error, and the report, "
      "plot-data and monitor texts exactly as the desktop program's files hold them.");

  py::class_<Scalar>(m, "Field",
                     "One scalar value of a project: its property's name, type, units and the "
                     "limits the dialog field checks.")
      .def_property_readonly("name", [](const Scalar& s) { return s.name; })
      .def_property_readonly(
          "key",
          [](const Scalar& s) -> py::object {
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
           "The unit of the held value (what the property gives and takes): 'in', 'm', ...; "
           "'' for a number without unit.")
      .def("shown_unit", &Scalar::ShownUnit, py::arg("unit_system"),
           "The unit the dialog shows and the limits are in ('ft' for the free height in "
           "English units).")
      .def_property_readonly(
          "limits",
          [](const Scalar& s) -> py::object {
            if (!s.Limited()) return py::none();
            return py::make_tuple(static_cast<double>(s.min), static_cast<double>(s.max));
          },
          "(lowest, highest) of the typed value in the shown unit, or None.")
      .def_property_readonly("doc", &Scalar::Doc)
      .def("__repr__",
           [](const Scalar& s) { return std::string("<korvex.Field ") + s.name + ">"; });

  py::class_<Project> project_class(m, "Project");
  project_class.def(py::init<>(), "A new project with the program's defaults.")
      .def_static("open", &Project::Open, py::arg("path"),
                  "Opens a data file of any layout the program reads (a staged one with every "
                  "stage, in memory). A file that cannot be read raises korvex.InputError with "
                  "the message the program shows.")
      .def_static(
          "fields",
          [] {
            std::vector<const Scalar*> fields;
            for (const Scalar& s : Scalars()) fields.push_back(&s);
            return fields;
          },
          py::return_value_policy::reference, "The project's scalar values, one Field each.")
      .def("names", &Project::Names, "Names of the scalar values.")
      .def("__getitem__", &Project::Get)
      .def("__setitem__", &Project::Set)
      .def_property_readonly("table_names", &Project::TableNames)
      .def(
          "columns",
          [](const Project& p, const std::string& name) { return Project::Columns(p.Table(name)); },
          py::arg("table"))
      .def(
          "rows",
          [](const Project& p, const std::string& name) { return Project::Rows(p.Table(name)); },
          py::arg("table"), "The rows of a table as the table window shows them (text).")
      .def(
          "set_rows",
          [](Project& p, const std::string& name, const py::list& rows) {
            p.SetTableRows(name, rows);
          },
          py::arg("table"), py::arg("rows"),
          "Types the rows into the table as the table window takes them; a refused cell raises "
          "korvex.TableError and leaves the table as it was.")
      .def("save", &Project::Save, py::arg("path"),
           "Saves the whole project (every stage) in the 2015 layout. A file that cannot be "
           "written raises korvex.FileError (an OSError) and leaves the file as it was.")
      .def("data_text", &Project::DataText, "The data file the whole project writes, as text.")
      .def("copy", &Project::Copy,
           "An independent copy of the whole project (values, tables, stages), made in memory: "
           "cheap variants of one opened project.")
      .def_property_readonly(
          "stages",
          [](py::object self) {
            Project& p = self.cast<Project&>();
            py::list stages;
            for (Project* stage : p.Stages()) {
              // Later stages are parts of their project and keep it alive.
              stages.append(
                  stage == &p ? self
                              : py::cast(stage, py::return_value_policy::reference_internal, self));
            }
            return py::tuple(stages);
          },
          "The construction stages: the project itself (stage 1) and one project per later "
          "stage, whose values and tables are read and set like the project's; the title and "
          "the unit system are the whole project's, and save(), analyse(), data_text() and "
          "copy() of a stage act on the whole project. An unstaged project is its one stage.")
      .def_property_readonly("stage", &Project::Stage, "The stage number (1 for the project).")
      .def_property("current_stage", &Project::CurrentStage, &Project::SetCurrentStage,
                    "The stage whose values and tables the project's properties, rows() and "
                    "set_rows() read and set, as the program's tables show the current stage: 1 "
                    "when opened. The later stages of stages always read and set their own; "
                    "stages[0] is the project, so it reads the current stage. Shared by the "
                    "project and its stages.")
      .def("undo", &Project::Undo,
           "Takes back the last edit of the whole project (a value or a table of any stage); "
           "nothing when there is none.")
      .def("redo", &Project::Redo, "Does the last edit taken back again.")
      .def_property_readonly("can_undo", &Project::CanUndo)
      .def_property_readonly("can_redo", &Project::CanRedo)
      .def_property_readonly("undo_text", &Project::UndoText,
                             "What undo() takes back, as the program's Edit menu names it "
                             "(\"Free Height of Wall\"); empty when nothing.")
      .def_property_readonly("redo_text", &Project::RedoText)
      .def_property_readonly("messages", &Project::Messages)
      .def(
          "analyse",
          [](Project& p) {
            engine::Analysis a = Analyse(p.DataText(), false);
            RaiseUnlessSolved(a);
            return std::move(a.problems);
          },
          "Analyses the whole project (every stage) in memory; raises korvex.InputError as "
          "korvex.analyse does.")
      .def("__repr__", [](const Project& p) {
        return "<korvex.Project '" + p.Get("title").cast<std::string>() + "'" +
               (p.IsStage() ? ", stage " + std::to_string(p.Stage()) : std::string()) + ">";
      });

  // One property per scalar value, from the table above: dir(), help() and
  // completion see them; project[name] reaches the same values.
  static std::deque<std::string> docs;
  for (const Scalar& s : Scalars()) {
    const std::string name = s.name;
    docs.push_back(s.Doc());
    py::cpp_function get([name](const Project& p) { return p.Get(name); });
    py::cpp_function set([name](Project& p, const py::object& value) { p.Set(name, value); });
    project_class.def_property(s.name.c_str(), get, set, docs.back().c_str());
  }
}
