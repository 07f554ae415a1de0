// The export dialog: the check list rebuilt from the graphs' availability,
// Select All / Unselect All, and writing the chosen graphs.
#include "korvex/windows/export_dialog.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "korvex/plots/graph_set.h"
#include "recording_dialogs.h"

using korvex::exporting::ExportGraph;
using korvex::ui::ExportChoice;
using korvex::ui::TDlgExport;
using korvex::ui::test::RecordingDialogs;

namespace {

// The seven graph captions, in the order the dialog lists them; Choices indexes them 0 to 6.
const char* const kCaptions[7] = {"p-y Curves",
                                  "Deflection vs Depth",
                                  "Shear vs Depth",
                                  "Moment vs Depth",
                                  "Net Reaction vs Depth",
                                  "Earth Pressure Distribution",
                                  "Earth Pressure Combined"};

}  // namespace

class ExportDlgTest : public QObject {
  Q_OBJECT

  // Which graphs the dialog took, in order.
  std::vector<std::string> taken_;

  // Builds the seven choices with the given availability; `available` must hold at least seven
  // entries. Each graph callback records its caption in taken_ and returns a one-line graph. The
  // caption is captured by value so each callback keeps its own copy.
  std::vector<ExportChoice> Choices(const std::vector<bool>& available) {
    std::vector<ExportChoice> out;
    for (int i = 0; i < 7; ++i) {
      const std::string caption = kCaptions[i];
      out.push_back(
          {caption, available[static_cast<std::size_t>(i)], [this, caption] {
             taken_.push_back(caption);
             return ExportGraph{
                 caption, "x (in)", "Depth (ft)", true, {{"Load #1", {0, 1, 2}, {0, 5, 10}}}};
           }});
    }
    return out;
  }

  // The check state of each list entry, in list order.
  static std::vector<bool> Checked(const TDlgExport& dlg) {
    std::vector<bool> out;
    for (int i = 0; i < dlg.List()->count(); ++i)
      out.push_back(dlg.List()->item(i)->checkState() == Qt::Checked);
    return out;
  }
  // Whether each list entry can be used, read from its enabled flag.
  static std::vector<bool> Enabled(const TDlgExport& dlg) {
    std::vector<bool> out;
    for (int i = 0; i < dlg.List()->count(); ++i)
      out.push_back((dlg.List()->item(i)->flags() & Qt::ItemIsEnabled) != 0);
    return out;
  }

 private slots:
  void listFollowsAvailabilityOnEveryShow() {
    RecordingDialogs dialogs;
    TDlgExport dlg(dialogs);
    std::vector<bool> available = {false, true, true, true, true, false, true};
    // The source captures `available` by reference. Reassigning it further down therefore changes
    // what the next show builds.
    dlg.SetChoiceSource([&] { return Choices(available); });
    dlg.show();
    QCOMPARE(dlg.windowTitle(), QString("Export to Excel"));
    QCOMPARE(dlg.List()->count(), 7);
    QCOMPARE(dlg.List()->item(6)->text(), QString("Earth Pressure Combined"));
    // At first every available entry is checked and every unavailable one is both unchecked and
    // disabled.
    QCOMPARE(Checked(dlg), available);
    QCOMPARE(Enabled(dlg), available);
    QVERIFY(dlg.GenerateButton()->isEnabled());

    // Unselect All disables Generate; Select All checks only enabled entries.
    QTest::mouseClick(dlg.UnselectAllButton(), Qt::LeftButton);
    QCOMPARE(Checked(dlg), std::vector<bool>(7, false));
    QVERIFY(!dlg.GenerateButton()->isEnabled());
    QTest::mouseClick(dlg.SelectAllButton(), Qt::LeftButton);
    // Select All leaves entries 0 and 5 unchecked, since they are disabled.
    QCOMPARE(Checked(dlg), available);
    QVERIFY(dlg.GenerateButton()->isEnabled());

    // Checking one entry by hand enables Generate again.
    QTest::mouseClick(dlg.UnselectAllButton(), Qt::LeftButton);
    dlg.List()->item(3)->setCheckState(Qt::Checked);
    QVERIFY(dlg.GenerateButton()->isEnabled());

    // Shown again after another run: rebuilt from the new availability.
    dlg.hide();
    // With nothing available after the rebuild, nothing is checked. Generate stays disabled, and
    // Select All has no enabled entry to check.
    available = std::vector<bool>(7, false);
    dlg.show();
    QCOMPARE(Checked(dlg), available);
    QCOMPARE(Enabled(dlg), available);
    QVERIFY(!dlg.GenerateButton()->isEnabled());
    QTest::mouseClick(dlg.SelectAllButton(), Qt::LeftButton);
    QCOMPARE(Checked(dlg), available);
    QVERIFY(!dlg.GenerateButton()->isEnabled());
  }

  void generateWritesTheCheckedGraphsInListOrder() {
    QTemporaryDir dir;
    RecordingDialogs dialogs;
    TDlgExport dlg(dialogs);
    dlg.SetChoiceSource([&] { return Choices({true, true, true, true, true, true, true}); });
    dlg.show();
    // Unchecking entries 0, 2 and 5 leaves 1, 3, 4 and 6. Their graphs must be taken in that list
    // order, as the comparison below expects.
    for (int i : {0, 2, 5}) dlg.List()->item(i)->setCheckState(Qt::Unchecked);
    QString opened;
    // The chosen path has no extension; the workbook is written with ".xlsx" appended, as the
    // check below shows.
    dlg.ask_path = [&](const QString&) { return dir.filePath("run 1"); };
    dlg.open_file = [&](const QString& path) {
      opened = path;
      return true;
    };
    // taken_ is a member of the test object and outlives each slot, so it is cleared before
    // counting Generate's calls.
    taken_.clear();
    QTest::mouseClick(dlg.GenerateButton(), Qt::LeftButton);
    const QString book = dir.filePath("run 1.xlsx");
    QVERIFY(QFileInfo::exists(book));
    QCOMPARE(opened, book);
    QCOMPARE(taken_,
             (std::vector<std::string>{"Deflection vs Depth", "Moment vs Depth",
                                       "Net Reaction vs Depth", "Earth Pressure Combined"}));
    QCOMPARE(dialogs.messages.size(), std::size_t{1});
    QVERIFY(QString::fromStdString(dialogs.messages[0]).startsWith("Export to Excel Completed\n"));
    // The dialog stays open after the completion message.
    QVERIFY(dlg.isVisible());  // the dialog stays for another export
  }

  // The save question starts beside the data file, named after it; the
  // place of the last export wins afterwards.
  void proposesTheWorkbookBesideTheDataFile() {
    // Each data file maps to a workbook path. A file whose folder exists gets a workbook beside it
    // with only its last suffix replaced, so "stage.two.kv5d" gives "stage.two.xlsx". A bare name
    // or a missing folder falls back to the home folder, and an empty path gives "plots.xlsx"
    // there.
    QTemporaryDir dir;
    const QString home = QDir::home().absolutePath();
    const struct {
      QString data_file;
      QString expected;
    } cases[] = {
        {dir.filePath("tied-back wall.kv5d"), dir.filePath("tied-back wall.xlsx")},
        {dir.filePath("stage.two.kv5d"), dir.filePath("stage.two.xlsx")},
        {QStringLiteral("NewWall.kv5d"), home + "/NewWall.xlsx"},  // not saved yet
        {dir.filePath("gone/wall.kv5d"), home + "/wall.xlsx"},     // its folder is gone
        {QString(), home + "/plots.xlsx"},
    };
    // Both sides are cleaned so differences in separators do not fail the comparison.
    for (const auto& c : cases)
      QCOMPARE(QDir::cleanPath(korvex::ui::ExportWorkbookPath(c.data_file)),
               QDir::cleanPath(c.expected));

    RecordingDialogs dialogs;
    TDlgExport dlg(dialogs);
    dlg.SetChoiceSource([&] { return Choices(std::vector<bool>(7, true)); });
    dlg.data_file_path = [&] { return dir.filePath("tied-back wall.kv5d"); };
    dlg.show();
    QStringList asked;
    dlg.ask_path = [&](const QString& suggested) {
      asked << suggested;
      return dir.filePath("elsewhere.xlsx");
    };
    dlg.open_file = [](const QString&) { return true; };
    // The first Generate proposes the workbook beside the data file. The second proposes the path
    // chosen the first time.
    QVERIFY(dlg.Generate());
    QVERIFY(dlg.Generate());
    QCOMPARE(asked,
             (QStringList{dir.filePath("tied-back wall.xlsx"), dir.filePath("elsewhere.xlsx")}));
  }

  // The dialog is wide enough for its whole caption in the title bar, with
  // the application's name a desktop appends, in the bar's bold font.
  void titleIsNotCut() {
    RecordingDialogs dialogs;
    TDlgExport dlg(dialogs);
    dlg.SetChoiceSource([&] { return Choices(std::vector<bool>(7, true)); });
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QFont bold = dlg.font();
    bold.setBold(true);
    const QString shown =
        dlg.windowTitle() + QStringLiteral(" \u2014 ") + QGuiApplication::applicationDisplayName();
    // Room for the caption and the title bar's icon and three buttons.
    const int needed = QFontMetrics(bold).horizontalAdvance(shown) + 140;
    QVERIFY2(dlg.width() >= needed,
             qPrintable(QStringLiteral("%1 < %2").arg(dlg.width()).arg(needed)));
    // Shrinking the dialog to 50 pixels must leave it at least as wide as the title needs.
    dlg.resize(50, dlg.height());
    QVERIFY(dlg.width() >= needed);
  }

  // An empty path from the save question counts as cancelling. No graph is taken, nothing is
  // opened, no message is shown, and Generate reports false.
  void cancelledSaveWritesNothing() {
    RecordingDialogs dialogs;
    TDlgExport dlg(dialogs);
    dlg.SetChoiceSource([&] { return Choices(std::vector<bool>(7, true)); });
    dlg.show();
    bool opened = false;
    dlg.ask_path = [](const QString&) { return QString(); };
    dlg.open_file = [&](const QString&) { return opened = true; };
    taken_.clear();
    QVERIFY(!dlg.Generate());
    QVERIFY(taken_.empty());
    QVERIFY(!opened);
    QVERIFY(dialogs.messages.empty());
  }

  void unwritablePlaceGivesAMessageAndOpensNothing() {
    QTemporaryDir dir;
    RecordingDialogs dialogs;
    TDlgExport dlg(dialogs);
    dlg.SetChoiceSource([&] { return Choices(std::vector<bool>(7, true)); });
    dlg.show();
    // The folder inside the temporary directory does not exist, so writing there fails.
    const QString place = dir.filePath("missing folder/plots.xlsx");
    bool opened = false;
    dlg.ask_path = [&](const QString&) { return place; };
    dlg.open_file = [&](const QString&) { return opened = true; };
    QVERIFY(!dlg.Generate());
    QVERIFY(!opened);
    QCOMPARE(dialogs.messages.size(), std::size_t{1});
    QVERIFY(QString::fromStdString(dialogs.messages[0]).contains(place));
    QVERIFY(!QString::fromStdString(dialogs.messages[0]).contains("Completed"));
  }

  void mainWindowGraphsInExportOrder() {
    korvex::graphs::GraphSet set;
    korvex::graphs::PlotProject project;
    QTemporaryDir dir;
    const QString source = qEnvironmentVariable("KORVEX_SOURCE_DIR");
    const QString plot = dir.filePath("long-term.kv5p");
    // KORVEX_SOURCE_DIR must point at the source tree; the golden plot file is copied so it can be
    // removed later in this test.
    QVERIFY(QFile::copy(source + "/tests/golden/long-term-pair/long-term.kv5p", plot));
    project.next_case_code = 9;
    QVERIFY(set.ReadPlotFile(plot.toStdString(), project, nullptr));

    RecordingDialogs dialogs;
    TDlgExport dlg(dialogs);
    dlg.SetGraphs(set);
    dlg.show();
    QStringList captions;
    for (int i = 0; i < dlg.List()->count(); ++i) captions << dlg.List()->item(i)->text();
    QCOMPARE(captions, (QStringList{"p-y Curves", "Deflection vs Depth", "Shear vs Depth",
                                    "Moment vs Depth", "Net Reaction vs Depth",
                                    "Earth Pressure Distribution", "Earth Pressure Combined"}));
    // The plot file yields all seven graphs, each one checked.
    QCOMPARE(Checked(dlg), std::vector<bool>(7, true));

    // The data is the graph's: the shear graph's second line, in kips.
    const auto choices = korvex::ui::ExportChoicesOf(set);
    // Index 2 is the shear graph in export order.
    const ExportGraph shear = choices[2].graph();
    QCOMPARE(shear.lines.size(), std::size_t{2});
    QCOMPARE(shear.lines[1].name, std::string("Long-Term"));
    QCOMPARE(shear.x_caption, std::string("Shear (kips)"));
    QVERIFY(shear.depth_graph);
    // The exported line has the same point count, and the same x at point 3, as the second main
    // line of the set's shear plot.
    QCOMPARE(shear.lines[1].x.size(),
             set.pltShear().Lines(korvex::graphs::LineGroup::kMain)[1].Points.size());
    QCOMPARE(shear.lines[1].x[3],
             set.pltShear().Line(korvex::graphs::LineGroup::kMain, 1).Points[3].X);

    // The plot file gone: nothing is offered any more.
    QVERIFY(QFile::remove(plot));
    dlg.hide();
    dlg.show();
    QCOMPARE(Enabled(dlg), std::vector<bool>(7, false));
    QVERIFY(!dlg.GenerateButton()->isEnabled());
  }

  // Checks nothing; it only saves an image of the dialog, with entry 5 disabled, under /tmp.
  void screenshot() {
    RecordingDialogs dialogs;
    TDlgExport dlg(dialogs);
    dlg.SetChoiceSource([&] { return Choices({true, true, true, true, true, false, true}); });
    dlg.show();
    QDir().mkpath("/tmp/shots-export");
    dlg.grab().save("/tmp/shots-export/export_dlg.png");
  }
};

QTEST_MAIN(ExportDlgTest)
#include "export_dialog_test.moc"
