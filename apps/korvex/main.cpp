// korvex: the desktop program. Loads the table definitions beside itself,
// shows the main window and opens the data file named on the command line.
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <exception>

#include "korvex/project/run_folder.h"
#include "korvex/ui/main_form.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(korvex::ui::kSettingsOrganization);
  QApplication::setApplicationName(korvex::ui::kSettingsApplication);
  QApplication::setApplicationVersion("2015.5.15");
  QApplication::setApplicationDisplayName(korvex::ui::kApplicationTitle);
  QGuiApplication::setDesktopFileName("korvex");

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
  if (args.size() > 1) window.OpenCommandLineFile(args.at(1));
  return QApplication::exec();
}
