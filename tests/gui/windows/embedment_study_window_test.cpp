// Computation > Embedment Study: the command in the menu, the range dialog,
// and the window the study of the open project opens.
#include "korvex/windows/embedment_study_window.h"

#include <QAction>
#include <QChart>
#include <QFont>
#include <QHeaderView>
#include <QLineSeries>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScatterSeries>
#include <QSpinBox>
#include <QTableView>
#include <QValueAxis>
#include <QtTest>
#include <algorithm>

#include "korvex/windows/main_form.h"
#include "main_window_fixture.h"

using korvex::ui::EmbedmentStudyWindow;
using korvex::ui::OpenEmbedmentStudy;

class EmbedmentStudyWindowTest : public QObject, korvex::ui::test::MainWindowFixture {
  Q_OBJECT

 private:
  // Returns the display text in `row` of the first column whose heading starts with `header`,
  // after line breaks in the heading are turned into spaces, so a heading split over two lines
  // still matches. When no column matches, qFatal stops the whole test run rather than failing one
  // slot.
  QString Cell(EmbedmentStudyWindow* w, int row, const QString& header) {
    QAbstractItemModel* m = w->Table()->model();
    for (int c = 0; c < m->columnCount(); ++c)
      if (m->headerData(c, Qt::Horizontal).toString().replace('\n', ' ').startsWith(header))
        return m->index(row, c).data().toString();
    qFatal("no column %s", qPrintable(header));
  }
  // The row the study marks as the wall's current embedment, found by "current" in its Mark cell;
  // -1 when no row carries it.
  int CurrentRow(EmbedmentStudyWindow* w) {
    for (int r = 0; r < w->Table()->model()->rowCount(); ++r)
      if (Cell(w, r, "Mark").contains("current")) return r;
    return -1;
  }

 private slots:
  void initTestCase() { StartSession(); }
  void init() { SetUpWindow(); }
  void cleanup() {
    // Puts the default locale back to C so the German locale set by the study test cannot change
    // how numbers read in later slots.
    QLocale::setDefault(QLocale::c());
    TearDownWindow();
  }

  void commandFollowsRunAnalysisInTheComputationMenu() {
    const QList<QAction*> actions = Form().Menu("ComputationMenu")->actions();
    const qsizetype run = actions.indexOf(A("CompRun"));
    QVERIFY(run >= 0);
    // `value` gives a null action when CompRun is the menu's last entry, so the comparison fails
    // instead of reading past the list.
    QCOMPARE(actions.value(run + 1), A("CompEmbedment"));
    QCOMPARE(A("CompEmbedment")->text(), QString("&Embedment Study..."));
  }

  void rangeDialogStartsAtAQuarterOfTheFreeHeight() {
    // 7 m free height, 5 m embedded: from 1.75 m, 10 steps, 1 %.
    QVERIFY(Form().OpenFileByName(
        Copy(Example("tied-back-soldier-pile/soldier-pile.kv5d"), "soldier-pile.kv5d")));
    const korvex::design::WallGeometry wall = korvex::design::wall_geometry(Doc().DataText());
    korvex::ui::EmbedmentRangeDialog dialog(wall);
    // A quarter of the 7 m free height is 1.75 m, the proposed start.
    QCOMPARE(dialog.From()->value(), 1.75);
    QCOMPARE(dialog.From()->suffix(), QString(" m"));
    QCOMPARE(dialog.From()->maximum(), 9.999);
    const korvex::design::StudyRange range = dialog.Range();
    QCOMPARE(range.steps, 10);
    QCOMPARE(range.tolerance, 0.01);
  }

  void studyOfTheOpenProjectOpensItsWindow() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QVERIFY(Form().OpenFileByName(
        Copy(Example("cantilever-sheet-pile/cantilever.kv5d"), "cantilever.kv5d")));
    // Cleared so the emptiness check after the study sees only the study's own messages.
    dialogs_.messages.clear();  // the open's own message
    korvex::design::StudyRange range;
    range.from = 6;  // 6, 21 and 36 ft, and the wall's own 18 ft
    range.steps = 2;
    // Two steps from 6 ft give three embedments; with the wall's own 18 ft that makes the four
    // rows checked below. Sorted by depth, 18 ft falls between 6 and 21 ft, so it is row 1.
    EmbedmentStudyWindow* w = OpenEmbedmentStudy(Form(), range);
    QVERIFY(w);
    QVERIFY2(dialogs_.messages.empty(),
             dialogs_.messages.empty() ? "" : dialogs_.messages.front().c_str());
    QCOMPARE(Form().MdiArea()->activeSubWindow()->widget(), w);
    QCOMPARE(w->Table()->model()->rowCount(), 4);
    const int own = CurrentRow(w);
    QCOMPARE(own, 1);
    QCOMPARE(Cell(w, own, "Embedment (ft)"), QString("18"));
    // Numbers follow the user's locale.
    QCOMPARE(Cell(w, own, "Head deflection (in)"), QString("0,8914"));
    QCOMPARE(Cell(w, own, "Largest moment (kip-ft)"), QString("19,33"));
    QVERIFY(w->Table()->model()->index(own, 0).data(Qt::FontRole).value<QFont>().bold());
    QCOMPARE(Cell(w, 0, "Closed"), QString("no"));
    QVERIFY(Cell(w, 0, "Conditions").contains("The p-y curve at node 38 lies below the tip"));
    // The summary may carry the apostrophe escaped as an HTML entity, so either spelling is
    // accepted.
    QVERIFY(w->Summary().contains("Choosing the design embedment is the engineer&#39;s decision") ||
            w->Summary().contains("Choosing the design embedment is the engineer's decision"));
    QVERIFY(w->Summary().contains("Beyond an embedment of 18 ft"));

    // The chart is scaled to the rows that closed: the 6 ft row stopped at
    // the deflection limit lies beyond it and is marked at its top edge;
    // the lines join the closed rows only.
    const korvex::design::EmbedmentStudy& study = w->Study();
    // The largest head deflection among solved, closed rows; it stays 0 when no row closed.
    double closed_max = 0;
    for (const auto& r : study.rows)
      if (r.solved && r.closed) closed_max = std::max(closed_max, r.head_deflection);
    // The 6 ft row is the first row and must not have closed. Its deflection must be over ten
    // times the closed maximum, so an axis fitted to all rows would flatten the closed ones.
    QVERIFY(!study.rows[0].closed && study.rows[0].head_deflection > 10 * closed_max);
    QValueAxis* head = nullptr;
    for (QAbstractAxis* a : w->Chart()->axes(Qt::Vertical))
      if (a->titleText().startsWith("Head")) head = qobject_cast<QValueAxis*>(a);
    QVERIFY(head);
    // The axis top must reach the closed maximum but stay under twice it plus one. This shows the
    // 6 ft deflection was left out of the scaling.
    QVERIFY(head->max() >= closed_max && head->max() < 2 * closed_max + 1);
    QScatterSeries* marks = nullptr;
    QLineSeries* line = nullptr;
    for (QAbstractSeries* series : w->Chart()->series()) {
      if (series->name() == "Not closed") marks = qobject_cast<QScatterSeries*>(series);
      if (series->name().startsWith("Head deflection")) line = qobject_cast<QLineSeries*>(series);
    }
    QVERIFY(marks && line);
    QCOMPARE(marks->count(), 1);
    QCOMPARE(marks->at(0).x(), study.rows[0].embedment);
    // The unclosed row's mark sits at the embedment of row 0 and within the top tenth of the axis,
    // not at its true height.
    QVERIFY(marks->at(0).y() <= head->max() && marks->at(0).y() > 0.9 * head->max());
    // Four rows less the one unclosed row leave three points on the line.
    QCOMPARE(line->count(), 3);
    QVERIFY(w->Summary().contains("marked with a triangle"));
    // Every heading reads whole, the conditions and notes too, however
    // narrow the window.
    QHeaderView* header = w->Table()->horizontalHeader();
    // The parent widget is the subwindow around the study. Events are processed after each resize
    // so the header lays out before its sections are measured against their size hints.
    for (const int width : {1040, 700}) {
      w->parentWidget()->resize(width, 700);
      QCoreApplication::processEvents();
      for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c))
          QVERIFY2(header->sectionSize(c) >= header->sectionSizeHint(c),
                   qPrintable(w->Table()->model()->headerData(c, Qt::Horizontal).toString()));
    }
  }

  void wallWithoutEmbedmentIsExplained() {
    // A default StudyRange on the project init leaves open, with no file opened here, must give no
    // window and exactly one warning. The `rfind(..., 0) == 0` test checks that the message starts
    // with the given text.
    QVERIFY(!OpenEmbedmentStudy(Form(), korvex::design::StudyRange{}));
    QCOMPARE(dialogs_.kinds, std::vector<std::string>{"warning"});
    QVERIFY(dialogs_.messages.front().rfind(
                "The embedment study needs a wall whose tip lies below the excavation level.", 0) ==
            0);
  }
};

QTEST_MAIN(EmbedmentStudyWindowTest)
#include "embedment_study_window_test.moc"
