// korvex: the desktop program. Loads the table definitions beside itself,
// shows the main window and opens the data file named on the command line.
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <cstring>
#include <exception>
#include <iostream>

#include "korvex/library/dynlib.h"
#include "korvex/library/program_folder.h"
#include "korvex/project/project_tables.h"
#include "korvex/windows/main_form.h"

namespace {

// --check-installation: whether the table definitions and the engine beside
// the program can be loaded (no window; for packagers and the install test).
int CheckInstallation(const std::filesystem::path& folder) {
  // Both checks run even when the first fails; the status ends 1 when either fails and stays 0
  // only when both pass.
  int status = 0;
  try {
    korvex::project::ProjectTables::FromFile(folder / "project_tables.ktd");
    std::cout << "table definitions: " << (folder / "project_tables.ktd").string() << '\n';
  } catch (const std::exception& e) {
    std::cout << "table definitions: " << e.what() << '\n';
    status = 1;
  }
  const auto engine = folder / korvex::project::engine_library_file_name();
  try {
    korvex::project::TDynamicLibrary library;
    library.SetLibraryName(engine.string());
    library.Load();
    // A library that loads but lacks the _IKORVEX entry counts as a failure, just like one that
    // cannot load.
    if (!library.IsLoaded() || !library.GetEntry("_IKORVEX"))
      throw std::runtime_error("no entry point");
    std::cout << "engine: " << engine.string() << '\n';
  } catch (const std::exception& e) {
    std::cout << "engine: " << engine.string() << ": " << e.what() << '\n';
    status = 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // These two options are handled before QApplication is built, so they need no display; each is
  // recognised only as the sole argument.
  if (argc == 2 && std::strcmp(argv[1], "--check-installation") == 0)
    return CheckInstallation(korvex::project::program_folder(argv[0]));
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << "korvex 2015.5.15\n";
    return 0;
  }
  QApplication app(argc, argv);
  QApplication::setOrganizationName(korvex::ui::kSettingsOrganization);
  QApplication::setApplicationName(korvex::ui::kSettingsApplication);
  QApplication::setApplicationVersion("2015.5.15");
  QGuiApplication::setDesktopFileName("korvex");

  // The definitions come from the program's own folder; when they cannot be read, the error is
  // shown and the program exits with 1 before any window opens.
  const auto folder = korvex::project::program_folder(argv[0]);
  std::unique_ptr<korvex::project::ProjectTables> tables;
  try {
    tables = korvex::ui::LoadProjectTables(folder);
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, korvex::ui::kApplicationTitle,
                          QObject::tr("The table definitions could not be read:\n%1\n\n"
                                      "project_tables.ktd must lie beside the program. "
                                      "Reinstall the program.")
                              .arg(QString::fromStdString(e.what())));
    return 1;
  }
  korvex::ui::TMainForm window(std::move(tables));
  window.SetProgramFolder(folder);
  window.show();
  const QStringList args = QApplication::arguments();
  // Only the first argument after the program name is opened as a data file; any further ones are
  // not used.
  if (args.size() > 1) window.OpenCommandLineFile(args.at(1));
  // exec runs the event loop until the application quits, and its value becomes the exit status.
  return QApplication::exec();
}
