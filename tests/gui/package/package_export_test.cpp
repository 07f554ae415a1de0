// The desktop program's Export Calculation Package command (its file dialog
// aside): the default name beside the data file, the package written with an
// information message, and a warning that says what to do when it cannot be.
#include "korvex/package/package_export.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <sstream>

#include "../windows/recording_dialogs.h"
#include "korvex/engine/analysis.h"
#include "korvex/project/project_tables.h"

namespace package = korvex::package;

// Tests the desktop export command. DefaultPackagePath names the package beside the data file.
// ExportCalculationPackage takes project tables, a request (data file, analysis or null, run time,
// output path) and a dialog sink; it writes the PDF and reports one information message, or
// reports one warning. The data-driven test copies an example into a scratch folder, analyses it,
// and runs three rows: a good target, a target in a missing folder, and no analysis.
// RecordingDialogs records each message's kind and text instead of showing it.
class PackageExportTest : public QObject {
  Q_OBJECT
 private slots:
  void DefaultPathBesideTheDataFile() {
    QCOMPARE(package::DefaultPackagePath("/work/walls/north.kv5d"),
             std::string("/work/walls/north-package.pdf"));
    // Only the final ".kv5d" is replaced, so "wall.v2.kv5d" keeps ".v2" and becomes
    // "wall.v2-package.pdf".
    QCOMPARE(package::DefaultPackagePath("wall.v2.kv5d"), std::string("wall.v2-package.pdf"));
  }

  void WrittenOrRefusedWithAMessage_data() {
    QTest::addColumn<bool>("analysed");
    QTest::addColumn<QString>("target");  // in the scratch folder
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("written") << true << QStringLiteral("wall-package.pdf")
                             << QStringLiteral("information")
                             << QStringLiteral("The calculation package was written to ");
    QTest::newRow("folder missing")
        << true << QStringLiteral("missing/wall-package.pdf") << QStringLiteral("warning")
        << QStringLiteral("The calculation package could not be written: ");
    // A null analysis is refused with a warning that asks the user to run the analysis, and no
    // file appears.
    QTest::newRow("no run yet") << false << QStringLiteral("wall-package.pdf")
                                << QStringLiteral("warning")
                                << QStringLiteral(
                                       "There are no results to put into a "
                                       "calculation package.\nRun the analysis");
  }

  void WrittenOrRefusedWithAMessage() {
    QFETCH(bool, analysed);
    QFETCH(QString, target);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    // The scratch folder and everything in it are deleted when dir goes out of scope, so rows
    // cannot see each other's files.
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("wall.kv5d"));
    QVERIFY(QFile::copy(qEnvironmentVariable("KORVEX_SOURCE_DIR") +
                            QStringLiteral("/examples/cantilever-sheet-pile/cantilever.kv5d"),
                        data));
    std::ifstream in(data.toStdString(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    korvex::engine::AnalysisOptions options;
    options.keep_texts = true;
    // The analysis runs in every row; the "no run yet" row just passes nullptr instead of it.
    const korvex::engine::Analysis analysis = korvex::engine::analyse(text.str(), options);
    const auto tables = korvex::project::ProjectTables::FromFile(
        qEnvironmentVariable("KORVEX_SOURCE_DIR").toStdString() +
        "/core/tables/definitions/project_tables.ktd");
    package::PackageRequest request;
    request.data_file = data.toStdString();
    request.analysis = analysed ? &analysis : nullptr;
    request.analysed_at = "2026-12-13 14:05";
    request.output = dir.filePath(target).toStdString();
    korvex::ui::test::RecordingDialogs dialogs;
    const bool written = package::ExportCalculationPackage(*tables, request, dialogs);
    // Only the information case returns true, and only then must the target exist.
    QCOMPARE(written, kind == QStringLiteral("information"));
    QCOMPARE(QFile::exists(dir.filePath(target)), written);
    // Each export reports exactly one message, whether it succeeds or fails.
    QCOMPARE(dialogs.messages.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(dialogs.kinds[0]), kind);
    QVERIFY2(QString::fromStdString(dialogs.messages[0]).startsWith(message),
             dialogs.messages[0].c_str());
    if (written) {
      // The page count the message gives is the file's.
      QFile pdf(dir.filePath(target));
      QVERIFY(pdf.open(QIODevice::ReadOnly));
      const QByteArray bytes = pdf.readAll();
      // Each page object is counted once: "/Type /Page" followed by newline, space or '>' excludes
      // "/Type /Pages", whose next character is 's'.
      const qsizetype pages =
          bytes.count("/Type /Page\n") + bytes.count("/Type /Page ") + bytes.count("/Type /Page>");
      QVERIFY(pages > 0);
      // For example, a two-page file must end the message with " (2 pages).".
      QVERIFY2(QString::fromStdString(dialogs.messages[0])
                   .endsWith(QStringLiteral(" (%1 pages).").arg(pages)),
               dialogs.messages[0].c_str());
    }
  }
};

QTEST_MAIN(PackageExportTest)
#include "package_export_test.moc"
