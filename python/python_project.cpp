/*
 * Exposes a project document to Python. The project's single values are described by a table of
 * Scalar entries built once, and its grid tables are reached through readable names. Python
 * values, rows and cells are turned into the typed rows and checked texts that the document's own
 * editors take. A root Project owns the tables and the ProjectDocument. Stage views, made on
 * demand by Stages() and kept in the root's views_, use the root's document and call Show() before
 * any stage-dependent read or write, so the document shows the stage they address. Edits go
 * through the document's setters, and document and file errors are raised again as Python
 * exceptions.
 */
#include "python_project.h"

#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "korvex/files/project_files.h"
#include "korvex/files/replacing_file.h"
#include "korvex/library/names_file_writer.h"
#include "korvex/library/text_encoding.h"
#include "korvex/numeric/data_edit_rules.h"
#include "korvex/numeric/numeric_error.h"
#include "korvex/project/data_file_names.h"
#include "korvex/project/user_dialogs.h"
#include "korvex/tables/column.h"
#include "korvex/tables/table_column.h"
#include "korvex/tables/table_error.h"
#include "module_support.h"

namespace korvex::python {
namespace fs = std::filesystem;
using project::ProjectTables;
using project::TProgramData;
using tables::TGridTable;

// ---------------------------------------------------------------------------
// The project's values

bool Scalar::Limited() const {
  // Kinds that carry a min/max range. Text, bool options and the user earth pressure flag have
  // none.
  return kind == kReal || kind == kInt || kind == kUnitSystem || kind == kStageCount ||
         kind == kEarthPressure;
}

// Python type name for each kind. kUserPressure reads back as a bool like the options. The unit
// system, stage count, earth pressure option and integer fields all fall through to "int".
const char* Scalar::Type() const {
  switch (kind) {
    case kReal:
      return "float";
    case kBool:
    case kUserPressure:
      return "bool";
    case kText:
      return "str";
    default:
      return "int";
  }
}

// Empty for scalars with no field (title, unit system, stages, options), which keeps Doc() from
// printing a unit sentence for them.
std::string Scalar::Unit(int system) const {
  return field ? project::FieldUnit(*field, system) : std::string();
}

std::string Scalar::Doc() const {
  std::string doc = caption + note;
  // Systems 1, 2 and 3 match the unit_system values. If the English unit is empty, the whole unit
  // sentence is left out.
  const std::string english = Unit(1), si = Unit(2);
  if (!english.empty())
    doc += ". In " + english + " (English units), " + si + " (SI) or " + Unit(3) +
           " (F, L), as the dialog shows it";
  // Only these kinds print their limits here. The ranges of the unit system and earth pressure
  // option are spelled out in their caption and note instead.
  if (kind == kReal || kind == kInt || kind == kStageCount) {
    std::ostringstream limits;
    limits << static_cast<double>(min) << " to " << static_cast<double>(max);
    doc += ". Limits " + limits.str();
  }
  if (ReadOnly()) doc += ". Read-only";
  return doc + ".";
}

// Turns a camel-case key into snake case. An underscore goes before a capital that follows a
// lower-case letter, or one that ends a run of capitals. For example, "PYModificationFactors"
// gives "py_modification_factors". A capital after a digit gets no underscore, so "Layer2Depth"
// gives "layer2depth".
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

// Built once on the first call. Order: title, unit_system, stage_count, one entry per project
// field, earth_pressure_option, one entry per option, user_earth_pressure. The vector is never
// changed afterwards, so the pointers FindScalar returns stay valid.
const std::vector<Scalar>& Scalars() {
  static const std::vector<Scalar> list = [] {
    std::vector<Scalar> scalars;
    // The returned reference is finished with before the next add, because emplace_back may
    // reallocate and leave it dangling.
    auto add = [&scalars](std::string name, std::string caption, Scalar::Kind kind) -> Scalar& {
      Scalar& s = scalars.emplace_back();
      s.name = std::move(name);
      s.caption = std::move(caption);
      s.kind = kind;
      return s;
    };
    add("title",
        "Title of the project, one line of at most " + std::to_string(project::kMaxTitleLength) +
            " characters",
        Scalar::kText);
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
    // Each project field becomes a scalar named from its key: kInt for integer fields, kReal
    // otherwise, with the field's own limits.
    for (const project::ProjectField& f : project::ProjectFields()) {
      Scalar& s =
          add(PythonName(f.key), std::string(f.caption), f.integer ? Scalar::kInt : Scalar::kReal);
      s.field = &f;
      s.min = f.min;
      s.max = f.max;
    }
    Scalar& earth = add("earth_pressure_option", "Earth pressure option", Scalar::kEarthPressure);
    earth.min = 1;
    earth.max = 3;
    earth.note = ": 1 specified by the user, 2 generated triangular, 3 generated trapezoidal";
    // Each project option becomes a bool scalar that keeps its option entry, so Get and SetValue
    // can reach its flag and key.
    for (const project::ProjectOption& o : project::ProjectOptions()) {
      Scalar& s = add(PythonName(o.key), std::string(o.caption), Scalar::kBool);
      s.option = &o;
    }
    add("user_earth_pressure", "Earth pressure specified by the user", Scalar::kUserPressure).note =
        " (earth_pressure_option 1 with its distributed loads)";
    return scalars;
  }();
  return list;
}

// Linear search by Python name. It returns nullptr for an unknown name, and callers turn that into
// a KeyError.
const Scalar* FindScalar(const std::string& name) {
  for (const Scalar& s : Scalars())
    if (name == s.name) return &s;
  return nullptr;
}

// ---------------------------------------------------------------------------
// Tables by readable names; the stored names stay in the files.

namespace {

// Pairs a Python-facing table name with a pointer to the ProjectTables accessor that returns that
// table.
struct TableByName {
  const char* name;
  TGridTable& (ProjectTables::*get)() const;
};

// The order here is the order TableNames() reports.
const TableByName kTables[] = {
    {"wall_stiffness", &ProjectTables::WallStiffness},
    {"restraints", &ProjectTables::Restraints},
    {"concentrated_loads", &ProjectTables::ConcentratedLoads},
    {"springs", &ProjectTables::Springs},
    {"tiebacks", &ProjectTables::Tiebacks},
    {"py_modification_factors", &ProjectTables::PYModificationFactors},
    {"distributed_loads", &ProjectTables::DistributedLoads},
    {"long_term_distributed_loads", &ProjectTables::LongTermDistributedLoads},
    {"surcharges", &ProjectTables::Surcharges},
    {"soil_layers", &ProjectTables::SoilLayers},
    {"long_term_soil_layers", &ProjectTables::LongTermSoilLayers},
    {"external_py_curves", &ProjectTables::ExternalPYCurves},
    {"mei_curves", &ProjectTables::MEICurves},
};

// Answers the document's dialogs without a user: every text is recorded and every question gets
// yes, so opening from Python never blocks. FromBytes keeps the recorded texts as the project's
// messages.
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

// Prefixes the scalar's name. Because it is noreturn, callers can use it on paths that would
// otherwise need a return.
[[noreturn]] void RaiseValue(const std::string& name, const std::string& message) {
  throw py::value_error(name + ": " + message);
}

// Python bool is a subclass of int and has __index__, so it must be caught first. The "bool_" type
// name also catches NumPy booleans without importing NumPy.
bool IsBool(const py::handle& value) {
  return py::isinstance<py::bool_>(value) ||
         py::str(py::type::of(value).attr("__name__")).cast<std::string>() == "bool_";
}

// Accepts anything with __index__ (int, NumPy integers) except bools. Floats such as 2.0 are
// rejected with TypeError rather than truncated.
long long WholeNumber(const Scalar& s, const py::object& value, const char* what) {
  if (IsBool(value) || !py::hasattr(value, "__index__")) throw py::type_error(s.name + ": " + what);
  return py::int_(value).cast<long long>();
}

// A Python cell as the table window takes it.
project::TypedCell CellOf(const py::handle& cell);

// Text and bytes are rejected first because they are iterable and would otherwise split into
// single-character rows. Objects with tolist (NumPy arrays) are converted first so their elements
// arrive as plain Python numbers.
std::vector<project::TypedRow> RowsOf(const py::handle& rows, const char* what) {
  if (py::isinstance<py::str>(rows) || py::isinstance<py::bytes>(rows))
    throw py::type_error(std::string(what) + " are a sequence of rows, not a text");
  py::object list = py::hasattr(rows, "tolist") ? rows.attr("tolist")()
                                                : py::reinterpret_borrow<py::object>(rows);
  std::vector<project::TypedRow> out;
  for (const py::handle row : py::iter(list)) {
    if (py::isinstance<py::str>(row) || py::isinstance<py::bytes>(row) ||
        !py::hasattr(row, "__iter__"))
      throw py::type_error("each row is a sequence of cells, not " +
                           py::str(py::type::of(row).attr("__name__")).cast<std::string>());
    project::TypedRow typed;
    // Each cell goes through CellOf, which comes back here for a cell that holds a table of its
    // own.
    for (const py::handle cell : py::iter(row)) typed.push_back(CellOf(cell));
    out.push_back(std::move(typed));
  }
  return out;
}

// Checks run in a fixed order. None marks a missing cell. str comes before the iterable test so
// text is not split. bool comes before __index__ so True is not taken as 1. __index__ comes before
// __float__ so 3 gives "3", not "3.0".
project::TypedCell CellOf(const py::handle& cell) {
  project::TypedCell typed;
  if (cell.is_none()) {
    typed.missing = true;
  } else if (py::isinstance<py::str>(cell)) {
    typed.text = Utf8(cell);
  } else if (IsBool(cell)) {
    throw py::type_error("a cell takes a number or a text, not a bool");
  } else if (py::hasattr(cell, "__index__")) {
    typed.text = py::str(py::int_(py::reinterpret_borrow<py::object>(cell))).cast<std::string>();
  } else if (py::hasattr(cell, "__float__")) {
    // The shortest text that reads back as the same double.
    typed.text = py::repr(py::float_(py::reinterpret_borrow<py::object>(cell))).cast<std::string>();
  } else if (py::hasattr(cell, "__iter__")) {
    // Any other iterable becomes the rows of a nested table, checked by the same row rules.
    typed.table = true;
    typed.rows = RowsOf(cell, "the rows of a cell's table");
  } else {
    throw py::type_error("a cell takes a number, a text or (for a table of its own) rows, not " +
                         py::str(py::type::of(cell).attr("__name__")).cast<std::string>());
  }
  return typed;
}

}  // namespace

// Top-level entry point; only the wording of the error message differs from a nested table's.
std::vector<project::TypedRow> TypedRowsOf(const py::handle& rows) {
  return RowsOf(rows, "the rows of a table");
}

// First pass matches the readable names. The second pass runs only to explain a miss: if the
// caller used a table's stored file name, the KeyError names the readable one to use.
TGridTable& NamedTable(const ProjectTables& tables, const std::string& name) {
  for (const TableByName& t : kTables)
    if (name == t.name) return (tables.*(t.get))();
  for (const TableByName& t : kTables)
    if ((tables.*(t.get))().Name() == name)
      throw py::key_error("no project table named " + name + " (" + name +
                          " is its name in the data files; here it is " + t.name + ")");
  throw py::key_error("no project table named " + name);
}

// ---------------------------------------------------------------------------
// Project

Project::Project()
    : tables_(TakeTables()), doc_(std::make_unique<project::ProjectDocument>(*tables_)) {}

// Teardown order: first the stage views made from this root, then the document built over the
// tables, then the tables themselves are handed back.
Project::~Project() {
  views_.clear();
  doc_.reset();
  GiveBackTables(std::move(tables_));
}

// A named file is opened under its name, with the file version taken from its path. Unnamed text
// is read as the 2015 version and opened without a name. Only DataFileError is turned into an open
// error; the texts of any dialogs shown are kept.
std::unique_ptr<Project> Project::FromBytes(const std::string& bytes, const std::string& name,
                                            bool named) {
  auto p = std::make_unique<Project>();
  SilentDialogs dialogs;
  const project::DataFileText file{
      named ? name : "the text given",
      named ? project::FileVersionForPath(name) : project::FileVersion::k2015, bytes};
  try {
    if (named)
      p->doc_->Open(file, dialogs);
    else
      p->doc_->OpenUnnamed(file, dialogs);
  } catch (const project::DataFileError& e) {
    RaiseOpenError(e.what());
  }
  p->messages_ = dialogs.messages;
  return p;
}

// Always copies the root, even when called on a stage view, so the result is a fresh root with the
// same current stage and messages. Its stage views are made later by Stages().
std::unique_ptr<Project> Project::Copy() {
  Project& root = Root();
  auto p = std::make_unique<Project>();
  // Every value and cell as held (reals in extended precision), as an undo
  // takes a project back; the stages not shown as their texts.
  p->doc_->CopyFrom(*root.doc_);
  p->current_ = root.current_;
  p->messages_ = root.messages_;
  return p;
}

// Never less than 1, even if the stored count is zero or negative.
int Project::StageCount() const {
  return std::max(1, Doc().Data().StageCount);
}

// Root first, then one view for each stage from 2 to the count. views_[k-2] holds stage k. Views
// are made only when first needed and are never removed. With 3 stages and no views, this makes
// views for 2 and 3. If the count then drops to 2, the view for 3 stays, and its Show() raises.
std::vector<Project*> Project::Stages() {
  Project& root = Root();
  std::vector<Project*> stages = {&root};
  for (int k = 2; k <= StageCount(); ++k) {
    if (static_cast<int>(root.views_.size()) < k - 1) {
      root.views_.push_back(std::unique_ptr<Project>(new Project(root, k)));
    }
    stages.push_back(root.views_[static_cast<std::size_t>(k - 2)].get());
  }
  return stages;
}

// Falls back to 1 when the stored stage lies beyond the count, as can happen after the stage count
// is lowered.
int Project::CurrentStage() const {
  const int current = Root().current_;
  return current <= StageCount() ? current : 1;
}

void Project::SetCurrentStage(int stage) {
  const int count = StageCount();
  if (stage < 1 || stage > count)
    throw py::value_error("current_stage: the project has stages 1 to " + std::to_string(count));
  Root().current_ = stage;
}

// A view always addresses its own stage; the root addresses the current stage.
int Project::Target() const {
  return root_ ? stage_ : CurrentStage();
}

// Called before stage-dependent access. ShowStage runs only for staged projects whose shown stage
// differs from the target.
void Project::Show() {
  if (root_ && stage_ > StageCount())
    throw py::value_error("stage " + std::to_string(stage_) +
                          " is no longer part of the project: it has " +
                          std::to_string(StageCount()) + " stages");
  if (StageCount() > 1 && Doc().Data().CurrentStage != Target()) Doc().ShowStage(Target());
}

// Title, unit system and stage count belong to the whole project and are read without Show().
// Everything else is read from the target stage. Integer fields are rounded with lround, and real
// fields are given in the unit the dialog shows.
py::object Project::Get(const std::string& name) {
  const Scalar* s = FindScalar(name);
  if (!s) throw py::key_error("no project value named " + name);
  const TProgramData& d = Doc().Data();
  switch (s->kind) {
    case Scalar::kText:
      return Text(d.Title);
    case Scalar::kUnitSystem:
      return py::int_(d.UnitSystem());
    case Scalar::kStageCount:
      return py::int_(StageCount());
    default:
      break;
  }
  Show();
  switch (s->kind) {
    case Scalar::kEarthPressure:
      return py::int_(d.EarthPressureOption);
    case Scalar::kUserPressure:
      return py::bool_(d.UserEarthPressure);
    case Scalar::kBool:
      return py::bool_(d.*(s->option->flag));
    case Scalar::kInt:
      return py::int_(std::lround(s->field->get(d)));
    default:
      return py::float_(project::ShownValue(*s->field, d.UnitSystem(), s->field->get(d)));
  }
}

// A read-only scalar raises AttributeError before any stage is shown or changed.
void Project::Set(const std::string& name, const py::object& value) {
  const Scalar* s = FindScalar(name);
  if (!s) throw py::key_error("no project value named " + name);
  if (s->ReadOnly())
    throw py::attribute_error(name +
                              " is read-only: it follows earth_pressure_option (1, specified by "
                              "the user, with its distributed loads), as in the program");
  Show();
  SetValue(*s, value);
}

// Each kind is checked and then handed to its document setter. FieldError from any setter comes
// back as ValueError naming the scalar.
void Project::SetValue(const Scalar& s, const py::object& value) {
  project::ProjectDocument& doc = Doc();
  const TProgramData& d = doc.Data();
  try {
    switch (s.kind) {
      case Scalar::kText: {
        if (!py::isinstance<py::str>(value)) throw py::type_error("title: the title is a str");
        const std::string title = Utf8(value);
        // An untouched title keeps its bytes (a title written on Windows).
        if (title != project::DecodeText(d.Title)) doc.SetTitle(title);
        return;
      }
      case Scalar::kUnitSystem: {
        const long long n = WholeNumber(s, value, "the unit system is an int");
        if (n < 1 || n > 3) RaiseValue(s.name, "1 (English), 2 (SI) or 3 (F, L)");
        doc.SetUnitSystem(static_cast<int>(n));
        return;
      }
      case Scalar::kStageCount: {
        const long long n = WholeNumber(s, value, "the number of stages is an int");
        if (n < 1 || n > project::kMaxStages)
          RaiseValue(s.name,
                     "Entry must be between 1 and " + std::to_string(project::kMaxStages) + ".");
        doc.SetStageCount(static_cast<int>(n));
        // After the count changes, the root's current stage follows the stage the document now
        // shows.
        Root().current_ = d.CurrentStage;
        return;
      }
      case Scalar::kEarthPressure:
        doc.SetEarthPressureOption(
            static_cast<int>(WholeNumber(s, value, "the earth pressure option is an int")));
        return;
      case Scalar::kBool:
        // Options take a real bool, so 1 or 0 raise TypeError.
        if (!IsBool(value)) throw py::type_error(s.name + ": the option is a bool");
        doc.SetOption(s.option->key, value.cast<bool>());
        return;
      default:
        break;
    }
    // A number in the unit the dialog shows, or the text typed into it (an
    // expression is fine), checked as the dialog field checks it.
    const project::ProjectField& field = *s.field;
    const int system = d.UnitSystem();
    double shown = 0;
    // Text is parsed and checked as the dialog field would: caption, integer-only and limits. Both
    // a NumericError and a failed check become ValueError. A non-text number only needs __float__,
    // and bools are refused.
    if (py::isinstance<py::str>(value)) {
      numeric::DataEditRules rules;
      rules.SetCaption(s.caption);
      rules.SetIntegerOnly(s.kind == Scalar::kInt);
      rules.SetMinVal(s.min);
      rules.SetMaxVal(s.max);
      rules.SetText(Utf8(value));
      numeric::ExitCheckResult check;
      try {
        check = rules.ExitCheck();
      } catch (const numeric::NumericError& e) {
        RaiseValue(s.name, e.what());
      }
      if (!check.valid) RaiseValue(s.name, check.message);
      shown = static_cast<double>(rules.GetNumber());
    } else {
      if (IsBool(value) || !py::hasattr(value, "__float__"))
        throw py::type_error(s.name + ": a number or the text typed into its field, not " +
                             py::str(py::type::of(value).attr("__name__")).cast<std::string>());
      shown = py::float_(value).cast<double>();
    }
    // Compared in shown units. The signbit test is needed because -0.0 == 0.0: with 0.0 held,
    // setting -0.0 still reaches SetField, while an equal value of the same sign returns without
    // touching the document.
    const double held = field.get(d);
    // A value set to what it shows is no edit.
    if (project::ShownValue(field, system, held) == shown &&
        std::signbit(shown) == std::signbit(held))
      return;
    // Converts the shown value back to the unit the project holds it in.
    doc.SetField(field.key, project::HeldValue(field, system, shown));
  } catch (const project::FieldError& e) {
    RaiseValue(s.name, e.what());
  }
}

std::vector<std::string> Project::TableNames() {
  std::vector<std::string> names;
  for (const TableByName& t : kTables) names.emplace_back(t.name);
  return names;
}

// The name is looked up before Show(), so a bad name raises KeyError without switching stages. The
// returned table then holds the target stage.
TGridTable& Project::Table(const std::string& name) {
  TGridTable& table = NamedTable(Doc().Tables(), name);
  Show();
  return table;
}

// Each caption line is trimmed of spaces, blank lines are skipped, and the rest are joined by
// single spaces. For example, "  Top ", "" and "Depth" give "Top Depth".
std::vector<std::string> Project::Columns(const std::string& name) {
  const TGridTable& t = Table(name);
  std::vector<std::string> out;
  for (int c = 0; c < t.ColumnCount(); ++c) {
    std::string caption;
    for (int i = 0; i < t.Column(c).CaptionLineCount(); ++i) {
      std::string line = t.Column(c).GetCaptionLine(i);
      const std::size_t first = line.find_first_not_of(' ');
      if (first == std::string::npos) continue;
      line = line.substr(first, line.find_last_not_of(' ') - first + 1);
      caption += (caption.empty() ? "" : " ") + line;
    }
    out.push_back(caption);
  }
  return out;
}

namespace {

// Every cell comes back as text, except cells of table-typed columns, which give nested row lists.
// A missing sub-table gives an empty list.
py::list RowsOfTable(const TGridTable& t) {
  py::list rows;
  for (int r = 0; r < t.RowCount(); ++r) {
    py::list row;
    for (int c = 0; c < t.ColumnCount(); ++c) {
      const tables::TColumn& col = t.Column(c);
      if (col.TypeCode() == tables::TTableColumn::kTypeCode) {
        const TGridTable* sub = col.GetSubTable(r);
        row.append(sub ? py::object(RowsOfTable(*sub)) : py::object(py::list()));
      } else {
        row.append(Text(col.GetText(r)));
      }
    }
    rows.append(row);
  }
  return rows;
}

}  // namespace

py::list Project::Rows(const std::string& name) {
  return RowsOfTable(Table(name));
}

// Python rows are converted before the document is touched, so a TypeError leaves the table as it
// was. A RowsError becomes the module's table_error, and any position that is not positive is
// reported as None.
void Project::SetRows(const std::string& name, const py::object& rows) {
  TGridTable& t = Table(name);
  const std::vector<project::TypedRow> typed = TypedRowsOf(rows);
  try {
    Doc().SetRows(t, typed);
  } catch (const project::RowsError& e) {
    py::object error = Made().table_error(Text(e.what()));
    auto number = [](int n) { return n > 0 ? py::object(py::int_(n)) : py::object(py::none()); };
    error.attr("message") = Text(e.what());
    error.attr("table") = name;
    error.attr("row") = number(e.Row());
    error.attr("column") = number(e.Column());
    error.attr("column_name") =
        e.ColumnName().empty() ? py::object(py::none()) : py::object(Text(e.ColumnName()));
    error.attr("inner_row") = number(e.InnerRow());
    error.attr("inner_column") = number(e.InnerColumn());
    Raise(Made().table_error, error);
  }
}

// These four error types are reported as file errors carrying the path; any other exception passes
// through unchanged.
void Project::Save(const std::string& path) {
  try {
    Doc().SaveDataFile(path);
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

std::string Project::DataBytes() const {
  return Doc().DataText();
}

std::string Project::FileName() const {
  return Doc().Data().DataFileName;
}

// A staged project is checked through its full data text. An unstaged one gets the input checks
// followed by the completeness checks.
std::vector<project::RunCheck> Project::Checks() {
  if (StageCount() > 1) return ChecksOfText(DataBytes());
  const TProgramData& d = Doc().Data();
  std::vector<project::RunCheck> checks = project::InputChecks(d);
  for (project::RunCheck& c : project::CompletenessChecks(d)) checks.push_back(std::move(c));
  return checks;
}

// Output paths are set only when the project has its own file name. They are the file's absolute
// path with the .kv5o and .kv5p extensions.
engine::AnalysisOptions Project::RunOptions(bool texts) const {
  engine::AnalysisOptions o;
  o.keep_texts = texts;
  const std::string name = FileName();
  if (name != project::kDefaultDataFileName) {
    const std::string file = AbsolutePath(name);
    o.data_file = file;
    o.report_file = project::with_extension(file, ".kv5o");
    o.plot_file = project::with_extension(file, ".kv5p");
  }
  return o;
}

void Project::Undo() {
  Doc().Undo();
}
void Project::Redo() {
  Doc().Redo();
}
bool Project::CanUndo() const {
  return Doc().CanUndo();
}
bool Project::CanRedo() const {
  return Doc().CanRedo();
}
std::string Project::UndoText() const {
  return Doc().UndoText();
}
std::string Project::RedoText() const {
  return Doc().RedoText();
}

// Texts of the commands below the history index, in index order. The list is empty if the history
// is not an UndoHistory.
std::vector<std::string> Project::HistoryTexts() const {
  std::vector<std::string> texts;
  if (const auto* h = dynamic_cast<const project::UndoHistory*>(&Doc().GetHistory()))
    for (std::size_t i = 0; i < h->Index(); ++i) texts.push_back(h->Command(i).Text());
  return texts;
}

// Always the root's messages, so every stage view reports the texts recorded when the project was
// opened.
const std::vector<std::string>& Project::Messages() const {
  return Root().messages_;
}

}  // namespace korvex::python
