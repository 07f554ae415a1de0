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
  py::object status;       // korvex.Status(str, Enum)
};

Types& Made() {
  static Types& types = *new Types;  // never released: no Python calls at exit
  return types;
}

py::object NewErrorType(const char* name, const char* doc) {
  return py::reinterpret_borrow<py::object>(py::handle(reinterpret_cast<PyObject*>(&PyType_Type)))(
      name, py::make_tuple(py::handle(PyExc_ValueError)),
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

engine::Analysis Analyse(const std::string& text, bool texts) {
  std::ostringstream console;
  engine::AnalysisOptions o;
  o.keep_texts = texts;
  o.console = &console;
  engine::Analysis a;
  {
    py::gil_scoped_release release;
    a = engine::analyse(text, o);
  }
  return a;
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

// The project's scalar values, in one table: each is a property of
// korvex.Project and a korvex.Field. Numbers are entered as the dialog field
// takes them: typed text (an expression is fine) in the shown unit, checked
// against its limits.
enum class Quantity { kNone, kLength, kLengthFeet, kPressure, kAngle };

struct Scalar {
  const char* name;
  const char* caption;
  enum Kind { kReal, kInt, kBool, kText, kUnitSystem, kStageCount } kind;
  Quantity quantity = Quantity::kNone;
  double project::TProgramData::*real = nullptr;
  int project::TProgramData::*integer = nullptr;
  bool project::TProgramData::*flag = nullptr;
  long double min = -1.0E300L;
  long double max = 1.0E300L;
  const char* note = "";  // after the caption in the property's doc
  // The registry's field (project_fields.h) whose limits the value takes.
  const char* key = nullptr;

  bool Limited() const { return kind == kReal || kind == kInt || kind == kUnitSystem; }
  bool ReadOnly() const { return kind == kStageCount; }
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
  double ShownPerHeld(int system) const {
    if (system == 1 && quantity == Quantity::kLengthFeet) return 1.0 / 12.0;
    if (system == 1 && quantity == Quantity::kPressure) return 144.0;
    return 1.0;
  }
  std::string Doc() const {
    std::string doc = std::string(caption) + note;
    if (quantity != Quantity::kNone) {
      doc += ". Held in " + Unit(1) + " (English), " + Unit(2) + " (SI), " + Unit(3) + " (F, L)";
      if (ShownUnit(1) != Unit(1)) doc += "; typed and limited in " + ShownUnit(1) + " (English)";
    }
    if (kind == kReal || kind == kInt) {
      std::ostringstream limits;
      limits << static_cast<double>(min) << " to " << static_cast<double>(max);
      doc += ". Limits " + limits.str();
    }
    if (ReadOnly()) doc += ". Read-only";
    return doc + ".";
  }
};

using PD = project::TProgramData;
const std::vector<Scalar>& ScalarList() {
  using Q = Quantity;
  static const std::vector<Scalar> list = {
      {"title", "Title of the project, one line of at most 80 characters", Scalar::kText},
      {"unit_system",
       "Unit system: 1 English (lbs, in), 2 SI (kN, m), 3 other (F, L); "
       "switching converts every value and table",
       Scalar::kUnitSystem, Q::kNone, nullptr, nullptr, nullptr, 1, 3},
      {"stage_count", "Number of construction stages (1: not staged)", Scalar::kStageCount},
      {"node_count", "Increments (nodes)", Scalar::kInt, Q::kNone, nullptr, &PD::NodeCount, nullptr,
       1, 300},
      {"increment_length", "Increment Length", Scalar::kReal, Q::kLength, &PD::IncrementLength,
       nullptr, nullptr, 0},
      {"free_height", "Free Height of Wall, H", Scalar::kReal, Q::kLengthFeet, &PD::FreeHeight,
       nullptr, nullptr, -1000000, 1000000},
      {"max_deflection", "Maximum Allowable Deflection for computation iteration", Scalar::kReal,
       Q::kLength, &PD::MaxDeflection},
      {"closure_tolerance", "Deflection Closure Tolerance", Scalar::kReal, Q::kLength,
       &PD::ClosureTolerance},
      {"active_width", "Width for Active Earth Press. Calculation, Wa", Scalar::kReal, Q::kLength,
       &PD::ActiveWidth, nullptr, nullptr, 0, 1200},
      {"py_width", "Width for Generating p-y Soil Resistance, Wp", Scalar::kReal, Q::kLength,
       &PD::PYWidth, nullptr, nullptr, 0, 120},
      {"water_depth_backfill", "Depth to the Water Table in backfill side, DWb", Scalar::kReal,
       Q::kLengthFeet, &PD::WaterDepthBackfill},
      {"water_depth_excavation", "Depth to the Water Table in excavation side, DWe", Scalar::kReal,
       Q::kLengthFeet, &PD::WaterDepthExcavation},
      {"active_pressure_factor", "Modification Factor for Active Earth Pressure", Scalar::kReal,
       Q::kNone, &PD::ActivePressureFactor, nullptr, nullptr, -1.0E300L, 1000},
      {"backfill_slope", "Slope of the backfill, Beta", Scalar::kReal, Q::kAngle,
       &PD::BackfillSlope, nullptr, nullptr, -45, 45},
      {"surcharge_at_top", "Uniform Distributed Load at the top of backfill side", Scalar::kReal,
       Q::kPressure, &PD::SurchargeAtTop},
      {"earth_pressure_option", "Earth pressure option", Scalar::kInt, Q::kNone, nullptr,
       &PD::EarthPressureOption, nullptr, 1, 3,
       ": 1 specified by the user, 2 generated triangular, 3 generated trapezoidal"},
      {"generate_py_curves", "Generate p-y curves from the soil layers", Scalar::kBool, Q::kNone,
       nullptr, nullptr, &PD::GeneratePYCurves},
      {"apply_external_py_curves", "Apply the external p-y curve sets", Scalar::kBool, Q::kNone,
       nullptr, nullptr, &PD::ApplyExternalPYCurves},
      {"apply_mei_curves", "Apply the nonlinear moment-EI curves", Scalar::kBool, Q::kNone, nullptr,
       nullptr, &PD::ApplyMEICurves},
      {"apply_py_modification", "Apply the p-y modification factors", Scalar::kBool, Q::kNone,
       nullptr, nullptr, &PD::ApplyPYModification},
      {"apply_concentrated_loads", "Apply the concentrated loads on the wall", Scalar::kBool,
       Q::kNone, nullptr, nullptr, &PD::ApplyConcentratedLoads},
      {"apply_lateral_springs", "Apply the lateral springs and rotational restraints",
       Scalar::kBool, Q::kNone, nullptr, nullptr, &PD::ApplyLateralSprings},
      {"apply_tiebacks", "Apply the tiebacks (ground anchors)", Scalar::kBool, Q::kNone, nullptr,
       nullptr, &PD::ApplyTiebacks},
      {"apply_additional_surcharge", "Apply the additional surcharge loads", Scalar::kBool,
       Q::kNone, nullptr, nullptr, &PD::ApplyAdditionalSurcharge},
      {"apply_restraints", "Apply the restraints on deflection or slope", Scalar::kBool, Q::kNone,
       nullptr, nullptr, &PD::ApplyRestraints},
      {"user_earth_pressure", "Earth pressure specified by the user", Scalar::kBool, Q::kNone,
       nullptr, nullptr, &PD::UserEarthPressure},
      {"long_term_analysis", "Conduct short-term and long-term analyses", Scalar::kBool, Q::kNone,
       nullptr, nullptr, &PD::LongTermAnalysis},
  };
  return list;
}

// The limits and units of the numbers are the registry's, which the dialogs
// check and show.
const std::vector<Scalar>& Scalars() {
  static const std::vector<Scalar> list = [] {
    std::vector<Scalar> scalars = ScalarList();
    const std::pair<const char*, const char*> keys[] = {
        {"node_count", "NodeCount"},
        {"increment_length", "IncrementLength"},
        {"free_height", "FreeHeight"},
        {"max_deflection", "MaxDeflection"},
        {"closure_tolerance", "ClosureTolerance"},
        {"active_width", "ActiveWidth"},
        {"py_width", "PYWidth"},
        {"water_depth_backfill", "WaterDepthBackfill"},
        {"water_depth_excavation", "WaterDepthExcavation"},
        {"active_pressure_factor", "ActivePressureFactor"},
        {"backfill_slope", "BackfillSlope"},
        {"surcharge_at_top", "SurchargeAtTop"}};
    for (Scalar& s : scalars)
      for (const auto& [name, key] : keys)
        if (std::string_view(s.name) == name) {
          const project::ProjectField* field = project::FindField(key);
          if (field == nullptr) continue;
          s.key = key;
          s.min = field->min;
          s.max = field->max;
          const std::string_view units = field->units;
          s.quantity = units == "L"        ? Quantity::kLength
                       : units == "L2"     ? Quantity::kLengthFeet
                       : units == "F/L2^2" ? Quantity::kPressure
                       : units == "deg."   ? Quantity::kAngle
                                           : Quantity::kNone;
        }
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

  // An independent project with the same values, tables and stages, read
  // back from the data file this one writes, in memory: no file is opened.
  // A stage copies its whole project.
  std::unique_ptr<Project> Copy() {
    if (root_) return root_->Copy();
    const std::string text = DataText();
    auto p = std::make_unique<Project>();
    if (data_->StageCount > 1) {
      if (auto error = project::ReadWholeFileText(*p->data_, text, project::FileVersion::k2015))
        throw std::runtime_error("the project cannot be copied\n" + *error);
      p->data_->DataFileName = data_->DataFileName;
      if (auto error = p->ReadStages(text, project::FileVersion::k2015))
        throw std::runtime_error("the project cannot be copied\n" + *error);
    } else {
      std::istringstream in(text);
      SilentDialogs dialogs;
      if (!project::ReadWholeFile(*p->data_, in, project::FileVersion::k2015, dialogs)) {
        std::string message = "the project cannot be copied";
        for (const auto& m : dialogs.messages) message += "\n" + m;
        throw std::runtime_error(message);
      }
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
    for (const auto& s : later_) stages.push_back(s.get());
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
    if (root_ || shown_ <= 1 || shown_ - 2 >= static_cast<int>(later_.size())) return *this;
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
    for (const auto& s : root.later_)
      if (s->data_->IsModified()) return true;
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
        return py::int_(stage.*(s->integer));
      case Scalar::kBool:
        return py::bool_(stage.*(s->flag));
      default:
        return py::float_(stage.*(s->real));
    }
  }

  void Set(const std::string& name, const py::object& value) {
    const Scalar* found = FindScalar(name);
    if (!found) throw py::key_error("no project value named " + name);
    const bool whole = found->kind == Scalar::kText || found->kind == Scalar::kUnitSystem;
    if (root_ && whole) {
      root_->Set(name, value);
      return;
    }
    if (!root_ && !whole && &Shown() != this) {
      Shown().Set(name, value);
      return;
    }
    PD& d = *data_;
    if (found->kind == Scalar::kStageCount)
      throw py::attribute_error("stage_count is read-only: the stages come from the data file");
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
      d.*(s->flag) = on;
      d.SetModified(true);
      if (on == before) return;
      const auto flag = s->flag;
      const project::ProjectOption* option = project::FindOption(flag);
      Record(
          option ? std::string(option->caption) : std::string(s->caption),
          [&d, flag, before] { d.*flag = before; }, [&d, flag, on] { d.*flag = on; });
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
      throw py::value_error(std::string(s->name) + ": " + e.what());
    }
    if (!check.valid) throw py::value_error(std::string(s->name) + ": " + check.message);
    const long double shown = rules.GetNumber();
    const std::string text_of_edit =
        s->key ? std::string(project::FindField(s->key)->caption) : std::string(s->caption);
    if (s->kind == Scalar::kInt) {
      const auto member = s->integer;
      const int before = d.*member;
      const int after = static_cast<int>(std::lround(static_cast<double>(shown)));
      d.*member = after;
      if (after != before)
        Record(
            text_of_edit, [&d, member, before] { d.*member = before; },
            [&d, member, after] { d.*member = after; });
    } else {
      const auto member = s->real;
      const double before = d.*member;
      const double after = static_cast<double>(shown) / shown_per_held;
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

  static void CheckRows(const tables::TGridTable& t, const py::list& rows) {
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
    if (data_->StageCount > 1) {
      const std::string text = DataText();
      project::WriteFileReplacing(path, [&](std::ostream& out) { out << text; });
      for (Project* stage : Stages()) {
        stage->data_->DataFileName = path;
        stage->data_->SetModified(false);
      }
      return;
    }
    data_->DataFileName = path;
    project::SaveProject(*data_);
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
        const engine::Analysis a = Analyse(DataText(source), false);
        RaiseUnlessSolved(a);
        return a.problems;
      },
      py::arg("path_or_text"),
      "Analyses a data file (a path, or the file's text) and returns its problems. Input the "
      "engine cannot use raises korvex.InputError with the engine's message.");
  m.def(
      "run", [](const py::object& source) { return Analyse(DataText(source), true); },
      py::arg("path_or_text"),
      "Analyses a data file and returns the Run: problems, status, error, and the report, "
      "plot-data and monitor texts exactly as the desktop program's files hold them.");

  py::class_<Scalar>(m, "Field",
                     "One scalar value of a project: its property's name, type, units and the "
                     "limits the dialog field checks.")
      .def_property_readonly("name", [](const Scalar& s) { return s.name; })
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
           "Saves the whole project (every stage) in the 2015 layout.")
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
            const engine::Analysis a = Analyse(p.DataText(), false);
            RaiseUnlessSolved(a);
            return a.problems;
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
    if (s.ReadOnly()) {
      project_class.def_property_readonly(s.name, get, docs.back().c_str());
    } else {
      py::cpp_function set([name](Project& p, const py::object& value) { p.Set(name, value); });
      project_class.def_property(s.name, get, set, docs.back().c_str());
    }
  }
}
