// Computation > Section Check: the values typed in the user's locale kept in
// the settings file beside the data file, and the utilization of the last
// run's moments. The wall is a cantilever beam fixed at its tip with 10 kN at
// its head: M = 10 x kN-m, 45 kN-m at 4.5 m (statics).
#include "korvex/windows/section_check_window.h"

#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QtTest>
#include <cstring>

#include "korvex/windows/main_form.h"
#include "main_window_fixture.h"

using korvex::ui::OpenSectionCheck;

// Each test drives the main window through MainWindowFixture: Form() gives the main form, work_
// the scratch folder, dialogs_ records each message and its kind, and file_answers_ queues the
// paths a file dialog would return.
class SectionCheckWindowTest : public QObject, korvex::ui::test::MainWindowFixture {
  Q_OBJECT

 private:
  // Writes the cantilever data file into the scratch folder and returns its path. The settings
  // file is looked up beside it under the same base name, beam.kv5c. Failing to write stops the
  // whole run, because every test but the last opens this file.
  QString Beam() {
    const QString path = work_->filePath("beam.kv5d");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write the beam");
    f.write(
        "Cantilever beam\n2 2\t1\t0\t0\t0 0 1 0 0\n10 0.5\t10\t1E-6\t5\t1\n1\t10\t0\t0\n"
        "2\t10\t0\t0\n0\t10\t1\t1E5\n1\n1\t0\t0\t10\t0\t0\n0\n0\n");
    return path;
  }

 private slots:
  // QtTest calls initTestCase once, and calls init and cleanup around each test function, so each
  // test gets a fresh window.
  void initTestCase() { StartSession(); }
  void init() { SetUpWindow(); }
  void cleanup() {
    // The default locale is put back to C because a test that switches to German would otherwise
    // change how later tests parse and format numbers.
    QLocale::setDefault(QLocale::c());
    TearDownWindow();
  }

  void valuesTypedInTheLocaleAreKeptAndTheRunChecked() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QVERIFY(Form().OpenFileByName(Beam()));
    Form().RunAnalysis();
    Form().WaitForRun();
    // Clearing the dialog records here makes the empty check further down count only what the
    // section window itself reports.
    dialogs_.messages.clear();
    dialogs_.kinds.clear();
    korvex::ui::SectionCheckWindow* w = OpenSectionCheck(Form());
    QVERIFY(w);
    QVERIFY(w->Verdict().contains("Give the section modulus"));
    // 5e-4 m^3 at 2e5 kPa: 100 kN-m allowed; 45 / 100.
    w->Modulus()->setText("0,0005");
    w->Stress()->setText("200000");
    QVERIFY(w->Apply());
    QCOMPARE(w->Checks().size(), std::size_t{1});
    QCOMPARE(w->Checks()[0].largest, 0.45);
    QVERIFY2(w->Verdict().contains("Largest utilization 0,45 at depth 4,5 m (allowable moment "
                                   "100 kN-m)."),
             qPrintable(w->Verdict()));
    QVERIFY(!w->Verdict().contains("overstressed"));
    QFile settings(work_->filePath("beam.kv5c"));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    const QByteArray text = settings.readAll();
    QVERIFY2(text.contains("section_modulus = 0.0005\n"), text.constData());
    QVERIFY(text.contains("allowable_stress = 200000\n"));
    // 45 / 44 kN-m: the warning.
    w->Moment()->setText("44");
    QVERIFY(w->Apply());
    QVERIFY(w->Verdict().contains("Warning: the section is overstressed"));
    QVERIFY(dialogs_.messages.empty());
    // A window opened again shows what the file holds.
    korvex::ui::SectionCheckWindow* again = OpenSectionCheck(Form());
    QCOMPARE(again->Moment()->text(), QString("44"));
    QCOMPARE(again->Modulus()->text(), QString("0,0005"));
  }

  // After a run the message says each problem's largest utilization, and a
  // warning follows when the section is overstressed.
  void runMessageGivesTheSectionCheck() {
    QVERIFY(Form().OpenFileByName(Beam()));
    // Each case writes a settings file, reruns the analysis, and gives the dialog kinds expected
    // and the text the first message must end with.
    struct Case {
      const char* settings;
      const char* information;
      std::vector<std::string> kinds;
    };
    const Case cases[] = {
        {"allowable_moment = 100\n",
         "\n\nSection check:\n  Problem 1: largest utilization 0.45 at depth 4.5 m (allowable "
         "moment 100 kN-m)",
         {"information"}},
        {"allowable_moment = 44\n",
         "\n\nSection check:\n  Problem 1: largest utilization 1.023 at depth 4.5 m (allowable "
         "moment 44 kN-m)",
         {"information", "warning"}},
        {"allowable = 44\n",
         "\n\nSection check not made: Line 1 of the section settings: unknown name \"allowable\" "
         "(section_modulus, allowable_stress, allowable_moment).",
         {"information"}},
    };
    for (const Case& c : cases) {
      QFile settings(work_->filePath("beam.kv5c"));
      QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
      settings.write(c.settings);
      settings.close();
      dialogs_.messages.clear();
      dialogs_.kinds.clear();
      Form().RunAnalysis();
      Form().WaitForRun();
      QCOMPARE(dialogs_.kinds, c.kinds);
      const std::string& info = dialogs_.messages.at(0);
      // This is an ends-with test. The size guard keeps info.size() - strlen from going below zero
      // before the tail is compared.
      QVERIFY2(info.size() > std::strlen(c.information) &&
                   info.compare(info.size() - std::strlen(c.information), std::string::npos,
                                c.information) == 0,
               info.c_str());
      // The warning dialog rounds the utilization to 1.02, while the information message gives
      // 1.023.
      if (c.kinds.size() > 1)
        QCOMPARE(dialogs_.messages.at(1),
                 std::string("Problem 1: The section is overstressed: the largest utilization is "
                             "1.02 at depth 4.5 m (more than 1).\nCheck the section under "
                             "Computation > Section Check..."));
    }
  }

  // No run has been made and no settings file exists. A moment of -3 must be refused with one
  // warning, and nothing may be written.
  void fieldItCannotUseIsRefusedAndTheFileKept() {
    QVERIFY(Form().OpenFileByName(Beam()));
    dialogs_.messages.clear();
    dialogs_.kinds.clear();
    korvex::ui::SectionCheckWindow* w = OpenSectionCheck(Form());
    QVERIFY(w);
    QVERIFY(w->Verdict().contains("Run the analysis"));
    w->Moment()->setText("-3");
    QVERIFY(!w->Apply());
    QCOMPARE(dialogs_.kinds, std::vector<std::string>{"warning"});
    QCOMPARE(dialogs_.messages[0],
             std::string("The allowable moment needs a number more than 0, not \"-3\"."));
    QVERIFY(!QFile::exists(work_->filePath("beam.kv5c")));
  }

  // Save As takes the settings to the new name, as it takes the stage
  // files; settings left beside a replaced file of that name go.
  void saveAsTakesTheSettingsAlong() {
    // These helpers are local to the test. read returns "(none)" for a missing file, so a failed
    // comparison shows a readable value.
    auto write = [](const QString& path, const QByteArray& text) {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(text);
    };
    auto read = [](const QString& path) {
      QFile f(path);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    };
    QVERIFY(Form().OpenFileByName(Beam()));
    dialogs_.messages.clear();
    const QByteArray settings = "allowable_moment = 44\n";
    write(work_->filePath("beam.kv5c"), settings);
    // The queued path answers the Save As dialog.
    file_answers_ << work_->filePath("copy.kv5d");
    QVERIFY(Form().SaveProjectFileAs());
    QCOMPARE(read(work_->filePath("copy.kv5c")), settings);
    // Save As copies the settings and leaves the original beam.kv5c in place.
    QCOMPARE(read(work_->filePath("beam.kv5c")), settings);
    // A project without settings saved over a file that had some.
    write(work_->filePath("other.kv5c"), "allowable_moment = 1\n");
    // Removing copy.kv5c leaves the project saved as copy without settings. The next Save As must
    // then delete the stale other.kv5c, and it must do so without any message.
    QFile::remove(work_->filePath("copy.kv5c"));
    file_answers_ << work_->filePath("other.kv5d");
    QVERIFY(Form().SaveProjectFileAs());
    QVERIFY(!QFile::exists(work_->filePath("other.kv5c")));
    QVERIFY(dialogs_.messages.empty());
  }

  // No file is opened in this test, so the project has no data file to keep settings beside.
  // Opening the window is refused with one warning.
  void projectNeverSavedIsAskedToBeSaved() {
    QVERIFY(!OpenSectionCheck(Form()));
    QCOMPARE(dialogs_.kinds, std::vector<std::string>{"warning"});
    QCOMPARE(dialogs_.messages[0],
             std::string("Save the project first: the section's values are kept in a file beside "
                         "its data file."));
  }
};

// QTEST_MAIN builds the program's main, which runs every private slot in turn.
QTEST_MAIN(SectionCheckWindowTest)
#include "section_check_window_test.moc"
