/*
 * Converts one data file into another with the project library. The arguments give an input path,
 * a target path and an optional layout; the input is read completely in that layout and opened
 * into a project built from the definitions file, and the project is then saved. Usage mistakes
 * give exit status 2, and read or conversion errors give 1 with the message on `err`.
 */
#include "convert_command.h"

#include <exception>
#include <optional>

#include "korvex/files/project_files.h"
#include "korvex/project/user_dialogs.h"
#include "stream_dialogs.h"

namespace korvex::run {
namespace {

using namespace korvex::project;

// Maps the --layout names to file versions; any other name gives an empty result, which
// run_convert reports as an unknown layout.
std::optional<FileVersion> LayoutByName(const std::string& name) {
  if (name == "2015") return FileVersion::k2015;
  if (name == "2013") return FileVersion::k2013;
  if (name == "3.0") return FileVersion::k30;
  if (name == "2.0") return FileVersion::k20;
  return std::nullopt;
}

}  // namespace

int run_convert(const std::vector<std::string>& args, const std::filesystem::path& definitions,
                std::ostream& out, std::ostream& err) {
  std::optional<FileVersion> layout;
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // A --layout given as the last argument has no value, so it is taken as a file name.
    if (args[i] == "--layout" && i + 1 < args.size()) {
      layout = LayoutByName(args[++i]);
      if (!layout) {
        err << "korvex-run: unknown layout " << args[i] << " (2015, 2013, 3.0 or 2.0)\n";
        return 2;
      }
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.size() != 2) {
    // The usage text is printed from its seventh character on, after the word written here.
    err << "usage:" << kConvertUsage + 6;
    return 2;
  }
  const std::string& in = files[0];
  const std::string& target = files[1];
  // Without --layout, the version is taken from the input path.
  const FileVersion version = layout.value_or(FileVersionForPath(in));

  try {
    auto tables = ProjectTables::FromFile(definitions);
    TProgramData project(*tables);
    StreamDialogs dialogs(err);
    // Read completely before anything is written: a file that cannot be
    // read leaves no output and no stage files.
    const DataFileText file = ReadDataFileCompletely(*tables, in, version);
    OpenDataFileText(project, file, dialogs, target);
    SaveProject(project);
  } catch (const DataFileError& e) {
    err << e.what() << "\nkorvex-run: " << in << " not converted\n";
    return 1;
  } catch (const std::exception& e) {
    err << "korvex-run: " << e.what() << '\n';
    return 1;
  }
  out << in << " -> " << target << '\n';
  return 0;
}

}  // namespace korvex::run
