#pragma once
// What the parts of the module `korvex` share: its exception types, texts
// handed to Python (always str: a text that is not UTF-8 is read as
// Windows-1252), the data file a function is given (a path or the text),
// and the table definitions every project and every check is made from.
#include <pybind11/pybind11.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "korvex/checks/input_checks.h"
#include "korvex/engine/analysis.h"
#include "korvex/project/project_tables.h"

namespace korvex::python {

namespace py = pybind11;

// The exception types, the status enum and the check class, made at import.
struct Types {
  py::object input_error;    // korvex.InputError(ValueError)
  py::object table_error;    // korvex.TableError(ValueError)
  py::object file_error;     // korvex.FileError(OSError)
  py::object check_warning;  // korvex.CheckWarning(UserWarning)
  py::object status;         // korvex.Status(str, Enum)
};
Types& Made();
void MakeTypes(py::module_& m);

// A text as str: UTF-8 as it is, any other bytes read as Windows-1252.
py::str Text(const std::string& bytes);
// A str as UTF-8 bytes; characters Python kept for bytes that were not
// UTF-8 (surrogate escapes, as in file names and arguments) as those bytes.
std::string Utf8(const py::handle& text);

py::object InputErrorObject(const std::string& message, py::object record, py::object line);
py::object InputErrorObject(const engine::InputError& e);
[[noreturn]] void Raise(const py::object& type, const py::object& error);
// A data file the project model cannot open: the program's message and the
// line it names.
[[noreturn]] void RaiseOpenError(const std::string& message);
// A file that cannot be written: the program's message, e.filename the path.
[[noreturn]] void RaiseFileError(const std::string& message, const std::string& path);

// A data file given to a function: a path (str without a line break, or
// os.PathLike: its bytes are read, FileNotFoundError and the other OSErrors
// as Python raises them), or its text (str of several lines, or bytes).
struct DataSource {
  std::string text;                 // the file's bytes
  std::optional<std::string> path;  // the file read, as given
};
DataSource SourceOf(const py::object& path_or_text);
// The bytes of a file given by its path (str or os.PathLike), with Python's
// errors for one that cannot be read (FileNotFoundError, IsADirectoryError,
// PermissionError).
std::string FileBytes(const py::object& path);
// A path (str or os.PathLike) as the file system's bytes.
std::string PathBytes(const py::object& path);

// The table definitions (package data beside the extension, or the file
// KORVEX_TABLE_DEFINITIONS names), read at the first project of a process.
// Tables of projects that are gone serve the next ones.
std::unique_ptr<project::ProjectTables> TakeTables();
std::string DefinitionFilePath();
void GiveBackTables(std::unique_ptr<project::ProjectTables> tables);

// The checks before a run of a data file's text (every problem), read into
// tables of the pool.
std::vector<project::RunCheck> ChecksOfText(const std::string& text);

// The checks as korvex.Check objects.
py::list CheckList(const std::vector<project::RunCheck>& checks);
// Raises the first refusal as korvex.InputError; warns of each doubt
// (korvex.CheckWarning), naming the Python frame `stacklevel` up (1: the
// one that called the extension).
void RefuseOrWarn(const std::vector<project::RunCheck>& checks, int stacklevel);

}  // namespace korvex::python
