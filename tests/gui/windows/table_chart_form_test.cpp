// The curve-table window: the chart follows the table, the file and
// clipboard controls fill it.
#include "korvex/windows/table_chart_form.h"

#include <QApplication>
#include <QAreaSeries>
#include <QCategoryAxis>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "korvex/tables/curve_text_reader.h"
#include "korvex/tables/grid_table_chart.h"
#include "korvex/tables/table_column.h"
#include "korvex/windows/main_form.h"
#include "test_window_host.h"
#include "typing.h"

using korvex::tables::TGridTable;
using korvex::tables::TGridTableChart;
using korvex::ui::CreateTableWindow;
using korvex::ui::TTableChartForm;
using korvex::ui::TTableForm;
using korvex::ui::test::TestWindowHost;
using korvex::ui::test::Type;

namespace {

const QString kShots = QStringLiteral("/tmp/shots-export");

// The point table of the first curve of a curve set (moment-EI or p-y).
TGridTableChart& FirstCurve(TGridTable& set) {
  if (set.RowCount() < 1) set.SetRowCount(1);
  TGridTableChart* curve = nullptr;
  for (int c = 0; c < set.ColumnCount() && curve == nullptr; ++c)
    if (dynamic_cast<korvex::tables::TTableColumn*>(&set.Column(c)) != nullptr)
      curve = dynamic_cast<TGridTableChart*>(set.Cell(c, 0).GetSubTable());
  if (curve == nullptr) throw std::runtime_error("no curve table");
  return *curve;
}

void Fill(TGridTable& t, const std::vector<std::pair<double, double>>& rows) {
  t.SetRowCount(static_cast<int>(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    t.Column(0).SetReal(static_cast<int>(i), rows[i].first);
    t.Column(1).SetReal(static_cast<int>(i), rows[i].second);
  }
}

std::unique_ptr<TTableChartForm> Open(TestWindowHost& host, TGridTableChart& table) {
  auto form = std::make_unique<TTableChartForm>(table, host);
  form->show();
  form->activateWindow();
  if (!QTest::qWaitForWindowExposed(form.get())) return nullptr;
  return form;
}

QList<QPointF> Points(const TTableChartForm& form) {
  return form.Chart()->Curve()->points();
}

}  // namespace

class TableChartFormTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale::c()); }

  void TypingAPointMovesTheChart() {
    TestWindowHost host;
    TGridTableChart& mei = FirstCurve(host.Tables().MEICurves());
    Fill(mei, {{0, 5e6}, {100, 5e6}, {200, 5e6}});
    auto form = Open(host, mei);
    QVERIFY(form && form->Chart() != nullptr);

    // A flat curve: the second point a little higher, the left axis fixed
    // to the band of 10 % in the scientific format.
    QCOMPARE(Points(*form).size(), 3);
    QCOMPARE(Points(*form)[1].y(), 5.005e6);
    QCategoryAxis* left = form->Chart()->LeftAxis();
    QCOMPARE(left->min(), 4.5e6);
    QCOMPARE(left->max(), 5.5e6);
    QVERIFY(left->categoriesLabels().contains("5.0E6"));
    QCOMPARE(left->titleText(), QString("Flexural rigidity (lbs-in^2)"));
    QCOMPARE(form->Chart()->BottomAxis()->titleText(), QString("Bending moment (lbs-in)"));

    // Typing an EI moves the last point and frees the axis.
    Type(*form, 2, 1, "4e6");
    QCOMPARE(static_cast<double>(mei.Column(1).GetReal(2)), 4e6);
    QCOMPARE(Points(*form)[2], QPointF(200, 4e6));
    QCOMPARE(Points(*form)[1], QPointF(100, 5e6));
    QCOMPARE(left->min(), 4e6);
    QCOMPARE(left->max(), 5e6);

    QVERIFY(host.dialogs.messages.empty());

    // A moment typed out of order is drawn in its place along X (and said
    // to be out of order: see TypedPointsOutOfOrderAreNamed).
    Type(*form, 0, 0, "150");
    QCOMPARE(Points(*form)[0], QPointF(100, 5e6));
    QCOMPARE(Points(*form)[1], QPointF(150, 5e6));
    QCOMPARE(Points(*form)[2], QPointF(200, 4e6));
    QTRY_COMPARE(host.dialogs.messages.size(), std::size_t{1});

    // Adding a row adds a point at (0, 0), without a message.
    QTest::mouseClick(form->findChild<QPushButton*>("AddRow"), Qt::LeftButton);
    QCOMPARE(Points(*form).size(), 4);
    QCOMPARE(Points(*form)[0], QPointF(0, 0));
    QTest::qWait(20);
    QCOMPARE(host.dialogs.messages.size(), std::size_t{1});
  }

  // A stored cell that folds the curve back, or makes a p-y curve push, is
  // named in a message once the cell is stored; the value stays so that the
  // curve can be typed point by point.
  void TypedPointsOutOfOrderAreNamed() {
    TestWindowHost host;
    TGridTableChart& py = FirstCurve(host.Tables().ExternalPYCurves());
    Fill(py, {{-0.2, 80}, {-0.05, 20}, {0.1, -50}});
    auto form = Open(host, py);
    QVERIFY(form != nullptr);
    // The third point of the curve typed in the second row.
    Type(*form, 1, 0, "-0.3");
    QTRY_COMPARE(host.dialogs.messages.size(), std::size_t{1});
    QCOMPARE(host.dialogs.messages[0],
             std::string("The deflection y of point 2, -0.3, is not greater than the deflection "
                         "y of point 1, -0.2.\nThe points of a p-y curve go in increasing "
                         "deflection; out of order the curve folds back and the analysis "
                         "refuses it.\nThe value is kept, so that the curve can be typed point "
                         "by point; correct it before running the analysis."));
    QCOMPARE(static_cast<double>(py.Column(0).GetReal(1)), -0.3);
    // Put right: no further message.
    Type(*form, 1, 0, "-0.05");
    QTest::qWait(20);
    QCOMPARE(host.dialogs.messages.size(), std::size_t{1});
    // The resistance given the sign of the deflection pushes.
    Type(*form, 2, 1, "50");
    QTRY_COMPARE(host.dialogs.messages.size(), std::size_t{2});
    QVERIFY(QString::fromStdString(host.dialogs.messages[1])
                .startsWith("The soil resistance p grows from point 2 (20) to point 3 (50)"));
    QCOMPARE(static_cast<double>(py.Column(1).GetReal(2)), 50.0);

    // A file read into the table is checked before the run, not cell by cell.
    QTemporaryDir dir;
    const QString path = dir.filePath("curve.txt");
    {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("y p\n0.1 0\n-0.1 0\n");
    }
    form->FileNameEdit()->setText(path);
    form->ReadValuesFromFile();
    QCOMPARE(py.RowCount(), 2);
    QTest::qWait(20);
    QCOMPARE(host.dialogs.messages.size(), std::size_t{2});
  }

  // Under a decimal-comma locale the message gives the numbers as the grid
  // shows them.
  void MessageNumbersFollowTheLocale() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TestWindowHost host;
    TGridTableChart& py = FirstCurve(host.Tables().ExternalPYCurves());
    Fill(py, {{-0.2, 80}, {-0.05, 20}, {0.1, -50}});
    auto form = Open(host, py);
    QVERIFY(form != nullptr);
    Type(*form, 1, 0, "-0,3");
    QCOMPARE(static_cast<double>(py.Column(0).GetReal(1)), -0.3);
    QTRY_COMPARE(host.dialogs.messages.size(), std::size_t{1});
    QVERIFY(QString::fromStdString(host.dialogs.messages[0])
                .startsWith("The deflection y of point 2, -0,3, is not greater than the "
                            "deflection y of point 1, -0,2."));
    QLocale::setDefault(QLocale::c());
  }

  // The chart of a p-y curve shades the quadrants of a resisting curve
  // (y < 0 with p > 0, y > 0 with p < 0) and names them; a moment-EI curve
  // has none.
  void PYChartMarksTheQuadrantsOfAResistingCurve() {
    TestWindowHost host;
    TGridTableChart& py = FirstCurve(host.Tables().ExternalPYCurves());
    Fill(py, {{-0.15, 191}, {0, 0}, {0.15, -191}});
    auto form = Open(host, py);
    QVERIFY(form && form->Chart() != nullptr);
    korvex::ui::CurveChartView& chart = *form->Chart();
    QVERIFY(chart.BackfillQuadrant()->isVisible());
    QVERIFY(chart.ExcavationQuadrant()->isVisible());
    QCOMPARE(chart.BackfillQuadrant()->upperSeries()->points(),
             (QList<QPointF>{{-0.15, 191}, {0, 191}}));
    QCOMPARE(chart.BackfillQuadrant()->lowerSeries()->points(),
             (QList<QPointF>{{-0.15, 0}, {0, 0}}));
    QCOMPARE(chart.ExcavationQuadrant()->upperSeries()->points(),
             (QList<QPointF>{{0, 0}, {0.15, 0}}));
    QCOMPARE(chart.ExcavationQuadrant()->lowerSeries()->points(),
             (QList<QPointF>{{0, -191}, {0.15, -191}}));
    QCOMPARE(chart.QuadrantLabel(0)->text(), QString("y < 0, p > 0"));
    QCOMPARE(chart.QuadrantLabel(1)->text(), QString("y > 0, p < 0"));
    QTRY_VERIFY(chart.QuadrantLabel(0)->isVisible());
    QVERIFY(chart.QuadrantLabel(1)->isVisible());
    // The label of the backfill quadrant sits left of and above the origin.
    const QPointF origin = chart.chart()->mapToPosition(QPointF(0, 0), chart.Curve());
    QVERIFY(chart.QuadrantLabel(0)->pos().x() < origin.x());
    QVERIFY(chart.QuadrantLabel(0)->pos().y() < origin.y());
    QVERIFY(chart.QuadrantLabel(1)->pos().x() > origin.x());
    QVERIFY(chart.QuadrantLabel(1)->pos().y() > origin.y());

    // A curve on the excavation side only: its quadrant alone is in view.
    Fill(py, {{0.01, -5}, {0.1, -50}});
    form->UpdateChart();
    QVERIFY(!chart.BackfillQuadrant()->isVisible());
    QVERIFY(chart.ExcavationQuadrant()->isVisible());

    TGridTableChart& mei = FirstCurve(host.Tables().MEICurves());
    Fill(mei, {{0, 8.4e9}, {1e6, 7.9e9}});
    auto mei_form = Open(host, mei);
    QVERIFY(mei_form && mei_form->Chart() != nullptr);
    QVERIFY(!mei_form->Chart()->BackfillQuadrant()->isVisible());
    QVERIFY(!mei_form->Chart()->ExcavationQuadrant()->isVisible());
    QVERIFY(!mei_form->Chart()->QuadrantLabel(0)->isVisible());
  }

  void AxisTitlesFollowTheUnits() {
    TestWindowHost host;
    TGridTable& sets = host.Tables().ExternalPYCurves();
    sets.SetUnits(2);
    TGridTableChart& py = FirstCurve(sets);
    auto form = Open(host, py);
    QVERIFY(form && form->Chart() != nullptr);
    QCOMPARE(form->Chart()->BottomAxis()->titleText(), QString("Lateral Deflection, y (*) (m)"));
    QCOMPARE(form->Chart()->LeftAxis()->titleText(), QString("Soil Resistance, p (kN/m)"));
  }

  void FileAndClipboardFillTheTable() {
    TestWindowHost host;
    TGridTableChart& py = FirstCurve(host.Tables().ExternalPYCurves());
    auto form = Open(host, py);
    QVERIFY(form && form->FileNameEdit() != nullptr);
    QVERIFY(form->FileNameEdit()->text().isEmpty());
    QVERIFY(!form->ReadFileButton()->isEnabled());
    QVERIFY(!form->ViewEditButton()->isEnabled());

    QTemporaryDir dir;
    const QString path = dir.filePath("curve.txt");
    {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("Deflection Resistance\n0 0\n0.5, 100\n1.0\t150\n");
    }
    form->ask_open_path = [&](const QString&) { return path; };
    QTest::mouseClick(form->BrowseButton(), Qt::LeftButton);
    QCOMPARE(form->FileNameEdit()->text(), path);
    QVERIFY(form->ReadFileButton()->isEnabled());
    QVERIFY(form->ViewEditButton()->isEnabled());
    QTest::mouseClick(form->ReadFileButton(), Qt::LeftButton);
    QCOMPARE(py.RowCount(), 3);
    QCOMPARE(form->Grid()->model()->rowCount(), 3);
    QCOMPARE(Points(*form), (QList<QPointF>{{0, 0}, {0.5, 100}, {1.0, 150}}));

    // The clipboard: two lines ended by CR LF.
    QApplication::clipboard()->setText("0 0\r\n2 300\r\n");
    QTest::mouseClick(form->PasteButton(), Qt::LeftButton);
    QCOMPARE(py.RowCount(), 2);
    QCOMPARE(Points(*form), (QList<QPointF>{{0, 0}, {2, 300}}));
    QVERIFY(host.dialogs.messages.empty());

    // Each fill is one edit of the project, undone by its name.
    QCOMPARE(host.Document().UndoText(), std::string("Paste values from Clipboard"));
    host.Document().Undo();
    QCOMPARE(py.RowCount(), 3);
    QCOMPARE(Points(*form), (QList<QPointF>{{0, 0}, {0.5, 100}, {1.0, 150}}));
    QCOMPARE(host.Document().UndoText(), std::string("Read values from File"));
    host.Document().Redo();
    QCOMPARE(Points(*form), (QList<QPointF>{{0, 0}, {2, 300}}));

    QApplication::clipboard()->clear();
    QTest::mouseClick(form->PasteButton(), Qt::LeftButton);
    QCOMPARE(host.dialogs.messages, std::vector<std::string>{"There is no text on the Clipboard"});

    // The editor that cannot start, and a file removed after it was chosen.
    form->start_editor = [](const QString&) { return false; };
    QTest::mouseClick(form->ViewEditButton(), Qt::LeftButton);
    QCOMPARE(host.dialogs.messages.back(),
             std::string("An error occurred in running the Word Processor"));
    QFile::remove(path);
    form->ReadValuesFromFile();
    QVERIFY(QString::fromStdString(host.dialogs.messages.back()).contains(path));
    QCOMPARE(py.RowCount(), 2);
    QVERIFY(!form->ReadFileButton()->isEnabled());  // the file is gone
  }

  void WindowKindFollowsTheTable() {
    TestWindowHost host;
    std::unique_ptr<TTableForm> curve(
        CreateTableWindow(FirstCurve(host.Tables().MEICurves()), host));
    auto* chart_form = qobject_cast<TTableChartForm*>(curve.get());
    QVERIFY(chart_form != nullptr);
    QVERIFY(chart_form->Chart() != nullptr);
    QVERIFY(chart_form->PasteButton() != nullptr);
    // The curve sets are chart tables without a chart or file controls.
    std::unique_ptr<TTableForm> sets(CreateTableWindow(host.Tables().MEICurves(), host));
    auto* sets_form = qobject_cast<TTableChartForm*>(sets.get());
    QVERIFY(sets_form != nullptr);
    QVERIFY(sets_form->Chart() == nullptr);
    QVERIFY(sets_form->PasteButton() == nullptr);
    std::unique_ptr<TTableForm> plain(CreateTableWindow(host.Tables().WallStiffness(), host));
    QVERIFY(qobject_cast<TTableChartForm*>(plain.get()) == nullptr);
  }

  void Screenshot() {
    TestWindowHost host;
    TGridTableChart& mei = FirstCurve(host.Tables().MEICurves());
    Fill(mei,
         {{0, 8.4e9}, {5e5, 8.4e9}, {1e6, 7.9e9}, {1.5e6, 6.5e9}, {2e6, 4.8e9}, {2.5e6, 3.2e9}});
    auto form = Open(host, mei);
    QVERIFY(form != nullptr);
    QDir().mkpath(kShots);
    QVERIFY(form->grab().save(kShots + "/table_chart_form_mei.png"));
  }

  // The p-y curve window of the tied-back soldier-pile example with its note
  // and picture, to look at.
  void ScreenshotPYCurve() {
    TestWindowHost host;
    korvex::ui::SetTableComments(host.Tables());
    host.Tables().ExternalPYCurves().SetRowCount(0);  // new sets take the note and picture
    TGridTableChart& py = FirstCurve(host.Tables().ExternalPYCurves());
    Fill(py, {{-0.15, 191.08},
              {-0.08, 187.998},
              {-0.025, 127.576},
              {-0.01, 93.999},
              {-0.003, 62.926},
              {-0.0005, 34.629},
              {0, 0},
              {0.0005, -34.629},
              {0.003, -62.926},
              {0.01, -93.999},
              {0.025, -127.576},
              {0.08, -187.998},
              {0.15, -191.08}});
    auto form = Open(host, py);
    QVERIFY(form != nullptr);
    QVERIFY(form->findChild<QLabel*>("HelpPicture")->isVisible());
    form->resize(form->sizeHint().width() + 40, form->height() + 80);
    QTest::qWait(50);
    QDir().mkpath(kShots);
    QVERIFY(form->grab().save(kShots + "/table_chart_form_py.png"));
  }
};

QTEST_MAIN(TableChartFormTest)
#include "table_chart_form_test.moc"
