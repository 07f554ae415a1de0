/*
 * Exports chosen graphs to an Excel workbook. The graphs are listed as checkable items, and the
 * dialog asks where to save, writes the file and tries to open it. The choices come from a source
 * function set by SetGraphs or SetChoiceSource and are rebuilt each time the dialog is shown. The
 * list rows follow choices_ in order, and Generate relies on that to pair row i with choices_[i].
 * ask_path, open_file and data_file_path are replaceable function members, used only when set. The
 * Generate button is enabled only while at least one item is checked.
 */
#include "korvex/windows/export_dialog.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "korvex/export/graph_export.h"
#include "korvex/plots/graph_set.h"
#include "korvex/project/user_dialogs.h"

namespace korvex::ui {
namespace {

// The busy cursor while the workbook is written, restored on every path.
class BusyCursor {
 public:
  // The cursor is restored by the destructor, so an exception thrown while writing still gives the
  // normal cursor back. Copying is deleted so that only one restore matches each override.
  BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

TDlgExport::TDlgExport(project::UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs) {
  setObjectName("DlgExport");
  setWindowTitle("Export to Excel");

  auto* plots_label = new QLabel("Available &Plots", this);
  list_ = new QListWidget(this);
  list_->setObjectName("PlotList");
  plots_label->setBuddy(list_);
  select_all_ = new QPushButton("&Select All", this);
  unselect_all_ = new QPushButton("&Unselect All", this);
  generate_ = new QPushButton("&Generate Excel File", this);
  close_ = new QPushButton("&Close Window", this);
  generate_->setDefault(true);

  auto* notes = new QLabel(
      "You choose where the workbook is saved; it then opens in the spreadsheet program "
      "of the desktop (if there is one).\n"
      "Please wait until all the data has been exported.",
      this);
  notes->setWordWrap(true);

  auto* pick = new QHBoxLayout;
  pick->addWidget(select_all_);
  pick->addWidget(unselect_all_);
  pick->addStretch();
  auto* actions = new QHBoxLayout;
  actions->addWidget(generate_);
  actions->addStretch();
  actions->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(plots_label);
  layout->addWidget(list_, 1);
  layout->addLayout(pick);
  layout->addWidget(notes);
  layout->addLayout(actions);

  connect(select_all_, &QPushButton::clicked, this, [this] { SetAllChecked(true); });
  connect(unselect_all_, &QPushButton::clicked, this, [this] { SetAllChecked(false); });
  connect(generate_, &QPushButton::clicked, this, [this] { Generate(); });
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);
  connect(list_, &QListWidget::itemChanged, this, [this] { UpdateGenerate(); });

  // The default path prompt is the system save dialog and the default opener is the desktop's
  // handler for the file; both can be replaced.
  ask_path = [this](const QString& suggested) {
    return QFileDialog::getSaveFileName(this, "Export to Excel", suggested,
                                        "Excel Workbooks (*.xlsx);;All Files (*)");
  };
  open_file = [](const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  };
  UpdateGenerate();
  // The dialog is kept at least wide enough for its title bar.
  setMinimumWidth(std::max(minimumSizeHint().width(), ExportDialogMinimumWidth(*this)));
}

// Gives one choice per kind in kExportOrder, in that order. Each graph function captures `set` by
// reference, so the set must outlive the choices.
std::vector<ExportChoice> ExportChoicesOf(const graphs::GraphSet& set) {
  std::vector<ExportChoice> out;
  for (const graphs::GraphKind kind : exporting::kExportOrder) {
    out.push_back({set.Graph(kind).Caption, set.Available(kind),
                   [&set, kind] { return exporting::ExportGraphOf(set.Graph(kind)); }});
  }
  return out;
}

int ExportDialogMinimumWidth(const QWidget& dialog) {
  // The title bar shows the caption (followed by the application's name on
  // some desktops) in a bold font, with the icon and three buttons beside it.
  QString caption = dialog.windowTitle();
  const QString app = QGuiApplication::applicationDisplayName();
  if (!app.isEmpty()) caption += QStringLiteral(" \u2014 ") + app;
  QFont bold = dialog.font();
  bold.setBold(true);
  // Adds a fifth to the caption's width for spacing, and 150 pixels for the icon and buttons. For
  // example, a 300-pixel caption gives 300 * 6 / 5 + 150 = 510, in integer arithmetic.
  return QFontMetrics(bold).horizontalAdvance(caption) * 6 / 5 + 150;
}

QString ExportWorkbookPath(const QString& data_file) {
  // A project not yet saved has no folder of its own: its name goes to the
  // home folder.
  const QFileInfo info(data_file);
  // With no data file, the suggestion is plots.xlsx in the home folder. Otherwise the data file's
  // name is used with its last suffix replaced, so /data/site.dat becomes /data/site.xlsx and
  // a.b.dat becomes a.b.xlsx. A relative path, or a folder that does not exist, sends the name to
  // the home folder instead.
  if (data_file.isEmpty()) return QDir::home().filePath(QStringLiteral("plots.xlsx"));
  const QString name = info.completeBaseName() + QStringLiteral(".xlsx");
  if (info.isRelative() || !info.dir().exists()) return QDir::home().filePath(name);
  return info.dir().filePath(name);
}

QString TDlgExport::SuggestedPath() const {
  return ExportWorkbookPath(data_file_path ? data_file_path() : QString());
}

void TDlgExport::SetGraphs(const graphs::GraphSet& set) {
  // The set is captured by reference and read again on every Rebuild, so it must outlive the
  // dialog's use of it.
  SetChoiceSource([&set] { return ExportChoicesOf(set); });
}

void TDlgExport::SetChoiceSource(std::function<std::vector<ExportChoice>()> source) {
  source_ = std::move(source);
}

void TDlgExport::Rebuild() {
  choices_ = source_ ? source_() : std::vector<ExportChoice>{};
  // Blocking itemChanged while the list is filled avoids one UpdateGenerate per item; a single
  // call follows at the end.
  const QSignalBlocker block(list_);
  list_->clear();
  for (const ExportChoice& c : choices_) {
    auto* item = new QListWidgetItem(QString::fromStdString(c.caption), list_);
    Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
    // Unavailable graphs are still listed, but disabled and unchecked, so they can never be
    // chosen.
    if (c.available) flags |= Qt::ItemIsEnabled;
    item->setFlags(flags);
    item->setCheckState(c.available ? Qt::Checked : Qt::Unchecked);
  }
  UpdateGenerate();
}

void TDlgExport::showEvent(QShowEvent* event) {
  Rebuild();
  QDialog::showEvent(event);
}

// Only enabled items change, so unavailable graphs stay unchecked. The blocker's scope ends before
// UpdateGenerate, so the button state is computed once.
void TDlgExport::SetAllChecked(bool checked) {
  {
    const QSignalBlocker block(list_);
    for (int i = 0; i < list_->count(); ++i) {
      QListWidgetItem* item = list_->item(i);
      if (item->flags() & Qt::ItemIsEnabled)
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
  }
  UpdateGenerate();
}

void TDlgExport::UpdateGenerate() {
  bool any = false;
  for (int i = 0; i < list_->count(); ++i) any = any || list_->item(i)->checkState() == Qt::Checked;
  generate_->setEnabled(any);
}

bool TDlgExport::Generate() {
  std::vector<const ExportChoice*> chosen;
  // Stops at the shorter of the list and choices_, so a list and choices that differ in length
  // cannot index past choices_.
  for (int i = 0; i < list_->count() && i < static_cast<int>(choices_.size()); ++i)
    if (list_->item(i)->checkState() == Qt::Checked)
      chosen.push_back(&choices_[static_cast<std::size_t>(i)]);
  if (chosen.empty()) return false;

  // After a successful export, the last path is offered again instead of the one derived from the
  // data file.
  const QString suggested = last_path_.isEmpty() ? SuggestedPath() : last_path_;
  QString path = ask_path ? ask_path(suggested) : QString();
  // An empty path means the save prompt was cancelled, or that no prompt is set.
  if (path.isEmpty()) return false;
  if (QFileInfo(path).suffix().isEmpty()) path += ".xlsx";

  try {
    BusyCursor busy;
    std::vector<exporting::ExportGraph> graphs;
    for (const ExportChoice* c : chosen)
      graphs.push_back(c->graph ? c->graph()
                                : exporting::ExportGraph{c->caption, {}, {}, false, {}});
    exporting::WriteWorkbook(path.toStdString(), graphs);
  } catch (const exporting::ExportError& e) {
    dialogs_.Warning(e.what());
    return false;
  }
  // The path is remembered only after the workbook was written.
  last_path_ = path;
  // `opened` is false when no opener is set or the desktop could not open the file; the message
  // then tells the user to open it by hand.
  const bool opened = open_file && open_file(path);
  std::string text = std::string(kExportCompleted) + "\nThe workbook is saved as " +
                     QDir::toNativeSeparators(path).toStdString() + ".";
  if (!opened) text += "\nNo program is set up to open it; open it from your spreadsheet program.";
  dialogs_.Information(text);
  return true;
}

}  // namespace korvex::ui
