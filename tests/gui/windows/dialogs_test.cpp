// The input dialogs over a test host: loading a project, typing into their
// fields, committing, refusing, the option check boxes, the staged dialog,
// the text-editor setting; and pictures of every dialog.
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "dialog_test_host.h"
#include "korvex/files/project_files.h"
#include "korvex/project/project_fields.h"
#include "korvex/windows/about_box.h"
#include "korvex/windows/concentrated_loads_dialog.h"
#include "korvex/windows/data_edit.h"
#include "korvex/windows/options_dialog.h"
#include "korvex/windows/springs_dialog.h"
#include "korvex/windows/staged_construction_dialog.h"
#include "korvex/windows/surcharge_dialog.h"
#include "korvex/windows/tieback_dialog.h"
#include "korvex/windows/title_dialog.h"
#include "korvex/windows/wall_configuration_dialog.h"
#include "korvex/windows/wall_properties_dialog.h"
#include "typing.h"

namespace fs = std::filesystem;
using namespace korvex::ui;
using korvex::project::TProgramData;
using korvex::tables::TGridTable;
using korvex::ui::test::DialogTestHost;
using korvex::ui::test::Field;
using korvex::ui::test::ShowActive;
using korvex::ui::test::TypeInto;
using korvex::ui::test::TypeOnly;

// Runs the data-edit tests in the same process and returns their failure count, which main adds to
// this suite's own count.
int RunDataEditTests(int argc, char** argv);

namespace {

// Folder for the pictures of the dialogs. Shoot creates it when it is missing, and each picture is
// named after its dialog.
const QString kShots = QStringLiteral("/tmp/shots-ui-dialogs");

// Looks for the table by address, so only the very table object the host recorded counts, not an
// equal copy.
bool Contains(const std::vector<TGridTable*>& list, const TGridTable& table) {
  return std::find(list.begin(), list.end(), &table) != list.end();
}

// QVERIFY inside this void helper returns from the helper only: a picture that could not be saved
// marks the running test failed, but the caller goes on.
void Shoot(QWidget& w, const QString& name) {
  QDir().mkpath(kShots);
  QVERIFY(w.grab().save(kShots + "/" + name + ".png"));
}

// Every label whose text does not fit its width is cut off.
void CheckNothingCutOff(QWidget& w) {
  // adjustSize first gives the widget its size hint, so the checks below measure the layout the
  // dialog opens with rather than some earlier size.
  w.adjustSize();
  for (QLabel* label : w.findChildren<QLabel*>()) {
    // Hidden labels are not drawn, and word-wrapped labels break their text onto more lines
    // instead of cutting it, so neither kind is measured.
    if (!label->isVisible() || label->wordWrap()) continue;
    // The ampersand marks a mnemonic and is not drawn, so it is taken out before measuring:
    // "S&lope of the backfill" is measured as "Slope of the backfill".
    const QString text = label->text().remove(QLatin1Char('&'));
    // Flags 0 measure the text as one line in the label's own font, which is how a label that does
    // not wrap draws it.
    const QSize needed = label->fontMetrics().size(0, text);
    // A label short in either width or height fails. QFAIL returns from the helper at the first
    // such label, so one call reports at most one label.
    if (label->contentsRect().width() < needed.width() ||
        label->contentsRect().height() < needed.height()) {
      QFAIL(qPrintable(QStringLiteral("label cut off: ") + label->text()));
    }
  }
  // Second pass: every visible child must be at least its minimum size hint. Objects named qt_ are
  // the toolkit's own inner widgets and are skipped.
  for (QWidget* child : w.findChildren<QWidget*>()) {
    if (!child->isVisible() || child->objectName().startsWith(QLatin1String("qt_"))) continue;
    const QSize hint = child->minimumSizeHint();
    if (child->width() < hint.width() || child->height() < hint.height()) {
      QFAIL(qPrintable(QStringLiteral("widget smaller than its minimum: ") +
                       child->metaObject()->className() + " " + child->objectName()));
    }
  }
}

}  // namespace

// QTest::qExec runs each private slot as one test. A slot ending in _data supplies the rows for
// the slot of the same name without the suffix. Each test builds its own DialogTestHost, so no
// project, history or recorded message is shared between tests.
class DialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void NewProjectDefaults();
  void FreeHeightInFeetStoredInInches();
  void UniformLoadInPsfStoredInPsi();
  void SiUnitsAreNotScaled();
  void FieldsStoreWhatTheFileKeeps();
  void UntouchedFieldsKeepTheirValues();
  void RefusedEntryStoresNothingAndKeepsTheDialog();
  void FieldLeftInvalidWithoutFocusIsRefusedToo();
  void LimitsAreThoseOfAWall_data();
  void LimitsAreThoseOfAWall();
  void TypingMarksTheProjectModified();
  void TitleStoredOnlyWhenChanged();
  void TitleWrittenOnWindowsShownAndKept();
  void OptionDialogsOpenAndCloseTheirTables_data();
  void OptionDialogsOpenAndCloseTheirTables();
  void ButtonsOpenTheirTables();
  void StagedDialogArrowsAndCheckBox();
  void StagedDialogOkChangesTheCountAndCancelDoesNot();
  void TextEditorPath();
  void DecimalCommaInADialog();
  void AboutBox();
  void TabOrderTopToBottom();
  void Pictures();
};

// Every dialog here sits over one fresh host, so what it shows is a new project in English units:
// in, ft and lbs/ft^2 in the labels.
void DialogsTest::NewProjectDefaults() {
  DialogTestHost host;
  TDlgWallProperties prop(host);
  ShowActive(prop);
  // A new project has no increments yet: the field shows the 0 the project
  // holds and saves (not its lower limit), and closing the untouched dialog
  // stores nothing and asks nothing.
  QCOMPARE(Field(prop, "NodeCount")->text(), QStringLiteral("0"));
  // CommitInput returns true when every field is accepted. Nothing was typed, so NodeCount stays 0
  // and no message box is recorded.
  QVERIFY(prop.CommitInput());
  QCOMPARE(host.Project().NodeCount, 0);
  QVERIFY(host.dialogs.messages.empty());
  QCOMPARE(Field(prop, "IncrementLength")->text(), QStringLiteral("0"));
  QCOMPARE(Field(prop, "FreeHeight")->text(), QStringLiteral("0"));
  QCOMPARE(Field(prop, "MaxDeflection")->text(), QStringLiteral("100"));
  QCOMPARE(Field(prop, "ClosureTolerance")->GetNumber(), 1.0E-5L);
  QCOMPARE(Field(prop, "IncrementLength")->EditLabel()->text(),
           QStringLiteral("Increment Length (in)"));
  QCOMPARE(Field(prop, "FreeHeight")->EditLabel()->text(),
           QStringLiteral("Free Height of Wall (ft)"));
  QCOMPARE(prop.windowTitle(), QStringLiteral("Wall Properties"));

  TDlgWallConfiguration csd(host);
  ShowActive(csd);
  QCOMPARE(Field(csd, "ActivePressureFactor")->text(), QStringLiteral("1"));
  QCOMPARE(Field(csd, "BackfillSlope")->text(), QStringLiteral("0"));
  QCOMPARE(Field(csd, "SurchargeAtTop")->text(), QStringLiteral("0"));
  QCOMPARE(Field(csd, "SurchargeAtTop")->EditLabel()->text(),
           QStringLiteral("&Uniform Distributed Load at the top of backfill side  (lbs/ft^2)"));
  QCOMPARE(Field(csd, "BackfillSlope")->EditLabel()->text(),
           QStringLiteral("S&lope of the backfill, Beta (deg.)"));
  QCOMPARE(Field(csd, "ActiveWidth")->EditLabel()->text(),
           QStringLiteral("Width for &Active Earth Press. Calculation, Wa (in)"));
  QCOMPARE(csd.windowTitle(), QStringLiteral("Wall Configuration"));

  TDlgTitle title(host);
  ShowActive(title);
  QCOMPARE(title.findChild<QLineEdit*>("Title")->text(), QStringLiteral("New Wall"));

  TDlgConcentratedLoads loads(host);
  ShowActive(loads);
  QVERIFY(!loads.OptionBox()->isChecked());
  QVERIFY(!loads.EditButton()->isEnabled());

  // Unstaged, the stage field reads 1 and stays disabled until the check box is checked.
  TDlgStagedConstruction staged(host);
  staged.show();
  QVERIFY(!staged.StagedBox()->isChecked());
  QCOMPARE(staged.StageField()->value(), 1);
  QVERIFY(!staged.StageField()->isEnabled());

  // Committing a dialog that nobody touched does not mark the project.
  QVERIFY(csd.CommitInput());
  QVERIFY(title.CommitInput());
  QVERIFY(!host.Document().CanUndo());
  QVERIFY(!host.Document().IsModified());
  QVERIFY(host.dialogs.messages.empty());
}

void DialogsTest::FreeHeightInFeetStoredInInches() {
  DialogTestHost host;
  TDlgWallConfiguration csd(host);
  ShowActive(csd);
  // Heights and depths are typed in feet and stored in inches: 20 ft gives 240, 7.5 ft gives 90
  // and 25 ft gives 300. The active width is typed and stored in inches alike.
  TypeInto(Field(csd, "FreeHeight"), QStringLiteral("20"));
  TypeInto(Field(csd, "WaterDepthBackfill"), QStringLiteral("7.5"));
  TypeInto(Field(csd, "WaterDepthExcavation"), QStringLiteral("25"));
  TypeInto(Field(csd, "ActiveWidth"), QStringLiteral("48"));
  QVERIFY(csd.CommitInput());
  QVERIFY(host.dialogs.messages.empty());
  const TProgramData& p = host.Project();
  QCOMPARE(p.FreeHeight, 240.0);
  QCOMPARE(p.WaterDepthBackfill, 90.0);
  QCOMPARE(p.WaterDepthExcavation, 300.0);
  QCOMPARE(p.ActiveWidth, 48.0);  // inches, shown as inches

  TDlgWallProperties prop(host);
  ShowActive(prop);
  QCOMPARE(Field(prop, "FreeHeight")->text(), QStringLiteral("20"));
  // Both dialogs store the free height.
  TypeInto(Field(prop, "FreeHeight"), QStringLiteral("12.5"));
  QVERIFY(prop.CommitInput());
  QCOMPARE(host.Project().FreeHeight, 150.0);
  csd.LoadFromProject();
  QCOMPARE(Field(csd, "FreeHeight")->text(), QStringLiteral("12.5"));
}

void DialogsTest::UniformLoadInPsfStoredInPsi() {
  DialogTestHost host;
  TDlgWallConfiguration csd(host);
  ShowActive(csd);
  // The surcharge is typed per square foot and stored per square inch: 100 / 144 = 0.694444...
  TypeInto(Field(csd, "SurchargeAtTop"), QStringLiteral("100"));
  QVERIFY(csd.CommitInput());
  // First a tolerance check on the rounded figure, then exact equality with 100.0 / 144.0, so both
  // the scale and the bits are tested.
  QVERIFY(std::abs(host.Project().SurchargeAtTop - 0.694444) < 1e-6);
  QCOMPARE(host.Project().SurchargeAtTop, 100.0 / 144.0);
  csd.LoadFromProject();
  // Reloading divides back, and the field shows exactly 100, not 99.99999... as a rounded store
  // would.
  QCOMPARE(Field(csd, "SurchargeAtTop")->text(), QStringLiteral("100"));
}

void DialogsTest::SiUnitsAreNotScaled() {
  DialogTestHost host;
  // Unit system 2 is SI: the labels read m and kN/m^2, and typed values are stored as typed (6.5
  // and 10) with no scaling.
  host.Document().SetUnitSystem(2);
  TDlgWallConfiguration csd(host);
  ShowActive(csd);
  QCOMPARE(Field(csd, "FreeHeight")->EditLabel()->text(),
           QStringLiteral("Free Heigh&t of Wall, H (m)"));
  QCOMPARE(Field(csd, "SurchargeAtTop")->EditLabel()->text(),
           QStringLiteral("&Uniform Distributed Load at the top of backfill side  (kN/m^2)"));
  TypeInto(Field(csd, "FreeHeight"), QStringLiteral("6.5"));
  TypeInto(Field(csd, "SurchargeAtTop"), QStringLiteral("10"));
  QVERIFY(csd.CommitInput());
  QCOMPARE(host.Project().FreeHeight, 6.5);
  QCOMPARE(host.Project().SurchargeAtTop, 10.0);

  // Back to English: the project converts, the refreshed dialog shows feet.
  host.Document().SetUnitSystem(1);
  // With system 1 the stored metres become inches: 6.5 / 0.0254 = 255.9055... in, shown as
  // 255.9055 / 12 = 21.3255 ft. The check allows 1e-6 because this conversion is not exact.
  csd.LoadFromProject();
  QCOMPARE(Field(csd, "FreeHeight")->EditLabel()->text(),
           QStringLiteral("Free Heigh&t of Wall, H (ft)"));
  // 6.5 m = 255.90551 in (kept with 8 digits).
  QVERIFY(std::abs(Field(csd, "FreeHeight")->GetNumber() - 6.5L / 0.0254L / 12) < 1e-6L);
  // And SI again: the very value typed.
  host.Document().SetUnitSystem(2);
  csd.LoadFromProject();
  // Back in SI, the project and the field must hold exactly 6.5, so the round trip through inches
  // loses nothing the user typed.
  QCOMPARE(host.Project().FreeHeight, 6.5);
  QCOMPARE(Field(csd, "FreeHeight")->text(), QStringLiteral("6.5"));
}

// What a field stores the data file keeps: the value is saved with the
// digits it needs and reads back bit for bit (100 psf is 0.69444... psi, not
// the 0.69444444 that read back as 99.99999936 psf); values no project can
// mean are refused.
void DialogsTest::FieldsStoreWhatTheFileKeeps() {
  DialogTestHost host;
  TDlgWallConfiguration csd(host);
  ShowActive(csd);
  // More digits than a field shows, so the check below can see whether the saved file keeps all of
  // them.
  TypeInto(Field(csd, "FreeHeight"), QStringLiteral("20.123456789"));  // ft
  TypeInto(Field(csd, "SurchargeAtTop"), QStringLiteral("100"));       // psf
  QVERIFY(csd.CommitInput());
  // p is a reference into the host's project, so each later check of p reads the current values,
  // not a snapshot.
  const TProgramData& p = host.Project();
  QTemporaryDir dir;
  const std::string file = dir.filePath(QStringLiteral("kept.kv5d")).toStdString();
  // The project is saved to a temporary file and opened into a second host with its own tables and
  // document. Each value must match the first project bit for bit.
  host.Document().SaveAs(file);
  DialogTestHost other;
  other.Document().Open(file, korvex::project::FileVersion::k2015, other.dialogs);
  QCOMPARE(other.Project().FreeHeight, p.FreeHeight);
  // The typed feet, taken as a double, times 12. This is the exact inches value the field stored.
  QCOMPARE(other.Project().FreeHeight, static_cast<double>(20.123456789L) * 12);
  QCOMPARE(other.Project().SurchargeAtTop, 100.0 / 144.0);
  TDlgWallConfiguration reopened(other);
  ShowActive(reopened);
  // Reopened from the file, the stored 100/144 shows as exactly 100 psf again.
  QCOMPARE(Field(reopened, "SurchargeAtTop")->text(), QStringLiteral("100"));

  TypeInto(Field(csd, "ActiveWidth"), QStringLiteral("-1"));
  // A negative width is refused: CommitInput returns false, and the message names the field, the
  // limit and what to do, while the project still holds 0.
  QVERIFY(!csd.CommitInput());
  QCOMPARE(host.dialogs.messages.back(),
           std::string("Width for Active Earth Press. Calculation, Wa (in): Entry must be greater "
                       "than or equal to 0.\nThe field now shows 0: type the value you mean, or "
                       "leave the field to keep it."));
  QCOMPARE(p.ActiveWidth, 0.0);

  TDlgWallProperties prop(host);
  ShowActive(prop);
  // A number beyond what the file holds is refused and the field shows its
  // limit, as for every limit of a field.
  TypeInto(Field(prop, "IncrementLength"), QStringLiteral("1e4000"));
  QCOMPARE(host.dialogs.messages.back(),
           std::string("Increment Length (in): Entry must be less than or equal to 120.\nThe "
                       "field now shows 120: type the value you mean, or leave the field to keep "
                       "it."));
  QCOMPARE(Field(prop, "IncrementLength")->text(), QStringLiteral("120"));
  QCOMPARE(p.IncrementLength, 0.0);
}

void DialogsTest::UntouchedFieldsKeepTheirValues() {
  DialogTestHost host;
  // The values are set through SetUp, so the dialogs open on a project with nothing to undo, as if
  // it had just been read from a file.
  host.SetUp([](TProgramData& p) {
    p.SurchargeAtTop = 0.1;            // 14.4 psf
    p.FreeHeight = 100.0 / 3.0;        // more digits than a field shows
    p.WaterDepthBackfill = 0.1 + 0.2;  // 0.30000000000000004
    p.IncrementLength = 1.0 / 7.0;
  });
  const TProgramData& p = host.Project();
  TDlgWallConfiguration csd(host);
  TDlgWallProperties prop(host);
  ShowActive(csd);
  ShowActive(prop);
  QCOMPARE(Field(csd, "SurchargeAtTop")->text(), QStringLiteral("14.4"));
  // Both dialogs are committed untouched. Each value must survive bit for bit, even where the text
  // shown has fewer digits than the stored number, so the shorter text is not what gets stored.
  QVERIFY(csd.CommitInput());
  QVERIFY(prop.CommitInput());
  QCOMPARE(p.SurchargeAtTop, 0.1);
  QCOMPARE(p.FreeHeight, 100.0 / 3.0);
  QCOMPARE(p.WaterDepthBackfill, 0.1 + 0.2);
  QCOMPARE(p.IncrementLength, 1.0 / 7.0);
  QCOMPARE(p.NodeCount, 0);  // shown as its lower limit 1, not written back

  // The free height edited in one dialog is not written back by the other,
  // which still shows the old value.
  ShowActive(csd);
  // csd stores 30 ft as 360 in. prop still shows the older height, and its later commit must not
  // write that older value over 360.
  TypeInto(Field(csd, "FreeHeight"), QStringLiteral("30"));
  QVERIFY(csd.CommitInput());
  QCOMPARE(p.FreeHeight, 360.0);
  QVERIFY(prop.CommitInput());
  QCOMPARE(p.FreeHeight, 360.0);
}

void DialogsTest::RefusedEntryStoresNothingAndKeepsTheDialog() {
  DialogTestHost host;
  // The project starts with 40 nodes and an empty history.
  host.SetUp([](TProgramData& p) { p.NodeCount = 40; });
  TDlgWallProperties prop(host);
  ShowActive(prop);
  // Edited but not left (a field left is stored at once).
  Field(prop, "IncrementLength")->setText(QStringLiteral("6"));
  // The increment count allows at most 300, so 400 is refused at the commit.
  TypeOnly(Field(prop, "NodeCount"), QStringLiteral("400"));
  // The whole commit is refused: one message, neither field stored, focus back on NodeCount, which
  // now shows its limit of 300.
  QVERIFY(!prop.CommitInput());
  QCOMPARE(host.dialogs.messages.size(), size_t{1});
  QCOMPARE(host.dialogs.messages[0],
           std::string("Increments (nodes): Entry must be less than or equal to 300.\nThe field "
                       "now shows 300: type the value you mean, or leave the field to keep it."));
  QCOMPARE(host.Project().NodeCount, 40);
  QCOMPARE(host.Project().IncrementLength, 0.0);  // nothing stored
  QCOMPARE(QApplication::focusWidget(), Field(prop, "NodeCount"));
  QCOMPARE(Field(prop, "NodeCount")->text(), QStringLiteral("300"));

  // A value that stays unacceptable refuses the close as well.
  TypeOnly(Field(prop, "NodeCount"), QStringLiteral("sqrt(-1)"));
  QVERIFY(!prop.close());
  QVERIFY(prop.isVisible());
  QCOMPARE(host.dialogs.messages.size(), size_t{2});
  QVERIFY(QString::fromStdString(host.dialogs.messages[1])
              .startsWith(QStringLiteral("Increments (nodes): Entry could not be evaluated:\n")));
  QCOMPARE(host.Project().NodeCount, 40);
  QCOMPARE(host.Project().IncrementLength, 0.0);

  // Corrected, the close commits everything.
  TypeOnly(Field(prop, "NodeCount"), QStringLiteral("60"));
  QVERIFY(prop.close());
  QCOMPARE(host.Project().NodeCount, 60);
  QCOMPARE(host.Project().IncrementLength, 6.0);
  // MaxDeflection was never typed into and must still be a finite number after the commit.
  QVERIFY(std::isfinite(host.Project().MaxDeflection));
}

void DialogsTest::FieldLeftInvalidWithoutFocusIsRefusedToo() {
  DialogTestHost host;
  TDlgWallConfiguration csd(host);
  ShowActive(csd);
  // 1/0 is set without typing, and focus then moves elsewhere, so the bad field never ran its own
  // leave check. CommitInput still evaluates it, refuses, and hands focus back to it.
  Field(csd, "BackfillSlope")->setText(QStringLiteral("1/0"));
  Field(csd, "FreeHeight")->setFocus(Qt::MouseFocusReason);
  QVERIFY(!csd.CommitInput());
  QCOMPARE(host.dialogs.messages.size(), size_t{1});
  // This message differs from a limit message: it names the evaluation error and says the window
  // stores nothing until the entry is corrected.
  QCOMPARE(host.dialogs.messages[0],
           std::string("Slope of the backfill, Beta (deg.): Entry could not be evaluated:\n"
                       "division by zero or logarithm of zero\nCorrect the entry; until then the "
                       "window stays in front and stores nothing."));
  QCOMPARE(QApplication::focusWidget(), Field(csd, "BackfillSlope"));
  QCOMPARE(host.Project().BackfillSlope, 0.0);
}

// The limits of the fields are a wall's: a depth is never negative, a free
// height is tens to hundreds of metres. Typed as a user types: the field
// emptied with its own keys, the entry, then Tab or Enter. The entry comes
// back to the limit with a message that names the field and says what to
// do; leaving the field keeps the limit, which is stored.
void DialogsTest::LimitsAreThoseOfAWall_data() {
  // Unit system as SetUnitSystem takes it: 1 is English (ft, in) and 2 is SI (m), as the row names
  // show.
  QTest::addColumn<int>("units");
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("shown");  // after the refusal
  QTest::addColumn<double>("held");    // stored, as the project holds it
  QTest::addColumn<QString>("message");
  QTest::newRow("negative water depth, ft")
      << 1 << "WaterDepthBackfill"
      << "-5"
      << "0" << 0.0
      << "Depth to the Water Table in backfill side, DWb (ft): Entry must be greater than or "
         "equal to 0.\nThe field now shows 0: type the value you mean, or leave the field to "
         "keep it.";
  QTest::newRow("negative free height, ft")
      << 1 << "FreeHeight"
      << "-5"
      << "0" << 0.0
      << "Free Height of Wall, H (ft): Entry must be greater than or equal to 0.\nThe field now "
         "shows 0: type the value you mean, or leave the field to keep it.";
  // 1e400 overflows a double and is refused as above the 1000 ft limit. The field shows 1000, and
  // the project holds 1000 * 12 = 12000 in.
  QTest::newRow("free height beyond a wall's, ft")
      << 1 << "FreeHeight"
      << "1e400"
      << "1000" << 12000.0
      << "Free Height of Wall, H (ft): Entry must be less than or equal to 1000.\nThe field now "
         "shows 1000: type the value you mean, or leave the field to keep it.";
  // In SI the limit is 300 m, and it is stored unscaled, as 300.
  QTest::newRow("free height beyond a wall's, m")
      << 2 << "FreeHeight"
      << "1e400"
      << "300" << 300.0
      << "Free Height of Wall, H (m): Entry must be less than or equal to 300.\nThe field now "
         "shows 300: type the value you mean, or leave the field to keep it.";
  // The p-y width is typed and stored in inches, so the limit of 120 is the value held as well.
  QTest::newRow("wider than a wall unit, in")
      << 1 << "PYWidth"
      << "1e400"
      << "120" << 120.0
      << "Width for Generating p-y Soil Resistance, Wp (in): Entry must be less than or equal "
         "to 120.\nThe field now shows 120: type the value you mean, or leave the field to keep "
         "it.";
  // The label has two spaces before "(lbs/ft^2)"; the message names the field with one space, and
  // the mnemonic ampersand is dropped.
  QTest::newRow("negative surcharge, psf")
      << 1 << "SurchargeAtTop"
      << "-100"
      << "0" << 0.0
      << "Uniform Distributed Load at the top of backfill side (lbs/ft^2): Entry must be greater "
         "than or equal to 0.\nThe field now shows 0: type the value you mean, or leave the "
         "field to keep it.";
}

void DialogsTest::LimitsAreThoseOfAWall() {
  QFETCH(int, units);
  QFETCH(QString, field);
  QFETCH(QString, typed);
  QFETCH(QString, shown);
  QFETCH(double, held);
  QFETCH(QString, message);
  DialogTestHost host;
  // Each project starts inside the limits of the chosen system. English values are in inches: 168
  // in is 14 ft and 12 in is 1 ft.
  host.SetUp([units](TProgramData& p) {
    p.SetUnitSystem(units);
    p.FreeHeight = units == 1 ? 120 : 3;  // 10 ft, 3 m
    p.WaterDepthBackfill = units == 1 ? 168 : 4;
    p.PYWidth = units == 1 ? 12 : 0.3;
  });
  TDlgWallConfiguration csd(host);
  ShowActive(csd);
  // The column holds the field's name as a QString; Field takes it as Latin-1 bytes.
  TDataEdit* edit = Field(csd, field.toLatin1().constData());
  // Focus is given to the field first, so the key clicks below reach it.
  edit->setFocus(Qt::MouseFocusReason);
  // Emptied with the field's own keys, then typed.
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Backspace);
  QCOMPARE(edit->text(), QString());
  QTest::keyClicks(edit, typed);
  // Return triggers the check while focus stays in the field, unlike Tab, which leaves it.
  QTest::keyClick(edit, Qt::Key_Return);
  // Exactly one message, of kind warning, is recorded. The field shows the limit and keeps the
  // focus so the user can correct it.
  QCOMPARE(host.dialogs.messages, std::vector<std::string>{message.toStdString()});
  QCOMPARE(host.dialogs.kinds, std::vector<std::string>{"warning"});
  QCOMPARE(edit->text(), shown);
  QCOMPARE(QApplication::focusWidget(), edit);
  // Leaving the field keeps the limit; the dialog stores it.
  QTest::keyClick(edit, Qt::Key_Tab);
  QVERIFY(csd.CommitInput());
  QCOMPARE(host.dialogs.messages.size(), std::size_t{1});
  const korvex::project::ProjectField* f = korvex::project::FindField(field.toStdString());
  QCOMPARE(f->get(host.Project()), held);
}

// A committed entry is an edit of the document: the project is modified and
// the edit is undone by its caption; undone, the project is as saved.
void DialogsTest::TypingMarksTheProjectModified() {
  DialogTestHost host;
  TDlgWallConfiguration csd(host);
  ShowActive(csd);
  QVERIFY(!host.Document().IsModified());
  TypeInto(Field(csd, "BackfillSlope"), QStringLiteral("10"));
  QVERIFY(csd.CommitInput());
  QVERIFY(host.Document().IsModified());
  // The undo caption is the field's label without the mnemonic and the unit: "S&lope of the
  // backfill, Beta (deg.)" gives "Slope of the backfill, Beta".
  QCOMPARE(host.Document().UndoText(), std::string("Slope of the backfill, Beta"));
  // Undoing the one edit returns to the saved state: not modified, and the slope back at 0.
  host.Document().Undo();
  QVERIFY(!host.Document().IsModified());
  QCOMPARE(host.Project().BackfillSlope, 0.0);
}

void DialogsTest::TitleStoredOnlyWhenChanged() {
  DialogTestHost host;
  TDlgTitle title(host);
  ShowActive(title);
  QCOMPARE(title.windowTitle(), QStringLiteral("Project Title"));
  auto* box = title.findChild<QLineEdit*>("Title");
  // An unchanged title commits without an undo entry.
  QVERIFY(title.CommitInput());
  QVERIFY(!host.Document().CanUndo());
  box->setFocus();
  box->selectAll();
  // 90 characters are typed, but the box takes only 80.
  QTest::keyClicks(box, QString(90, QLatin1Char('x')));
  QCOMPARE(box->text().size(), 80);
  // close() commits the title as one document edit with the caption "Title".
  QVERIFY(title.close());
  QCOMPARE(host.Project().Title, std::string(80, 'x'));
  QCOMPARE(host.Document().UndoText(), std::string("Title"));
  // One undo brings back the default title and empties the history.
  host.Document().Undo();
  QVERIFY(!host.Document().CanUndo());
  QCOMPARE(host.Project().Title, std::string("New Wall"));

  // A title the data file cannot keep as its one line is refused, and the
  // dialog stays.
  ShowActive(title);
  // A line break set into the box is refused at close with one warning. Title and history stay as
  // they were.
  box->setText(QStringLiteral("two\nlines"));
  QVERIFY(!title.close());
  QCOMPARE(host.dialogs.messages, std::vector<std::string>{"The title is one line of text."});
  QCOMPARE(host.dialogs.kinds.back(), std::string("warning"));
  QCOMPARE(host.Project().Title, std::string("New Wall"));
  QVERIFY(!host.Document().CanUndo());
}

// A title read from a file written on Windows (a Latin-1 degree sign) shows
// as its letters; left as it is, its bytes stay as they were read.
void DialogsTest::TitleWrittenOnWindowsShownAndKept() {
  DialogTestHost host;
  // The degree sign is one byte in the std::string, as a Latin-1 file holds it.
  host.SetUp([](TProgramData& p) { p.Title = "Wall 20\xB0"; });
  TDlgTitle title(host);
  ShowActive(title);
  auto* box = title.findChild<QLineEdit*>("Title");
  // The box shows it decoded as the character U+00B0.
  QCOMPARE(box->text(), QStringLiteral("Wall 20\u00B0"));
  // An untouched commit keeps the single byte rather than re-encoding the text the box shows, and
  // adds no undo entry.
  QVERIFY(title.CommitInput());
  QVERIFY(!host.Document().CanUndo());
  QCOMPARE(host.Project().Title, std::string("Wall 20\xB0"));
}

void DialogsTest::OptionDialogsOpenAndCloseTheirTables_data() {
  // springs picks which of the two option dialogs runs, together with its project flag and its
  // table.
  QTest::addColumn<bool>("springs");
  QTest::newRow("concentrated loads") << false;
  QTest::newRow("lateral springs") << true;
}

void DialogsTest::OptionDialogsOpenAndCloseTheirTables() {
  QFETCH(bool, springs);
  DialogTestHost host;
  // Both dialogs are used through their TDlgOptionTable base, so one test body checks OptionBox
  // and EditButton for each.
  std::unique_ptr<TDlgOptionTable> dialog;
  if (springs) {
    dialog = std::make_unique<TDlgSprings>(host);
  } else {
    dialog = std::make_unique<TDlgConcentratedLoads>(host);
  }
  // A pointer to member picks the project flag the dialog controls, read below as
  // host.Project().*flag.
  bool TProgramData::*flag =
      springs ? &TProgramData::ApplyLateralSprings : &TProgramData::ApplyConcentratedLoads;
  // The table is held by reference, so the host's shown and closed lists can be compared with its
  // address.
  TGridTable& table =
      springs ? host.Project().Tables().Springs() : host.Project().Tables().ConcentratedLoads();
  QCOMPARE(dialog->windowTitle(), springs ? QStringLiteral("Lateral & Rotational Springs")
                                          : QStringLiteral("Concentrated Loads"));
  ShowActive(*dialog);

  // The click lands 8 px right of and 6 px above the box's bottom-left corner.
  QTest::mouseClick(dialog->OptionBox(), Qt::LeftButton, {},
                    dialog->OptionBox()->rect().bottomLeft() + QPoint(8, -6));
  // Checking sets the flag through the document, so the project is marked modified and the edit
  // button is enabled.
  QVERIFY(dialog->OptionBox()->isChecked());
  QVERIFY(host.Project().*flag);
  QVERIFY(dialog->EditButton()->isEnabled());
  QVERIFY(host.Document().IsModified());
  // The edit button asks the host to show this table; nothing is closed yet.
  QTest::mouseClick(dialog->EditButton(), Qt::LeftButton);
  QVERIFY(Contains(host.shown, table));
  QVERIFY(host.closed.empty());

  // Unchecking closes the table's window and disables the button.
  dialog->OptionBox()->click();
  QVERIFY(!(host.Project().*flag));
  QVERIFY(!dialog->EditButton()->isEnabled());
  QCOMPARE(host.closed.size(), size_t{1});
  QCOMPARE(host.closed[0], &table);

  // Loading from the project is no change of the control.
  host.Document().Edit("Option", [flag](TProgramData& p) { p.*flag = true; });
  const std::string undo = host.Document().UndoText();
  dialog->LoadFromProject();
  QVERIFY(dialog->OptionBox()->isChecked());
  QVERIFY(dialog->EditButton()->isEnabled());
  QCOMPARE(host.Document().UndoText(), undo);
  QCOMPARE(host.closed.size(), size_t{1});

  // The Options menu switches the option off: the dialog shows it at once,
  // and committing the dialog does not switch it back.
  host.Document().SetOption(springs ? "ApplyLateralSprings" : "ApplyConcentratedLoads", false);
  QVERIFY(!dialog->OptionBox()->isChecked());
  QVERIFY(!dialog->EditButton()->isEnabled());
  QVERIFY(dialog->CommitInput());
  QVERIFY(!(host.Project().*flag));
}

void DialogsTest::ButtonsOpenTheirTables() {
  DialogTestHost host;
  auto& tables = host.Project().Tables();
  TDlgWallProperties prop(host);
  // Clicked without showing the dialog: the button asks the host to show the wall-stiffness table.
  prop.findChild<QPushButton*>("SectionButton")->click();
  QCOMPARE(host.shown.back(), &tables.WallStiffness());
  TDlgSurcharge surcharge(host);
  QCOMPARE(surcharge.windowTitle(), QStringLiteral("Additional Surcharge"));
  QCOMPARE(surcharge.findChild<QPushButton*>("EditButton")->text(),
           QStringLiteral("Edit Surcharge &Loads"));
  surcharge.findChild<QPushButton*>("EditButton")->click();
  QCOMPARE(host.shown.back(), &tables.Surcharges());
  TDlgTieback tieback(host);
  QCOMPARE(tieback.windowTitle(), QStringLiteral("Tieback (Ground Anchor)"));
  tieback.findChild<QPushButton*>("EditButton")->click();
  QCOMPARE(host.shown.back(), &tables.Tiebacks());
  // Three clicks, three shows: each button shows one table.
  QCOMPARE(host.shown.size(), size_t{3});
}

void DialogsTest::StagedDialogArrowsAndCheckBox() {
  DialogTestHost host;
  TDlgStagedConstruction staged(host);
  QCOMPARE(staged.windowTitle(), QStringLiteral("Staged Construction Options"));
  ShowActive(staged);
  QSpinBox* field = staged.StageField();
  QCOMPARE(field->value(), 1);
  // Checking raises the count from 1 to 2 and enables the field.
  staged.StagedBox()->click();
  QCOMPARE(field->value(), 2);
  QVERIFY(field->isEnabled());
  field->setFocus();
  // Six Up presses from 2 stop at 5, the field's highest value.
  for (int i = 0; i < 6; ++i) QTest::keyClick(field, Qt::Key_Up);
  QCOMPARE(field->value(), 5);
  // Six Down presses stop at 2, its lowest value while the box is checked.
  for (int i = 0; i < 6; ++i) QTest::keyClick(field, Qt::Key_Down);
  QCOMPARE(field->value(), 2);
  // Unchecking puts the count back to 1 and disables the field.
  staged.StagedBox()->click();
  QCOMPARE(field->value(), 1);
  QVERIFY(!field->isEnabled());

  // A staged project opens checked with its count.
  host.Document().SetStageCount(3);
  host.Document().GetHistory().Clear();
  // LoadFromProject shows it checked with 3 and adds no undo entry.
  staged.LoadFromProject();
  QVERIFY(staged.StagedBox()->isChecked());
  QVERIFY(field->isEnabled());
  QCOMPARE(field->value(), 3);
  QVERIFY(!host.Document().CanUndo());
}

void DialogsTest::StagedDialogOkChangesTheCountAndCancelDoesNot() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  DialogTestHost host;
  // Saved first, so the project has a path beside which its stage files are written.
  host.Document().SaveAs((fs::path(dir.path().toStdString()) / "wall.kv5d").string());
  TDlgStagedConstruction staged(host);
  // Counts emissions of StageCountChanged; the checks below expect one only for each count
  // accepted with OK.
  QSignalSpy changed(&staged, &TDlgStagedConstruction::StageCountChanged);

  // Cancel: nothing changes.
  ShowActive(staged);
  // Checked and raised, then cancelled: the project, the signal count and the history are all
  // unchanged.
  staged.StagedBox()->click();
  QTest::keyClick(staged.StageField(), Qt::Key_Up);
  staged.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
  QVERIFY(!staged.isVisible());
  QCOMPARE(host.Project().StageCount, 1);
  QCOMPARE(changed.count(), 0);
  QVERIFY(!host.Document().CanUndo());

  // Shown again it starts from the project, not from what was cancelled.
  ShowActive(staged);
  // Shown again, the dialog starts from the project (unchecked), not from the cancelled state.
  // Checking gives 2 and one Up gives 3.
  QVERIFY(!staged.StagedBox()->isChecked());
  staged.StagedBox()->click();
  staged.StageField()->setFocus();
  QTest::keyClick(staged.StageField(), Qt::Key_Up);
  QCOMPARE(staged.StageField()->value(), 3);
  // OK stores 3 stages as one document edit with the caption "Stages", and the signal fires once.
  staged.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  QVERIFY(!staged.isVisible());
  QCOMPARE(host.Project().StageCount, 3);
  QCOMPARE(changed.count(), 1);
  QVERIFY(host.Document().IsModified());
  QCOMPARE(host.Document().UndoText(), std::string("Stages"));
  // The stages are held in memory; Save writes their files.
  QVERIFY(!fs::exists(host.Project().StageFilePath(1)));
  host.Document().Save();
  for (int k = 1; k <= 3; ++k) QVERIFY(fs::exists(host.Project().StageFilePath(k)));
  QVERIFY(!fs::exists(host.Project().StageFilePath(4)));

  // Undone and redone, the dialog shows the count at once.
  host.Document().Undo();
  QCOMPARE(host.Project().StageCount, 1);
  QVERIFY(!staged.StagedBox()->isChecked());
  QCOMPARE(staged.StageField()->value(), 1);
  host.Document().Redo();
  QVERIFY(staged.StagedBox()->isChecked());
  QCOMPARE(staged.StageField()->value(), 3);

  // Unchecked, OK makes the project unstaged again; saved, the stage files
  // are gone.
  ShowActive(staged);
  QVERIFY(staged.StagedBox()->isChecked());
  // Unchecked and accepted, the count goes back to 1 and the signal fires a second time. Saving
  // then removes stage files 1 to 3.
  staged.StagedBox()->click();
  staged.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  QCOMPARE(host.Project().StageCount, 1);
  QCOMPARE(changed.count(), 2);
  host.Document().Save();
  for (int k = 1; k <= 3; ++k) QVERIFY(!fs::exists(host.Project().StageFilePath(k)));

  // A project with a long-term analysis has no stages: OK is refused with
  // the reason, and the dialog stays for Cancel.
  host.Document().SetOption("LongTermAnalysis", true);
  ShowActive(staged);
  staged.StagedBox()->click();
  staged.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  QVERIFY(staged.isVisible());
  QCOMPARE(host.Project().StageCount, 1);
  QCOMPARE(changed.count(), 2);
  QCOMPARE(host.dialogs.kinds.back(), std::string("warning"));
  QVERIFY(QString::fromStdString(host.dialogs.messages.back())
              .startsWith(QStringLiteral("A project with a long-term analysis has no stages.")));
}

void DialogsTest::TextEditorPath() {
  DialogTestHost host;
  // editor_path is the host field that EditorPath returns; it is set directly here, without going
  // through the dialog.
  host.editor_path = QStringLiteral("/usr/bin/vi");
  TDlgOptions options(host);
  QCOMPARE(options.windowTitle(), QStringLiteral("Control Options"));
  ShowActive(options);
  auto* box = options.findChild<QLineEdit*>("EditorPath");
  QCOMPARE(box->text(), QStringLiteral("/usr/bin/vi"));
  box->setFocus();
  box->selectAll();
  QTest::keyClicks(box, QStringLiteral("/opt/editor/bin/edit"));
  // A change of the project (here its units) leaves the typed path alone.
  host.Document().SetUnitSystem(2);
  QCOMPARE(box->text(), QStringLiteral("/opt/editor/bin/edit"));
  // The commit passes the typed path to the host through SetEditorPath.
  QVERIFY(options.CommitInput());
  QCOMPARE(host.editor_path, QStringLiteral("/opt/editor/bin/edit"));

  // Browse starts at the current path and takes an executable file.
  QString started_at;
  const QString program = QCoreApplication::applicationFilePath();
  // The chooser is replaced by a lambda that records where Browse starts and returns this test's
  // own executable, so the file chosen is a program.
  options.SetFileChooser([&](QWidget*, const QString& start) {
    started_at = start;
    return program;
  });
  options.findChild<QPushButton*>("BrowseButton")->click();
  QCOMPARE(started_at, QStringLiteral("/opt/editor/bin/edit"));
  QCOMPARE(box->text(), program);
  // close() commits the browsed path to the host.
  QVERIFY(options.close());
  QCOMPARE(host.editor_path, program);

  // A file that is not a program is refused with a message.
  QTemporaryDir dir;
  // A one-byte text file written here, offered by the next chooser as a file that is not a
  // program.
  const QString text_file = dir.path() + "/notes.txt";
  QFile file(text_file);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("x");
  file.close();
  ShowActive(options);
  options.SetFileChooser([&](QWidget*, const QString&) { return text_file; });
  // Browse refuses it with one message quoting the path, and the box keeps the program chosen
  // before.
  options.Browse();
  QCOMPARE(box->text(), program);
  QCOMPARE(host.dialogs.messages.size(), size_t{1});
  QCOMPARE(host.dialogs.messages[0],
           "\"" + text_file.toStdString() + "\" is not a program. Choose a file you may execute.");
  // Cancelled choice: nothing happens.
  options.SetFileChooser([](QWidget*, const QString&) { return QString(); });
  options.Browse();
  QCOMPARE(box->text(), program);
  QCOMPARE(host.dialogs.messages.size(), size_t{1});
}

void DialogsTest::DecimalCommaInADialog() {
  // The default locale is kept, and German is set, where the decimal separator is a comma.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  {
    DialogTestHost host;
    TDlgWallConfiguration csd(host);
    ShowActive(csd);
    // "2,5" ft is read as 2.5 ft and stored as 30 in; "12,25" degrees is stored as 12.25.
    TypeInto(Field(csd, "FreeHeight"), QStringLiteral("2,5"));
    TypeInto(Field(csd, "BackfillSlope"), QStringLiteral("12,25"));
    QVERIFY(csd.CommitInput());
    QVERIFY(host.dialogs.messages.empty());
    QCOMPARE(host.Project().FreeHeight, 30.0);
    QCOMPARE(host.Project().BackfillSlope, 12.25);
    csd.LoadFromProject();
    // Reloaded, the value is shown with the comma again.
    QCOMPARE(Field(csd, "BackfillSlope")->text(), QStringLiteral("12,25"));
  }
  QLocale::setDefault(before);
}

void DialogsTest::AboutBox() {
  // No host: the about box reads nothing from a project.
  TAboutBox about;
  QVERIFY(about.isModal());
  QCOMPARE(about.findChild<QLabel*>("ProgramName")->text(), QStringLiteral("KORVEX 2015"));
  QVERIFY(about.findChild<QLabel*>("Version")->text().contains(QStringLiteral("2015.5.15")));
  QVERIFY(!about.findChild<QLabel*>("Description")->text().isEmpty());
  about.show();
  // OK closes it with the Accepted result.
  about.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  QCOMPARE(about.result(), int(QDialog::Accepted));
}

void DialogsTest::TabOrderTopToBottom() {
  DialogTestHost host;
  TDlgWallProperties prop(host);
  TDlgWallConfiguration csd(host);
  // Both dialogs are tested the same way through their QWidget base.
  for (QWidget* dialog : {static_cast<QWidget*>(&prop), static_cast<QWidget*>(&csd)}) {
    ShowActive(*dialog);
    QList<TDataEdit*> fields = dialog->findChildren<TDataEdit*>();
    // The data fields sorted by their top edge in dialog coordinates give the expected Tab order.
    std::sort(fields.begin(), fields.end(), [dialog](QWidget* a, QWidget* b) {
      return a->mapTo(dialog, QPoint()).y() < b->mapTo(dialog, QPoint()).y();
    });
    fields.front()->setFocus(Qt::TabFocusReason);
    QList<TDataEdit*> reached{fields.front()};
    // From the topmost field, Tab is pressed at most twice the field count, and each data field
    // reached is collected until all are. Other widgets on the way are passed over.
    for (int i = 0; i < 2 * fields.size() && reached.size() < fields.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      if (auto* field = qobject_cast<TDataEdit*>(QApplication::focusWidget())) {
        reached.push_back(field);
      }
    }
    // Equal lists mean each field was reached once, in top-to-bottom order.
    QCOMPARE(reached, fields);
    // Tabbing through fields left unchanged raises no message.
    QVERIFY(host.dialogs.messages.empty());
  }
}

void DialogsTest::Pictures() {
  DialogTestHost host;
  // Nonzero values make the pictures show filled fields and an enabled concentrated-loads button;
  // 240 in shows as 20 ft.
  host.SetUp([](TProgramData& p) {
    p.FreeHeight = 240;
    p.ApplyConcentratedLoads = true;
  });
  host.editor_path = QStringLiteral("/usr/bin/gedit");
  TDlgTitle title(host);
  TDlgWallProperties prop(host);
  TDlgWallConfiguration csd(host);
  TDlgSurcharge surcharge(host);
  TDlgConcentratedLoads loads(host);
  TDlgSprings springs(host);
  TDlgTieback tieback(host);
  TDlgOptions options(host);
  TDlgStagedConstruction staged(host);
  TAboutBox about;
  // Each dialog paired with the file name of its picture.
  const std::pair<QWidget*, const char*> all[] = {
      {&title, "title"},         {&prop, "wall_properties"},     {&csd, "wall_configuration"},
      {&surcharge, "surcharge"}, {&loads, "concentrated_loads"}, {&springs, "springs"},
      {&tieback, "tieback"},     {&options, "control_options"},  {&staged, "staged"},
      {&about, "about"}};
  // Each dialog is shown, checked for cut-off labels and undersized widgets, then saved as a
  // picture.
  for (const auto& [w, name] : all) {
    w->show();
    CheckNothingCutOff(*w);
    Shoot(*w, QString::fromLatin1(name));
  }
  // Resizable: a larger window keeps everything laid out.
  csd.resize(csd.width() + 200, csd.height() + 100);
  // processEvents lets the layout run at the new size before the picture is taken.
  QApplication::processEvents();
  Shoot(csd, QStringLiteral("wall_configuration_wide"));
}

int main(int argc, char** argv) {
  // The QApplication must exist before any widget. Both suites run in one process, and the exit
  // code is the sum of their failure counts, 0 when every test passes.
  QApplication app(argc, argv);
  int failed = RunDataEditTests(argc, argv);
  DialogsTest dialogs;
  failed += QTest::qExec(&dialogs, argc, argv);
  return failed;
}

#include "dialogs_test.moc"
