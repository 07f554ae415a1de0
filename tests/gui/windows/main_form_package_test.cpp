// File > Export Calculation Package... in the main window: available once a
// run has given results and until another project is opened; it asks where
// to write (beside the data file by default), writes the package of that
// run and says so; Cancel writes nothing.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QtTest>

#include "korvex/windows/main_form.h"
#include "main_window_fixture.h"

class MainFormPackageTest : public QObject, korvex::ui::test::MainWindowFixture {
  Q_OBJECT

 private slots:
  void initTestCase() { StartSession(); }
  void init() { SetUpWindow(); }
  void cleanup() { TearDownWindow(); }

  void exportAfterARunUntilAnotherProject() {
    QAction* command = A("FileExportPackage");
    QVERIFY(Form().Menu("FileMenu")->actions().contains(command));
    QCOMPARE(command->text(), QStringLiteral("Export Calculation &Package..."));
    QVERIFY(!command->isEnabled());  // no run yet

    const QString file = Copy(Example("cantilever-sheet-pile/cantilever.kv5d"), "wall.kv5d");
    QVERIFY(Form().OpenFileByName(file));
    QVERIFY(!command->isEnabled());
    Form().RunAnalysis();
    Form().WaitForRun();
    QVERIFY(command->isEnabled());

    // Cancel: nothing written, nothing said.
    dialogs_.messages.clear();
    dialogs_.kinds.clear();
    command->trigger();
    QCOMPARE(dialog_requests_.back(), QStringLiteral("Export Calculation Package"));
    QCOMPARE(dialog_initial_.back(), work_->filePath("wall-package.pdf"));
    QCOMPARE(dialog_filters_, QStringList{QStringLiteral("PDF (*.pdf)")});
    QVERIFY(dialogs_.messages.empty());
    QVERIFY(!QFile::exists(work_->filePath("wall-package.pdf")));

    // The title changed and saved after the run: the package still shows
    // the input the run analysed.
    const std::string analysed_title = P().Title;
    Form().Document().Edit("Title",
                           [](korvex::project::TProgramData& p) { p.Title = "Edited later"; });
    QVERIFY(Form().SaveProjectFile());
    QVERIFY(command->isEnabled());

    // A name: the package of the run is written, and the message says where.
    const QString pdf = work_->filePath("checker.pdf");
    file_answers_ = {pdf};
    command->trigger();
    QVERIFY(QFile::exists(pdf));
    QCOMPARE(dialogs_.kinds, std::vector<std::string>{"information"});
    QVERIFY2(QString::fromStdString(dialogs_.messages[0])
                 .startsWith(QStringLiteral("The calculation package was written to ") + pdf),
             dialogs_.messages[0].c_str());
    QFile written(pdf);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.read(5) == "%PDF-");
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (text.waitForFinished(60000) && text.exitCode() == 0) {
      const QString content = QString::fromUtf8(text.readAllStandardOutput());
      QVERIFY(content.contains(QString::fromStdString(analysed_title)));
      QVERIFY(!content.contains(QStringLiteral("Edited later")));
    }

    // Another project: its results are not this run's.
    Form().CreateNewProject();
    QVERIFY(!command->isEnabled());
  }
};

QTEST_MAIN(MainFormPackageTest)
#include "main_form_package_test.moc"
