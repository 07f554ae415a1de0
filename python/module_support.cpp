/*
 * Holds what the korvex module's bindings share. The exception types and the Status enum are made
 * once at import and kept in a Types object that is never freed. C++ bytes are converted to Python
 * str and back. InputError and FileError are raised with their attributes set, and a data source
 * given as a path or as text is read. A pool of up to 16 ProjectTables is built from the
 * table-definitions text, which is read once per process; TakeTables and GiveBackTables pass sets
 * in and out under the interpreter lock. ChecksOfText runs the checks before a run on pooled
 * tables, and RefuseOrWarn reports them.
 */
#include "module_support.h"

#include <pybind11/stl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "korvex/library/text_encoding.h"
#include "korvex/project/program_data.h"
#include "korvex/tables/table_error.h"

namespace korvex::python {
namespace fs = std::filesystem;

Types& Made() {
  // The objects are empty until MakeTypes fills them at import.
  static Types& types = *new Types;  // never released: no Python calls at exit
  return types;
}

namespace {

// Calls type(name, (base,), dict), the same as a class statement; __module__ makes the class show
// as korvex.Name.
py::object NewErrorType(const char* name, const char* doc, PyObject* base) {
  return py::reinterpret_borrow<py::object>(py::handle(reinterpret_cast<PyObject*>(&PyType_Type)))(
      name, py::make_tuple(py::handle(base)),
      py::dict(py::arg("__module__") = "korvex", py::arg("__doc__") = doc));
}

}  // namespace

void MakeTypes(py::module_& m) {
  Types& t = Made();
  t.input_error = NewErrorType(
      "InputError",
      "Input that cannot be used: the engine's (message, record and line of the data file), a "
      "refusal of the checks before a run (message; record and line None), or a data file the "
      "project model cannot open (message, the line it names; record None). A ValueError; "
      "str(e) is e.message.",
      PyExc_ValueError);
  t.table_error = NewErrorType(
      "TableError",
      "A row or cell set_rows() refuses, as the table window refuses it: message; table (the "
      "name given), row and column (1-based, in that table; None where none applies), "
      "column_name, and for a cell of a row's own table (a layer's parameters, a curve's "
      "points) inner_row and inner_column there (else None). The table is left as it was. A "
      "ValueError.",
      PyExc_ValueError);
  t.file_error = NewErrorType("FileError",
                              "A file that cannot be written (Project.save): the message the "
                              "program shows; filename is the path. An OSError.",
                              PyExc_OSError);
  // The program's message alone, as the other errors print theirs.
  t.file_error.attr("__str__") = py::cpp_function(
      [](const py::handle& self) { return py::str(self.attr("args")[py::int_(0)]); },
      py::is_method(t.file_error));
  t.check_warning = NewErrorType(
      "CheckWarning",
      "A doubt of the checks before a run (a p-y curve that pushes the wall, or does not reach "
      "y = 0 from both sides): the desktop program asks whether to run anyway; analyse() runs "
      "and warns.",
      PyExc_UserWarning);
  py::list members;
  members.append(py::make_tuple("COMPLETED", "completed"));
  members.append(py::make_tuple("INPUT_ERROR", "input-error"));
  members.append(py::make_tuple("SOIL_STOP", "soil-stop"));
  members.append(py::make_tuple("FAILED", "failed"));
  // This is Enum's functional form. Mixing in str makes members strings, and module and qualname
  // let members pickle by name.
  t.status = py::module_::import("enum").attr("Enum")(
      "Status", members, py::arg("module") = "korvex", py::arg("qualname") = "Status",
      py::arg("type") = py::module_::import("builtins").attr("str"));
  t.status.attr("__doc__") =
      "How a run ended: COMPLETED (every problem solved; non-convergence is reported with the "
      "results), INPUT_ERROR (the checks before the run or the engine refused the input), "
      "SOIL_STOP (the soil stage stopped the run) or FAILED. A str: Status.COMPLETED == "
      "'completed'.";
  // The module attributes are the same objects as in Types, so except korvex.InputError catches
  // what Raise throws.
  m.attr("InputError") = t.input_error;
  m.attr("TableError") = t.table_error;
  m.attr("FileError") = t.file_error;
  m.attr("CheckWarning") = t.check_warning;
  m.attr("Status") = t.status;
}

py::str Text(const std::string& bytes) {
  const std::string utf8 = project::DecodeText(bytes);
  // The length is passed, so a NUL inside the text is kept.
  return py::str(utf8.data(), utf8.size());
}

std::string Utf8(const py::handle& text) {
  // Only surrogate escapes become bytes; any other lone surrogate makes Python raise
  // UnicodeEncodeError.
  return text.attr("encode")("utf-8", "surrogateescape").cast<std::string>();
}

py::object InputErrorObject(const std::string& message, py::object record, py::object line) {
  const py::str text = Text(message);
  // The message is the exception's only argument, so str(e) is the message.
  py::object error = Made().input_error(text);
  error.attr("message") = text;
  error.attr("record") = std::move(record);
  error.attr("line") = std::move(line);
  return error;
}

py::object InputErrorObject(const engine::InputError& e) {
  return InputErrorObject(e.message, Text(e.record), py::int_(e.line));
}

void Raise(const py::object& type, const py::object& error) {
  // The instance is set as the pending exception, and error_already_set carries it through
  // pybind11 to Python unchanged.
  PyErr_SetObject(type.ptr(), error.ptr());
  throw py::error_already_set();
}

void RaiseOpenError(const std::string& message) {
  static const std::regex line_number("Line ([0-9]{1,9})");
  const std::string::size_type detail = message.find('\n');
  const std::string after_path =
      detail == std::string::npos ? std::string() : message.substr(detail);
  std::smatch m;
  py::object line = py::none();
  // At most 9 digits, so stoi stays within int.
  if (std::regex_search(after_path, m, line_number)) line = py::int_(std::stoi(m[1].str()));
  Raise(Made().input_error, InputErrorObject(message, py::none(), line));
}

void RaiseFileError(const std::string& message, const std::string& path) {
  py::object error = Made().file_error(Text(message));
  error.attr("filename") = Text(path);
  Raise(Made().file_error, error);
}

DataSource SourceOf(const py::object& source) {
  if (py::isinstance<py::bytes>(source) ||
      py::isinstance(source, py::module_::import("builtins").attr("bytearray")))
    return {py::bytes(source).cast<std::string>(), std::nullopt};
  const bool path_like = py::hasattr(source, "__fspath__");
  // Anything that is neither path-like nor str raises TypeError naming its type.
  if (!path_like && !py::isinstance<py::str>(source))
    throw py::type_error(
        "a data file is given by its path (str or os.PathLike) or its text "
        "(str of several lines, or bytes), not " +
        py::str(py::type::of(source).attr("__name__")).cast<std::string>());
  // A data file has several lines; a path has none.
  if (!path_like && source.attr("__contains__")("\n").cast<bool>())
    return {Utf8(source), std::nullopt};
  return {FileBytes(source), PathBytes(source)};
}

std::string PathBytes(const py::object& path) {
  // The file system's bytes (a name that is not UTF-8 as it is on disk).
  return py::module_::import("os").attr("fsencode")(path).cast<std::string>();
}

std::string FileBytes(const py::object& path) {
  // Python's own errors: FileNotFoundError, IsADirectoryError, ...
  const py::object file = py::module_::import("io").attr("open")(path, "rb");
  py::bytes bytes;
  try {
    bytes = file.attr("read")();
  } catch (...) {
    file.attr("close")();
    throw;
  }
  file.attr("close")();
  return bytes;
}

namespace {

// The table definitions: KORVEX_TABLE_DEFINITIONS when set, else the
// package data beside this extension in the korvex package.
fs::path DefinitionFile() {
  // An empty variable counts as unset.
  if (const char* env = std::getenv("KORVEX_TABLE_DEFINITIONS"); env && *env) return env;
  py::object here = py::module_::import("korvex._korvex").attr("__file__");
  const fs::path beside =
      fs::path(py::str(here).cast<std::string>()).parent_path() / "project_tables.ktd";
  // pybind11 turns std::runtime_error into Python's RuntimeError.
  if (!fs::exists(beside))
    throw std::runtime_error("the table definitions are missing from the korvex package: " +
                             beside.string() + " (reinstall the package)");
  return beside;
}

const std::string& DefinitionText() {
  // Initialised once on first use; if the lambda throws, C++ leaves the static uninitialised and
  // the next call tries again.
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

// Making a set from the definitions costs more than a whole copy of a
// project; the desktop program likewise makes every project in one set of
// tables. Guarded by the interpreter lock.
std::vector<std::unique_ptr<project::ProjectTables>>& Spare() {
  // Like Made(), it is never destroyed, so the sets are not torn down at exit.
  static auto& spare = *new std::vector<std::unique_ptr<project::ProjectTables>>;
  return spare;
}

}  // namespace

std::string DefinitionFilePath() {
  return DefinitionFile().string();
}

std::unique_ptr<project::ProjectTables> TakeTables() {
  auto& spare = Spare();
  // When the pool is empty a new set is built, and a DefinitionError is rethrown naming the
  // definitions file.
  if (spare.empty()) {
    try {
      return std::make_unique<project::ProjectTables>(DefinitionText());
    } catch (const tables::DefinitionError& e) {
      throw std::runtime_error("the table definitions " + DefinitionFile().string() +
                               " cannot be read: " + e.what());
    }
  }
  // The set given back last is reused first.
  auto tables = std::move(spare.back());
  spare.pop_back();
  return tables;
}

void GiveBackTables(std::unique_ptr<project::ProjectTables> tables) {
  // At most 16 are kept; a null pointer or any set beyond the 16th is destroyed here.
  if (tables && Spare().size() < 16) Spare().push_back(std::move(tables));
}

std::vector<project::RunCheck> ChecksOfText(const std::string& text) {
  std::unique_ptr<project::ProjectTables> tables = TakeTables();
  std::vector<project::RunCheck> checks;
  {
    // Scoped so the program data, which is built on the tables, is gone before the tables go back
    // to the pool.
    project::TProgramData scratch(*tables);
    checks = project::RunChecks(scratch, text);
  }
  GiveBackTables(std::move(tables));
  return checks;
}

py::list CheckList(const std::vector<project::RunCheck>& checks) {
  py::list out;
  for (const project::RunCheck& c : checks) out.append(py::cast(c));
  return out;
}

void RefuseOrWarn(const std::vector<project::RunCheck>& checks, int stacklevel) {
  // The first refusal raises before any warning is issued, so doubts are warned of only when
  // nothing is refused.
  if (const project::RunCheck* refusal = project::FirstRefusal(checks))
    Raise(Made().input_error, InputErrorObject(refusal->text, py::none(), py::none()));
  const py::object warn = py::module_::import("warnings").attr("warn");
  for (const project::RunCheck& c : checks)
    if (c.kind == project::RunCheck::Kind::kDoubt)
      warn(Text(c.text), Made().check_warning, py::arg("stacklevel") = stacklevel);
}

}  // namespace korvex::python
