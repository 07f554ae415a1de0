// korvex-run --json --package on bundled projects, the PDF read back with
// poppler's tools: the largest deflection, moment and shear of each problem
// as the runner's JSON gives them, every warning, every stage and problem,
// a title block on every page, embedded fonts, figures without pictures,
// and the paper of the locale or of --paper.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run {
  int status = -1;
  QString out;
  QString err;
};

Run RunProgram(const QString& program, const QStringList& args,
               const QStringList& environment = {}) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  for (const QString& e : environment)
    env.insert(e.section(QLatin1Char('='), 0, 0), e.section(QLatin1Char('='), 1));
  p.setProcessEnvironment(env);
  p.start(program, args);
  if (!p.waitForFinished(120000)) return {};
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
          QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}

QString Runner() {
  return qEnvironmentVariable("KORVEX_BIN_DIR") + QStringLiteral("/korvex-run");
}

// Copies `file` of the source tree (a path under it) to `target`.
bool CopySourceFile(const QString& file, const QString& target) {
  return QFile::copy(qEnvironmentVariable("KORVEX_SOURCE_DIR") + QLatin1Char('/') + file, target);
}

const QString kCantilever = QStringLiteral("examples/cantilever-sheet-pile/cantilever.kv5d");

QString Simplified(const QString& s) {
  return s.simplified();
}

// The text of the PDF, laid out as on the page (one table row a line).
QString PdfText(const QString& pdf) {
  return RunProgram(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
      .out;
}

// The part of the results that belongs to problem `name`: from its heading
// to the next problem's heading (or the appendix).
QString Section(const QString& text, const QStringList& names, int i) {
  const qsizetype results = text.indexOf(QStringLiteral("3 Results"));
  const QRegularExpression start(
      QStringLiteral("^") + QRegularExpression::escape(names[i]) + QStringLiteral("(:.*)?$"),
      QRegularExpression::MultilineOption);
  const auto m = start.match(text, results);
  if (results < 0 || !m.hasMatch()) return {};
  qsizetype end =
      text.indexOf(QStringLiteral("Appendix: results station by station"), m.capturedEnd());
  if (i + 1 < names.size()) {
    const QRegularExpression next(
        QStringLiteral("^") + QRegularExpression::escape(names[i + 1]) + QStringLiteral("(:.*)?$"),
        QRegularExpression::MultilineOption);
    const auto n = next.match(text, m.capturedEnd());
    if (n.hasMatch()) end = n.capturedStart();
  }
  return text.mid(m.capturedStart(), end < 0 ? -1 : end - m.capturedStart());
}

// A value of the JSON as the package prints it: four significant digits.
QString Printed(double v) {
  return QString::number(v, 'g', 4);
}

}  // namespace

class PackagePdfTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
      QSKIP("poppler-utils (pdftotext, pdfimages, pdffonts) is not installed");
  }

  void PackageHoldsTheRunnersResults_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("problems");
    QTest::newRow("english cantilever")
        << QStringLiteral("examples/cantilever-sheet-pile/cantilever.kv5d")
        << QStringList{QStringLiteral("Analysis")};
    QTest::newRow("SI tieback with a warning")
        << QStringLiteral("examples/tied-back-soldier-pile/soldier-pile.kv5d")
        << QStringList{QStringLiteral("Analysis")};
    QTest::newRow("three stages") << QStringLiteral(
                                         "examples/three-stage-excavation/excavation.kv5d")
                                  << QStringList{QStringLiteral("Stage 1"),
                                                 QStringLiteral("Stage 2"),
                                                 QStringLiteral("Stage 3")};
    QTest::newRow("short and long term")
        << QStringLiteral("tests/golden/long-term-pair/long-term.kv5d")
        << QStringList{QStringLiteral("Short-term"), QStringLiteral("Long-term")};
  }

  void PackageHoldsTheRunnersResults() {
    QFETCH(QString, file);
    QFETCH(QStringList, problems);
    QTemporaryDir dir;
    const QString data = dir.filePath(QFileInfo(file).fileName());
    QVERIFY(CopySourceFile(file, data));
    const QString pdf = dir.filePath(QStringLiteral("package.pdf"));
    const Run r = RunProgram(Runner(), {QStringLiteral("--json"), QStringLiteral("--package"), pdf,
                                        QStringLiteral("--paper"), QStringLiteral("a4"), data});
    QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
    QVERIFY2(r.err.contains(QStringLiteral("  package ") + pdf), qPrintable(r.err));
    const QJsonArray runs = QJsonDocument::fromJson(r.out.toUtf8()).array();
    QCOMPARE(runs.size(), 1);
    const QJsonArray json = runs[0].toObject()[QStringLiteral("problems")].toArray();
    QCOMPARE(json.size(), problems.size());

    const QString text = PdfText(pdf);
    QVERIFY(!text.isEmpty());
    for (int i = 0; i < problems.size(); ++i) {
      const QJsonObject p = json[i].toObject();
      const QString section = Section(text, problems, i);
      QVERIFY2(!section.isEmpty(), qPrintable(problems[i]));
      const QJsonObject units = p[QStringLiteral("units")].toObject();
      const QString length = units[QStringLiteral("length")].toString();
      const struct {
        const char* row;
        const char* key;
        const char* unit;
      } rows[] = {{"Deflection", "max_deflection", "deflection"},
                  {"Bending moment", "max_moment", "moment"},
                  {"Shear", "max_shear", "force"}};
      for (const auto& row : rows) {
        const QJsonObject e = p[QLatin1String(row.key)].toObject();
        const QRegularExpression line(
            QStringLiteral("^\\s*") + QLatin1String(row.row) + QStringLiteral("\\s+") +
                QRegularExpression::escape(Printed(e[QStringLiteral("value")].toDouble())) +
                QStringLiteral("\\s+") +
                QRegularExpression::escape(units[QLatin1String(row.unit)].toString()) +
                QStringLiteral("\\s+") +
                QRegularExpression::escape(Printed(e[QStringLiteral("depth")].toDouble())) +
                QStringLiteral("\\s+") + QRegularExpression::escape(length) +
                QStringLiteral("\\s*$"),
            QRegularExpression::MultilineOption);
        QVERIFY2(line.match(section).hasMatch(),
                 qPrintable(problems[i] + QLatin1Char('/') + QLatin1String(row.key) + ": " +
                            QJsonDocument(e).toJson(QJsonDocument::Compact) + "\n" + section));
      }
      // Every warning and every condition, whole (a long one wraps).
      for (const char* list : {"warnings", "conditions"})
        for (const QJsonValue w : p[QLatin1String(list)].toArray())
          QVERIFY2(Simplified(section).contains(Simplified(w.toString())),
                   qPrintable(problems[i] + ": " + w.toString()));
      // Closed, and in how many passes.
      const int passes = p[QStringLiteral("passes")].toInt();
      QVERIFY(section.contains(p[QStringLiteral("closed")].toBool()
                                   ? QStringLiteral("The iteration closed in %1 pass").arg(passes)
                                   : QStringLiteral("stopped after %1 pass").arg(passes)));
      // Every tieback's force per tieback.
      for (const QJsonValue t : p[QStringLiteral("tiebacks")].toArray())
        QVERIFY2(section.contains(Printed(t[QStringLiteral("per_tieback")].toDouble())),
                 qPrintable(problems[i]));
      // The appendix has the problem's station table.
      QVERIFY(text.contains(problems[i] + QStringLiteral(": results at every station")));
    }
    // The warnings of the runner's summary are those of the report: none is
    // left out of the package (the soldier-pile wall has one).
    if (file.contains(QStringLiteral("soldier-pile")))
      QVERIFY(!json[0].toObject()[QStringLiteral("warnings")].toArray().isEmpty());

    // A title block on every page: "Page n of m" for n = 1 … m.
    static const QRegularExpression page_of(QStringLiteral("Page (\\d+) of (\\d+)"));
    QList<int> seen;
    int total = 0;
    for (auto it = page_of.globalMatch(text); it.hasNext();) {
      const auto m = it.next();
      seen.push_back(m.captured(1).toInt());
      total = m.captured(2).toInt();
    }
    QVERIFY(total >= 3);
    QCOMPARE(seen.size(), total);
    for (int n = 1; n <= total; ++n) QCOMPARE(seen[n - 1], n);
    QCOMPARE(text.count(QStringLiteral("Data file: ") + QFileInfo(file).fileName()), total);
    QCOMPARE(text.count(QStringLiteral("Korvex 2015.5.15, engine 2015.5.15")), total);

    // The date and time of the analysis are the report's.
    QFile report(QString(data).replace(QStringLiteral(".kv5d"), QStringLiteral(".kv5o")));
    QVERIFY(report.open(QIODevice::ReadOnly));
    static const QRegularExpression stamp(
        QStringLiteral("Date:\\s+(\\w+ \\d+, \\d{4})\\s+Time:\\s+(\\d\\d:\\d\\d):\\d\\d"));
    const auto when = stamp.match(QString::fromLatin1(report.readAll()));
    QVERIFY(when.hasMatch());
    const QDate date = QLocale::c().toDate(when.captured(1), QStringLiteral("MMMM d, yyyy"));
    QVERIFY(date.isValid());
    QCOMPARE(text.count(QStringLiteral("Analysed: ") + date.toString(Qt::ISODate) +
                        QLatin1Char(' ') + when.captured(2)),
             total);

    // The figures are drawn, not pictures: their axis captions are text,
    // and the file holds no image at all.
    QVERIFY(text.contains(QStringLiteral("Bending Moment")));
    QVERIFY(text.contains(QStringLiteral("Depth")));
    const Run images = RunProgram(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    QCOMPARE(images.status, 0);
    QCOMPARE(images.out.trimmed().split(QLatin1Char('\n')).size(), 2);  // the heading only
    // Every font is embedded.
    const Run fonts = RunProgram(QStringLiteral("pdffonts"), {pdf});
    QCOMPARE(fonts.status, 0);
    const QStringList font_lines = fonts.out.trimmed().split(QLatin1Char('\n')).mid(2);
    QVERIFY(!font_lines.isEmpty());
    for (const QString& l : font_lines) {
      const QStringList cols = l.split(QLatin1Char(' '), Qt::SkipEmptyParts);
      // name type... encoding emb sub uni object ID: "emb" is 5th from the end.
      QVERIFY2(cols.size() >= 6 && cols[cols.size() - 5] == QStringLiteral("yes"), qPrintable(l));
    }
  }

  // The package of every bundled example, read as a checker reads it: the
  // conventions and the units of the results on their first page, every
  // quantity of the results (figures and tables) in the one unit those
  // conventions give it, the generated loads and springs where the soil's
  // pressure or curves are generated, the limitations, and no mark left
  // unexplained ("(*)", "SEE NOTES") nor a conversion's 999.99999.
  void EveryExampleReadsWithoutAQuestion_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("pressure");  // generated earth pressure
    QTest::addColumn<bool>("curves");    // generated p-y curves
    const QDir examples(qEnvironmentVariable("KORVEX_SOURCE_DIR") + QStringLiteral("/examples"));
    // What each example generates from its soil layers.
    const QMap<QString, QPair<bool, bool>> generated = {
        {QStringLiteral("cantilever.kv5d"), {false, false}},
        {QStringLiteral("sheet-pile-sand.kv5d"), {true, true}},
        {QStringLiteral("socketed-wall.kv5d"), {true, true}},
        {QStringLiteral("soldier-pile-clay.kv5d"), {true, true}},
        {QStringLiteral("excavation.kv5d"), {false, false}},
        {QStringLiteral("tied-back-layered.kv5d"), {true, true}},
        {QStringLiteral("soldier-pile.kv5d"), {false, false}}};
    int found = 0;
    for (const QString& dir : examples.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
      for (const QString& f : QDir(examples.filePath(dir)).entryList({QStringLiteral("*.kv5d")})) {
        QVERIFY2(generated.contains(f), qPrintable(f + ": a bundled example this test must know"));
        QTest::newRow(qPrintable(f)) << QStringLiteral("examples/") + dir + QLatin1Char('/') + f
                                     << generated[f].first << generated[f].second;
        ++found;
      }
    QCOMPARE(found, generated.size());
  }

  void EveryExampleReadsWithoutAQuestion() {
    QFETCH(QString, file);
    QFETCH(bool, pressure);
    QFETCH(bool, curves);
    QTemporaryDir dir;
    const QString source = qEnvironmentVariable("KORVEX_SOURCE_DIR") + QLatin1Char('/') + file;
    // A staged example brings its stage files.
    for (const QFileInfo& f : QDir(QFileInfo(source).path()).entryInfoList(QDir::Files))
      QVERIFY(QFile::copy(f.filePath(), dir.filePath(f.fileName())));
    const QString data = dir.filePath(QFileInfo(file).fileName());
    const QString pdf = dir.filePath(QStringLiteral("package.pdf"));
    const Run r = RunProgram(Runner(), {QStringLiteral("--package"), pdf, data});
    QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
    const QString text = PdfText(pdf);
    for (const char* mark : {"(*)", "SEE NOTES", "99999", ".00000"})
      QVERIFY2(!text.contains(QLatin1String(mark)), mark);

    // The conventions open the results, with the unit of each quantity.
    const qsizetype results = text.indexOf(QStringLiteral("3 Results"));
    QVERIFY(results > 0);
    const QString after = text.mid(results);
    QVERIFY(after.contains(QStringLiteral("Conventions")));
    QVERIFY(after.contains(QStringLiteral("Positive directions")));
    QVERIFY(after.contains(QStringLiteral("Tieback forces are tension positive")));
    QVERIFY(after.contains(QStringLiteral("is half the wall's")));
    const auto unit_of = [&after](const QString& quantity) {
      const QRegularExpression row(QStringLiteral("^\\s*") + QRegularExpression::escape(quantity) +
                                       QStringLiteral("\\s+(\\S+)\\s*$"),
                                   QRegularExpression::MultilineOption);
      return row.match(after).captured(1);
    };
    const QString length = unit_of(QStringLiteral("Depths and lengths"));
    const QString deflection = unit_of(QStringLiteral("Deflection"));
    const QString moment = unit_of(QStringLiteral("Bending moment"));
    const QString force =
        unit_of(QStringLiteral("Shear, net reaction per station, tieback forces"));
    const QString line_load =
        unit_of(QStringLiteral("Earth pressure and p-y resistance per length of wall"));
    for (const QString& u : {length, deflection, moment, force, line_load}) QVERIFY(!u.isEmpty());
    // Every result named with a unit, in the figures' axes and the tables'
    // heads alike, has that unit.
    const QList<QPair<QString, QString>> quantities = {
        {QStringLiteral("Depth"), length},
        {QStringLiteral("Depth of the station"), length},
        {QStringLiteral("Deflection"), deflection},
        {QStringLiteral("Deflection, y"), deflection},
        {QStringLiteral("Bending Moment"), moment},
        {QStringLiteral("Moment"), moment},
        {QStringLiteral("Shear"), force},
        {QStringLiteral("Net Reaction per Station"), force},
        {QStringLiteral("Net reaction per station"), force},
        {QStringLiteral("Distributed Load"), line_load},
        {QStringLiteral("Soil Resistance, p"), line_load},
        {QStringLiteral("Ultimate resistance pu"), line_load}};
    int named = 0;
    for (const auto& [quantity, unit] : quantities) {
      const QRegularExpression use(QStringLiteral("\\b") + QRegularExpression::escape(quantity) +
                                   QStringLiteral(" \\(([^)]+)\\)"));
      for (auto it = use.globalMatch(after); it.hasNext();) {
        const auto m = it.next();
        QVERIFY2(m.captured(1) == unit,
                 qPrintable(file + ": " + m.captured(0) + ", where the conventions give " + unit));
        ++named;
      }
    }
    QVERIFY(named >= 8);

    // The generated loads and springs, where the soil makes them.
    QVERIFY(text.contains(QStringLiteral("4 Generated loads and springs")));
    QCOMPARE(text.contains(QStringLiteral(": working layers (the layers split")), pressure);
    QCOMPARE(text.contains(QStringLiteral("applied earth pressure per length of wall")), pressure);
    QCOMPARE(text.contains(
                 QRegularExpression(QStringLiteral(": generated p-y curves \\(\\d+ curves?\\)"))),
             curves);
    if (!pressure && !curves)
      QVERIFY(text.contains(QStringLiteral("None: the earth pressure and the p-y curves")));
    QVERIFY(text.contains(QStringLiteral("6 Assumptions and limitations")));
    QVERIFY(text.contains(QStringLiteral("1. Static loading.")));
    // The checker's block.
    for (const char* field : {"Prepared by", "Checked by", "Revision"})
      QVERIFY2(text.contains(QLatin1String(field)), field);
  }

  // A4 or Letter: the locale's, unless --paper says. Sizes in points as
  // the PDF's MediaBox gives them (A4, 210 x 297 mm, in whole points).
  void PaperOfTheLocaleOrTheOption_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("size");
    QTest::newRow("US locale") << QStringLiteral("en_US.UTF-8") << QString()
                               << QStringLiteral("612 x 792");
    QTest::newRow("German locale")
        << QStringLiteral("de_DE.UTF-8") << QString() << QStringLiteral("595 x 842");
    QTest::newRow("US locale, --paper a4")
        << QStringLiteral("en_US.UTF-8") << QStringLiteral("a4") << QStringLiteral("595 x 842");
    QTest::newRow("German locale, --paper letter")
        << QStringLiteral("de_DE.UTF-8") << QStringLiteral("letter") << QStringLiteral("612 x 792");
  }

  void PaperOfTheLocaleOrTheOption() {
    QFETCH(QString, locale);
    QFETCH(QString, paper);
    QFETCH(QString, size);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("cantilever.kv5d"));
    QVERIFY(CopySourceFile(kCantilever, data));
    const QString pdf = dir.filePath(QStringLiteral("package.pdf"));
    QStringList args{QStringLiteral("--package"), pdf};
    if (!paper.isEmpty()) args << QStringLiteral("--paper") << paper;
    args << data;
    const Run r = RunProgram(
        Runner(), args, {QStringLiteral("LC_ALL=") + locale, QStringLiteral("LANG=") + locale});
    QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
    const Run info = RunProgram(QStringLiteral("pdfinfo"), {pdf});
    static const QRegularExpression page_size(QStringLiteral("Page size:\\s+([\\d.]+ x [\\d.]+)"));
    QCOMPARE(page_size.match(info.out).captured(1), size);
    // The numbers keep "." whatever the locale, the figures' too.
    const QString text = PdfText(pdf);
    QVERIFY(text.contains(QStringLiteral("Increment length")));
    const auto comma = QRegularExpression(QStringLiteral("\\d,\\d")).match(text);
    QVERIFY2(!comma.hasMatch(), qPrintable(text.mid(comma.capturedStart() - 40, 80)));
  }

  // Wrong use of the options is refused before anything is analysed.
  void RefusedOptions_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("paper without a package")
        << QStringList{QStringLiteral("--paper"), QStringLiteral("a4")}
        << QStringLiteral("--paper is the paper of --package");
    QTest::newRow("unknown paper")
        << QStringList{QStringLiteral("--package"), QStringLiteral("p.pdf"),
                       QStringLiteral("--paper"), QStringLiteral("legal")}
        << QStringLiteral("--paper is a4 or letter, not \"legal\"");
    QTest::newRow("package without a name") << QStringList{QStringLiteral("--package")}
                                            << QStringLiteral("--package needs a PDF file name");
  }

  void RefusedOptions() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("cantilever.kv5d"));
    QVERIFY(CopySourceFile(kCantilever, data));
    // The file last, except where the option that needs a value ends the line.
    QStringList all = args;
    if (!args.endsWith(QStringLiteral("--package"))) all << data;
    const Run r = RunProgram(Runner(), all);
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("cantilever.kv5o"))));
  }

  // Two data files make two packages of one name: refused.
  void OneDataFileOnly() {
    QTemporaryDir dir;
    QStringList files;
    for (const char* name : {"a.kv5d", "b.kv5d"}) {
      files << dir.filePath(QLatin1String(name));
      QVERIFY(CopySourceFile(kCantilever, files.back()));
    }
    const Run r = RunProgram(
        Runner(),
        QStringList{QStringLiteral("--package"), dir.filePath(QStringLiteral("p.pdf"))} + files);
    QCOMPARE(r.status, 2);
    QVERIFY(r.err.contains(QStringLiteral("--package takes one data file")));
  }

  // A package that cannot be written says so and fails the run.
  void UnwritablePackage() {
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("cantilever.kv5d"));
    QVERIFY(CopySourceFile(kCantilever, data));
    const QString pdf = dir.filePath(QStringLiteral("no-such-folder/package.pdf"));
    const Run r = RunProgram(Runner(), {QStringLiteral("--package"), pdf, data});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QStringLiteral("korvex-run: no package: ") + pdf +
                            QStringLiteral(" cannot be written.")),
             qPrintable(r.err));
    QVERIFY(!QFile::exists(pdf));
    // The analysis itself was written.
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("cantilever.kv5o"))));
  }
};

QTEST_GUILESS_MAIN(PackagePdfTest)
#include "package_pdf_test.moc"
