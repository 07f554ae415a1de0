// The Python module `korvex`: the engine's in-memory analysis and the
// project model of the desktop program.
//
//   korvex.analyse(path_or_text) -> [Problem, ...]     (raises korvex.InputError)
//   korvex.run(path_or_text)     -> Run with the problems and the three texts
//   korvex.Project.open(path)    -> Project: scalars by name, tables as rows,
//                                   save(path) in the 2015 layout, analyse()
//
// The interpreter lock is released while the engine works, so analyses on a
// thread pool run in parallel.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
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
#include "korvex/project/project_files.h"
#include "korvex/project/project_tables.h"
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

py::object& InputErrorType() {
  static py::object type;
  return type;
}

[[noreturn]] void RaiseInputError(const engine::InputError& e) {
  py::object error = InputErrorType()(e.message);
  error.attr("message") = e.message;
  error.attr("record") = e.record;
  error.attr("line") = e.line;
  PyErr_SetObject(InputErrorType().ptr(), error.ptr());
  throw py::error_already_set();
}

py::array_t<double> Array(const std::vector<double>& v) {
  return py::array_t<double>(static_cast<py::ssize_t>(v.size()), v.data());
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
  columns["depth"] = Array(p.depth);
  columns["deflection"] = Array(p.deflection);
  columns["slope"] = Array(p.slope);
  columns["moment"] = Array(p.moment);
  columns["shear"] = Array(p.shear);
  columns["reaction"] = Array(p.reaction);
  columns["ei"] = Array(p.ei);
  return pandas.attr("DataFrame")(columns);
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

// One scalar of the project as a dialog field shows it: name, caption,
// limits and the factor from the held value to the shown one.
struct Scalar {
  const char* name;
  const char* caption;
  enum Kind { kReal, kInt, kBool } kind;
  double project::TProgramData::*real = nullptr;
  int project::TProgramData::*integer = nullptr;
  bool project::TProgramData::*flag = nullptr;
  long double min = -1.0E300L;
  long double max = 1.0E300L;
  bool feet = false;      // held in inches, shown in feet (English)
  bool pressure = false;  // held in psi, shown in psf (English)
};

using PD = project::TProgramData;
const std::vector<Scalar>& Scalars() {
  static const std::vector<Scalar> list = {
      {"node_count", "Increments (nodes)", Scalar::kInt, nullptr, &PD::NodeCount, nullptr, 1, 300},
      {"increment_length", "Increment Length", Scalar::kReal, &PD::IncrementLength, nullptr,
       nullptr, 0},
      {"free_height", "Free Height of Wall, H", Scalar::kReal, &PD::FreeHeight, nullptr, nullptr,
       -1000000, 1000000, true},
      {"max_deflection", "Maximum Allowable Deflection for computation iteration", Scalar::kReal,
       &PD::MaxDeflection},
      {"closure_tolerance", "Deflection Closure Tolerance", Scalar::kReal, &PD::ClosureTolerance},
      {"active_width", "Width for Active Earth Press. Calculation, Wa", Scalar::kReal,
       &PD::ActiveWidth, nullptr, nullptr, 0, 1200},
      {"py_width", "Width for Generating p-y Soil Resistance, Wp", Scalar::kReal, &PD::PYWidth,
       nullptr, nullptr, 0, 120},
      {"water_depth_backfill", "Depth to the Water Table in backfill side, DWb", Scalar::kReal,
       &PD::WaterDepthBackfill, nullptr, nullptr, -1.0E300L, 1.0E300L, true},
      {"water_depth_excavation", "Depth to the Water Table in excavation side, DWe", Scalar::kReal,
       &PD::WaterDepthExcavation, nullptr, nullptr, -1.0E300L, 1.0E300L, true},
      {"active_pressure_factor", "Modification Factor for Active Earth Pressure", Scalar::kReal,
       &PD::ActivePressureFactor, nullptr, nullptr, -1.0E300L, 1000},
      {"backfill_slope", "Slope of the backfill, Beta", Scalar::kReal, &PD::BackfillSlope, nullptr,
       nullptr, -45, 45},
      {"surcharge_at_top", "Uniform Distributed Load at the top of backfill side", Scalar::kReal,
       &PD::SurchargeAtTop, nullptr, nullptr, -1.0E300L, 1.0E300L, false, true},
      {"earth_pressure_option", "Earth pressure option", Scalar::kInt, nullptr,
       &PD::EarthPressureOption, nullptr, 1, 3},
      {"generate_py_curves", "", Scalar::kBool, nullptr, nullptr, &PD::GeneratePYCurves},
      {"apply_external_py_curves", "", Scalar::kBool, nullptr, nullptr, &PD::ApplyExternalPYCurves},
      {"apply_mei_curves", "", Scalar::kBool, nullptr, nullptr, &PD::ApplyMEICurves},
      {"apply_py_modification", "", Scalar::kBool, nullptr, nullptr, &PD::ApplyPYModification},
      {"apply_concentrated_loads", "", Scalar::kBool, nullptr, nullptr,
       &PD::ApplyConcentratedLoads},
      {"apply_lateral_springs", "", Scalar::kBool, nullptr, nullptr, &PD::ApplyLateralSprings},
      {"apply_tiebacks", "", Scalar::kBool, nullptr, nullptr, &PD::ApplyTiebacks},
      {"apply_additional_surcharge", "", Scalar::kBool, nullptr, nullptr,
       &PD::ApplyAdditionalSurcharge},
      {"apply_restraints", "", Scalar::kBool, nullptr, nullptr, &PD::ApplyRestraints},
      {"user_earth_pressure", "", Scalar::kBool, nullptr, nullptr, &PD::UserEarthPressure},
      {"long_term_analysis", "", Scalar::kBool, nullptr, nullptr, &PD::LongTermAnalysis},
  };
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

class Project {
 public:
  Project() : tables_(TakeTables()) { data_ = std::make_unique<project::TProgramData>(*tables_); }
  ~Project() {
    data_.reset();
    if (tables_ && SpareTables().size() < 16) SpareTables().push_back(std::move(tables_));
  }
  Project(const Project&) = delete;
  Project& operator=(const Project&) = delete;

  // An independent project with the same values and tables, read back from
  // the data file this one writes, in memory: no file is opened.
  std::unique_ptr<Project> Copy() const {
    if (data_->StageCount > 1)
      throw std::runtime_error(
          "a staged project is copied from its file: save(path), then Project.open(path)");
    std::ostringstream out;
    project::WriteWholeFile(out, *data_);
    auto p = std::make_unique<Project>();
    std::istringstream in(out.str());
    SilentDialogs dialogs;
    if (!project::ReadWholeFile(*p->data_, in, project::FileVersion::k2015, dialogs)) {
      std::string text = "the project cannot be copied";
      for (const auto& m : dialogs.messages) text += "\n" + m;
      throw std::runtime_error(text);
    }
    p->data_->DataFileName = data_->DataFileName;
    p->data_->SetModified(data_->IsModified());
    p->messages_ = messages_;
    return p;
  }

  static std::unique_ptr<Project> Open(const std::string& path) {
    auto p = std::make_unique<Project>();
    SilentDialogs dialogs;
    try {
      project::OpenProject(*p->data_, path, project::FileVersionForPath(path), dialogs);
    } catch (const project::DataFileError& e) {
      // The message the program and the runner show.
      throw py::value_error(e.what());
    }
    p->messages_ = dialogs.messages;
    return p;
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> n = {"title", "unit_system", "stage_count"};
    for (const Scalar& s : Scalars()) n.emplace_back(s.name);
    return n;
  }

  py::object Get(const std::string& name) const {
    const PD& d = *data_;
    if (name == "title") return py::str(d.Title);
    if (name == "unit_system") return py::int_(d.UnitSystem());
    if (name == "stage_count") return py::int_(d.StageCount);
    const Scalar* s = FindScalar(name);
    if (!s) throw py::key_error("no project value named " + name);
    switch (s->kind) {
      case Scalar::kInt:
        return py::int_(d.*(s->integer));
      case Scalar::kBool:
        return py::bool_(d.*(s->flag));
      default:
        return py::float_(d.*(s->real));
    }
  }

  void Set(const std::string& name, const py::object& value) {
    PD& d = *data_;
    if (name == "title") {
      // As the title dialog takes it: one line of at most 80 characters
      // (record 1 of the data file is the whole line).
      const std::string title = py::str(value).cast<std::string>();
      if (title.find_first_of("\r\n") != std::string::npos)
        throw py::value_error("title: the title is one line of text");
      if (py::len(py::str(value)) > 80)
        throw py::value_error("title: the title has at most 80 characters");
      d.Title = title;
      d.SetModified(true);
      return;
    }
    if (name == "unit_system") {
      const int n = value.cast<int>();
      if (n < 1 || n > 3) throw py::value_error("unit_system is 1 (English), 2 (SI) or 3");
      d.SetUnitSystem(n);
      return;
    }
    const Scalar* s = FindScalar(name);
    if (!s) throw py::key_error("no project value named " + name);
    if (s->kind == Scalar::kBool) {
      d.*(s->flag) = value.cast<bool>();
      d.SetModified(true);
      return;
    }
    // The value as the dialog field would take it: typed text (an
    // expression is fine) in the shown unit, checked against its limits.
    const double shown_per_held = (s->feet && d.UnitSystem() == 1)       ? 1.0 / 12.0
                                  : (s->pressure && d.UnitSystem() == 1) ? 144.0
                                                                         : 1.0;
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
    if (s->kind == Scalar::kInt)
      d.*(s->integer) = static_cast<int>(std::lround(static_cast<double>(shown)));
    else
      d.*(s->real) = static_cast<double>(shown) / shown_per_held;
    d.SetModified(true);
  }

  std::vector<std::string> TableNames() const {
    std::vector<std::string> n;
    for (const tables::TGridTable* t : tables_->ProjectTableList()) n.push_back(t->Name());
    return n;
  }

  tables::TGridTable& Table(const std::string& name) const {
    for (tables::TGridTable* t : tables_->ProjectTableList())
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

  static py::value_error RowTooLong(const tables::TGridTable& t, int r) {
    return py::value_error("row " + std::to_string(r + 1) + " has more cells than the table " +
                           t.Name() + " has columns");
  }

  static py::value_error Refused(const tables::TGridTable& t, int r, int c, const char* what) {
    return py::value_error(t.Name() + " row " + std::to_string(r + 1) + " column " +
                           std::to_string(c + 1) + ": " + what);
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
      if (static_cast<int>(row.size()) > t.ColumnCount()) throw RowTooLong(t, r);
      for (int c = 0; c < static_cast<int>(row.size()); ++c) {
        const tables::TColumn& col = t.Column(c);
        const py::object cell = row[static_cast<std::size_t>(c)];
        if (col.TypeCode() == tables::TTableColumn::kTypeCode) {
          if (cell.is_none()) continue;
          const tables::TGridTable* sub = SubTableFor(t, c, r, row);
          if (!sub) throw py::value_error("no sub-table in row " + std::to_string(r + 1));
          CheckRows(*sub, cell.cast<py::list>());
          continue;
        }
        try {
          col.CheckText(CellText(cell));
        } catch (const numeric::NumericError& e) {
          throw Refused(t, r, c, e.what());
        }
      }
    }
  }

  static void FillRows(tables::TGridTable& t, const py::list& rows) {
    t.SetRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      const py::list row = rows[static_cast<std::size_t>(r)].cast<py::list>();
      if (static_cast<int>(row.size()) > t.ColumnCount()) throw RowTooLong(t, r);
      for (int c = 0; c < static_cast<int>(row.size()); ++c) {
        tables::TColumn& col = t.Column(c);
        const py::object cell = row[static_cast<std::size_t>(c)];
        if (col.TypeCode() == tables::TTableColumn::kTypeCode) {
          if (cell.is_none()) continue;
          tables::TGridTable* sub = col.GetSubTable(r);
          if (!sub) throw py::value_error("no sub-table in row " + std::to_string(r + 1));
          FillRows(*sub, cell.cast<py::list>());
          continue;
        }
        try {
          col.SetText(r, CellText(cell));
        } catch (const numeric::NumericError& e) {
          throw Refused(t, r, c, e.what());
        }
      }
    }
  }

  void Save(const std::string& path) {
    if (data_->StageCount > 1) {
      project::SaveProjectAs(*data_, path);
      return;
    }
    data_->DataFileName = path;
    project::SaveProject(*data_);
  }

  std::string DataText() {
    if (data_->StageCount > 1)
      throw std::runtime_error(
          "a staged project is analysed from its file: save(path), then korvex.analyse(path)");
    std::ostringstream out;
    project::WriteWholeFile(out, *data_);
    return out.str();
  }

  const std::vector<std::string>& Messages() const { return messages_; }

 private:
  std::unique_ptr<project::ProjectTables> tables_;
  std::unique_ptr<project::TProgramData> data_;
  std::vector<std::string> messages_;
};

}  // namespace

PYBIND11_MODULE(_korvex, m) {
  m.doc() = "The Korvex retaining-wall engine: analyses in memory, and the project model.";
  InputErrorType() =
      py::reinterpret_borrow<py::object>(py::handle(reinterpret_cast<PyObject*>(&PyType_Type)))(
          "InputError", py::make_tuple(py::handle(PyExc_ValueError)),
          py::dict(py::arg("__module__") = "korvex",
                   py::arg("__doc__") =
                       "Input the engine cannot use: message, record and line of the data file."));
  m.attr("InputError") = InputErrorType();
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
      .def_property_readonly("y", [](const engine::CurveResult& c) { return Array(c.y); })
      .def_property_readonly("p", [](const engine::CurveResult& c) { return Array(c.p); });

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
      .def_property_readonly("depth", [](const Problem& p) { return Array(p.depth); })
      .def_property_readonly("deflection", [](const Problem& p) { return Array(p.deflection); })
      .def_property_readonly("slope", [](const Problem& p) { return Array(p.slope); })
      .def_property_readonly("moment", [](const Problem& p) { return Array(p.moment); })
      .def_property_readonly("shear", [](const Problem& p) { return Array(p.shear); })
      .def_property_readonly("reaction", [](const Problem& p) { return Array(p.reaction); })
      .def_property_readonly("ei", [](const Problem& p) { return Array(p.ei); })
      .def_readonly("tiebacks", &Problem::tiebacks)
      .def_readonly("warnings", &Problem::warnings)
      .def_readonly("earth_pressure_code", &Problem::earth_pressure_code)
      .def_property_readonly(
          "earth_pressure",
          [](const Problem& p) {
            py::array_t<double> a(
                {static_cast<py::ssize_t>(p.earth_pressure.size()), py::ssize_t{4}});
            auto v = a.mutable_unchecked<2>();
            for (std::size_t i = 0; i < p.earth_pressure.size(); ++i) {
              const auto& q = p.earth_pressure[i];
              const auto r = static_cast<py::ssize_t>(i);
              v(r, 0) = q.depth;
              v(r, 1) = q.total;
              v(r, 2) = q.soil;
              v(r, 3) = q.surcharge;
            }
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
      .def_property_readonly("status",
                             [](const engine::Analysis& a) {
                               switch (a.status) {
                                 case engine::AnalysisStatus::Completed:
                                   return "completed";
                                 case engine::AnalysisStatus::InputError:
                                   return "input-error";
                                 case engine::AnalysisStatus::SoilStop:
                                   return "soil-stop";
                                 default:
                                   return "failed";
                               }
                             })
      .def_property_readonly("error", [](const engine::Analysis& a) -> py::object {
        if (!a.error) return py::none();
        py::dict d;
        d["message"] = a.error->message;
        d["record"] = a.error->record;
        d["line"] = a.error->line;
        return d;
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

  py::class_<Project>(m, "Project")
      .def(py::init<>(), "A new project with the program's defaults.")
      .def_static("open", &Project::Open, py::arg("path"),
                  "Opens a data file of any layout the program reads.")
      .def("names", &Project::Names, "Names of the scalar values.")
      .def("__getitem__", &Project::Get)
      .def("__setitem__", &Project::Set)
      .def("__getattr__",
           [](const Project& p, const std::string& name) {
             try {
               return p.Get(name);
             } catch (const py::key_error&) {
               throw py::attribute_error("korvex.Project has no value " + name);
             }
           })
      .def("__setattr__", &Project::Set)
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
            Project::SetRows(p.Table(name), rows);
          },
          py::arg("table"), py::arg("rows"))
      .def("save", &Project::Save, py::arg("path"), "Saves the project in the 2015 layout.")
      .def("data_text", &Project::DataText, "The data file the project writes, as text.")
      .def("copy", &Project::Copy,
           "An independent copy (values and tables), made in memory: cheap variants of one "
           "opened project.")
      .def_property_readonly("messages", &Project::Messages)
      .def("analyse", [](Project& p) {
        const engine::Analysis a = Analyse(p.DataText(), false);
        RaiseUnlessSolved(a);
        return a.problems;
      });
}
