#pragma once
// TDlgExport: "Export to Excel". Offers the exportable result graphs in a
// check list, writes the chosen ones into an .xlsx workbook (Legend, a data
// sheet and a chart sheet per graph; korvex/export/workbook_writer.h) at a
// place the user picks, and opens it with the desktop's default handler.
//
// The owner gives the seven entries in their fixed order (p-y curves,
// deflection, shear, moment, net reaction, earth pressure distribution,
// earth pressure combined), each available exactly when its Graphics menu
// command is. The list is rebuilt from them every time the dialog is shown.
#include <QDialog>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "korvex/export/workbook_writer.h"

namespace korvex::graphs {
class GraphSet;
}

class QListWidget;
class QPushButton;

namespace korvex::project {
class UserDialogs;
}

namespace korvex::ui {

struct ExportChoice {
  std::string caption;     // the graph's Caption
  bool available = false;  // its menu command is enabled
  // The graph's data, taken when the workbook is written.
  std::function<exporting::ExportGraph()> graph;
};

inline constexpr const char* kExportCompleted = "Export to Excel Completed";

// The seven entries of the main window's graphs: captions and availability
// as they are now; the data is taken from the set when the workbook is
// written (the set must outlive the entries).
std::vector<ExportChoice> ExportChoicesOf(const graphs::GraphSet& set);

// The workbook proposed for a data file: beside it with its name
// ("/w/wall.kv5d" -> "/w/wall.xlsx"); in the home folder when the file has no
// folder yet; "plots.xlsx" there without a data file.
QString ExportWorkbookPath(const QString& data_file);

// The width the dialog keeps at least so that its title bar shows the whole
// caption (with the application's name a desktop may append), the icon and
// the buttons.
int ExportDialogMinimumWidth(const QWidget& dialog);

class TDlgExport : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgExport(project::UserDialogs& dialogs, QWidget* parent = nullptr);

  // Where the entries come from; called each time the dialog is shown.
  void SetChoiceSource(std::function<std::vector<ExportChoice>()> source);
  // The main window's graphs as the source (the set outlives the dialog).
  void SetGraphs(const graphs::GraphSet& set);
  // Rebuilds the list: every entry listed, enabled and checked exactly when
  // available.
  void Rebuild();

  // Seams for tests: the save-file question (empty: cancelled) and opening
  // the finished workbook (false when no program handles it).
  std::function<QString(const QString& suggested)> ask_path;
  std::function<bool(const QString& path)> open_file;
  // The project's data file (empty or relative while it is not saved): the
  // workbook is proposed beside it, with its name.
  std::function<QString()> data_file_path;
  // Where the save question starts.
  QString SuggestedPath() const;

  QListWidget* List() const { return list_; }
  QPushButton* GenerateButton() const { return generate_; }
  QPushButton* SelectAllButton() const { return select_all_; }
  QPushButton* UnselectAllButton() const { return unselect_all_; }
  QPushButton* CloseButton() const { return close_; }

  // "Generate Excel File": asks where to save, writes the checked graphs in
  // list order and opens the workbook. True when a workbook was written.
  bool Generate();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void SetAllChecked(bool checked);
  void UpdateGenerate();

  project::UserDialogs& dialogs_;
  std::function<std::vector<ExportChoice>()> source_;
  std::vector<ExportChoice> choices_;
  QString last_path_;
  QListWidget* list_ = nullptr;
  QPushButton* select_all_ = nullptr;
  QPushButton* unselect_all_ = nullptr;
  QPushButton* generate_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace korvex::ui
