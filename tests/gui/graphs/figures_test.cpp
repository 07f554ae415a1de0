// korvex-run --figures on every bundled example: each graph the run makes
// available is written as a PNG picture, a vector PDF page (text operators,
// no picture of the page) and an SVG drawing, without a display.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "../windows/recording_dialogs.h"
#include "korvex/files/data_file_reader.h"
#include "korvex/plots/graph_set.h"
#include "korvex/project/program_data.h"
#include "korvex/project/project_tables.h"
#include "pdf_inspect.h"

namespace g = korvex::graphs;
namespace project = korvex::project;

namespace {

// Result of one runner call. The status stays -1 when the process timed out or did not exit
// normally, and `out` then holds whatever the process had printed.
struct Run {
  int status = -1;
  QString out;
};

// Starts korvex-run from KORVEX_BIN_DIR with the given arguments in `cwd` and waits up to two
// minutes. A timeout returns a default Run (status -1, empty output). A crash gives -1 together
// with the output read so far.
Run RunRunner(const QStringList& args, const QString& cwd) {
  QProcess p;
  p.setWorkingDirectory(cwd);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // No display and no platform chosen: the runner picks offscreen itself.
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  p.setProcessEnvironment(env);
  // stdout and stderr are merged so that `out` holds both. The failure messages print it, and the
  // checks below search it for written paths.
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(qEnvironmentVariable("KORVEX_BIN_DIR") + QStringLiteral("/korvex-run"), args);
  if (!p.waitForFinished(120000)) return {};
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
          QString::fromLocal8Bit(p.readAll())};
}

// The graphs a run makes available, by the reader and the rules.
std::vector<g::GraphKind> ExpectedGraphs(const QString& data, const QString& plot) {
  // The tables are loaded once per test process and shared by every later call. The result is
  // dereferenced without a check.
  static const auto tables = project::ProjectTables::FromFile(
      (qEnvironmentVariable("KORVEX_BIN_DIR") + QStringLiteral("/project_tables.ktd"))
          .toStdString());
  project::TProgramData p(*tables);
  korvex::ui::test::RecordingDialogs dialogs;
  const std::string path = data.toStdString();
  // The dialogs only record what the reader asks, so reading the whole file needs no display or
  // user.
  project::ReadWholeFile(p, path, project::FileVersionForPath(path), dialogs);
  g::GraphSet graphs;
  std::vector<g::GraphKind> out;
  // An unreadable plot file gives an empty list, which then fails the caller's check for at least
  // five graphs.
  if (!graphs.ReadPlotFile(plot.toStdString(), p, nullptr)) return out;
  // A graph is expected only when it is available and also has curves. Each one should then appear
  // as three figure files.
  for (const g::GraphKind k : g::kAllGraphs)
    if (graphs.Available(k) && graphs.Graph(k).HasCurves()) out.push_back(k);
  return out;
}

}  // namespace

class FiguresTest : public QObject {
  Q_OBJECT
 private slots:
  // Every .kv5d under the examples folder, subfolders included, is copied into a fresh temporary
  // folder. The runner's outputs then land there, not beside the source.
  void EveryExampleWritesEveryAvailableGraphThreeWays() {
    const QString source = qEnvironmentVariable("KORVEX_SOURCE_DIR");
    QDirIterator it(source + QStringLiteral("/examples"), {QStringLiteral("*.kv5d")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int examples = 0;
    while (it.hasNext()) {
      const QString example = it.next();
      const QString name = QFileInfo(example).completeBaseName();
      // The folder is removed at the end of each loop pass, so one example's figures cannot count
      // toward the next.
      QTemporaryDir dir;
      const QString data = dir.filePath(QFileInfo(example).fileName());
      QVERIFY(QFile::copy(example, data));
      const QString out = dir.filePath(QStringLiteral("figures"));
      const Run r = RunRunner({QStringLiteral("--figures"), out, data}, dir.path());
      QVERIFY2(r.status == 0, qPrintable(name + ": " + r.out));
      ++examples;

      // The plot file sits beside the copied data with the .kv5p extension. `replace` changes
      // every ".kv5d" in the path, not only the last one.
      const auto expected = ExpectedGraphs(
          data, QString(data).replace(QStringLiteral(".kv5d"), QStringLiteral(".kv5p")));
      // Every run has the result graphs at least.
      QVERIFY2(expected.size() >= 5, qPrintable(name));
      QStringList written = QDir(out).entryList(QDir::Files);
      // The graphs three ways, the side view three ways, and the 3-D view
      // where the display offers OpenGL (never on the offscreen platform).
      const bool view_3d = written.contains(QStringLiteral("3d-view.png"));
      // The test's own environment decides this: when it runs offscreen, a 3-D picture must not
      // have been written.
      QVERIFY(!view_3d || qEnvironmentVariable("QT_QPA_PLATFORM") != QStringLiteral("offscreen"));
      // Three files per graph, three side-view files, plus one 3-D picture if present. For
      // example, 6 graphs give 18 + 3 = 21 files, or 22 with 3d-view.png.
      QCOMPARE(written.size(), static_cast<int>(expected.size()) * 3 + 3 + (view_3d ? 1 : 0));
      // The runner must report the path of each side-view file it wrote.
      for (const char* ext : {".png", ".pdf", ".svg"})
        QVERIFY2(r.out.contains(out + QStringLiteral("/side-view") + QLatin1String(ext)),
                 qPrintable(name));
      const QImage side(out + QStringLiteral("/side-view.png"));
      QVERIFY2(!side.isNull() && side.width() >= 900, qPrintable(name));
      for (const g::GraphKind k : expected) {
        const QString stem = out + QLatin1Char('/') + QString::fromUtf8(g::FigureName(k).data());
        const QString what = name + QLatin1Char('/') + QString::fromUtf8(g::FigureName(k).data());
        QVERIFY2(r.out.contains(stem + QStringLiteral(".png")), qPrintable(what));
        // PNG: a picture with coloured curves, not only white and black.
        const QImage png(stem + QStringLiteral(".png"));
        QVERIFY2(!png.isNull() && png.width() >= 900, qPrintable(what));
        // Every third pixel in each direction is sampled. A pixel counts when its channels differ
        // by more than 80 (a colour) or its grey is below 60 (dark). Pure blue (0, 0, 255) counts,
        // mid grey (128, 128, 128) does not.
        int coloured = 0;
        for (int y = 0; y < png.height(); y += 3)
          for (int x = 0; x < png.width(); x += 3) {
            const QRgb p = png.pixel(x, y);
            if (std::max({qRed(p), qGreen(p), qBlue(p)}) -
                        std::min({qRed(p), qGreen(p), qBlue(p)}) >
                    80 ||
                qGray(p) < 60)
              ++coloured;
          }
        QVERIFY2(coloured > 200, qPrintable(what));
        // PDF: the page holds text and paths, no picture of the graph.
        const auto pdf = korvex::graphs::test::InspectPdf(stem + QStringLiteral(".pdf"));
        QVERIFY2(pdf.IsPdf(), qPrintable(what));
        QVERIFY2(pdf.HasText(), qPrintable(what));
        QVERIFY2(pdf.HasPaths(), qPrintable(what));
        // Any embedded image must stay under 100, so the graph cannot be a single picture placed
        // on the page.
        QVERIFY2(pdf.largest_image < 100, qPrintable(what));
        // Cross-multiplying compares aspect ratios without division rounding. A 1200×900 PNG
        // matches an 800×600 page, because 800·900 = 600·1200.
        QCOMPARE(pdf.page_width * png.height(), pdf.page_height * png.width());
        // SVG: text elements and drawn lines.
        QFile svg(stem + QStringLiteral(".svg"));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        const QByteArray text = svg.readAll();
        QVERIFY2(text.contains("<svg") && text.contains("<text"), qPrintable(what));
        QVERIFY2(text.contains("<polyline") || text.contains("<path"), qPrintable(what));
        // The deflection graph's SVG must also carry its caption as text.
        if (k == g::GraphKind::kDeflection) QVERIFY(text.contains("Deflection"));
      }
      // Copies of the pictures to look at.
      for (const QString& f : written)
        if (f.endsWith(QStringLiteral(".png")))
          QFile::copy(out + QLatin1Char('/') + f,
                      QStringLiteral("/tmp/shots-graphs/figure-") + name + QLatin1Char('-') + f);
    }
    // Seven examples at least. A wrong or empty KORVEX_SOURCE_DIR would otherwise let the loop
    // pass without checking anything.
    QVERIFY(examples >= 7);
  }

  // Runs one example plainly, then with --figures, and compares the two runs' output.
  void WithoutTheOptionNothingChanges() {
    const QString source = qEnvironmentVariable("KORVEX_SOURCE_DIR");
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("cantilever.kv5d"));
    QVERIFY(QFile::copy(source + QStringLiteral("/examples/cantilever-sheet-pile/cantilever.kv5d"),
                        data));
    const Run plain = RunRunner({data}, dir.path());
    QCOMPARE(plain.status, 0);
    // Lines starting with "  figure " must appear only when figures are asked for.
    QVERIFY(!plain.out.contains(QStringLiteral("  figure ")));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 4);  // data and three outputs
    // The same summary comes first with --figures.
    const Run with = RunRunner({QStringLiteral("--figures"), dir.filePath("f"), data}, dir.path());
    // The later startsWith check means --figures only appends to the summary; it never alters the
    // plain part.
    QCOMPARE(with.status, 0);
    QVERIFY(with.out.startsWith(plain.out));
    // The option needs its folder.
    QCOMPARE(RunRunner({QStringLiteral("--figures")}, dir.path()).status, 2);
  }

  // With two data files, each one's figures go into a subfolder of the --figures folder, named
  // after that file's base name.
  void SeveralFilesGetAFolderEach() {
    const QString source = qEnvironmentVariable("KORVEX_SOURCE_DIR");
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("cantilever.kv5d"));
    const QString b = dir.filePath(QStringLiteral("soldier-pile.kv5d"));
    QVERIFY(
        QFile::copy(source + QStringLiteral("/examples/cantilever-sheet-pile/cantilever.kv5d"), a));
    QVERIFY(QFile::copy(
        source + QStringLiteral("/examples/tied-back-soldier-pile/soldier-pile.kv5d"), b));
    // --json comes before --figures to show the two options combine.
    const Run r = RunRunner({QStringLiteral("--json"), QStringLiteral("--figures"),
                             dir.filePath(QStringLiteral("f")), a, b},
                            dir.path());
    QCOMPARE(r.status, 0);
    // One file from each subfolder is enough to show the names are kept apart.
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("f/cantilever/moment.pdf"))));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("f/soldier-pile/moment.svg"))));
  }
};

QTEST_MAIN(FiguresTest)
#include "figures_test.moc"
