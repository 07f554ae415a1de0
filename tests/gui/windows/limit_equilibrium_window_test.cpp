// Computation > Limit Equilibrium: the factors typed in the user's locale and
// kept beside the data file, the table of problems, the drawing, the keys.
#include "korvex/windows/limit_equilibrium_window.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QTableView>
#include <QtTest>

#include "korvex/windows/main_form.h"
#include "main_window_fixture.h"

using korvex::ui::LimitEquilibriumModel;
using korvex::ui::OpenLimitEquilibrium;

class LimitEquilibriumWindowTest : public QObject, korvex::ui::test::MainWindowFixture {
  Q_OBJECT

 private:
  // The example is copied into work_ as sand.kv5d, so the factors the window keeps land beside
  // that copy as sand.kv5c, which is the file the tests check for.
  QString Sand() {
    return Copy(Example("sheet-pile-sand-generated/sheet-pile-sand.kv5d"), "sand.kv5d");
  }
  // The next widget Tab reaches.
  static QWidget* NextTab(QWidget* w) {
    // Follows the focus chain past every widget without Qt::TabFocus; if the chain comes back
    // round to w, w itself is returned.
    QWidget* next = w->nextInFocusChain();
    while (next != w && !(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
    return next;
  }
  QString Cell(korvex::ui::LimitEquilibriumWindow* w, int row, int column) {
    // Reads the cell's display text, so numbers come formatted in the default locale: 16.28 shows
    // as "16,28" under German.
    return w->Table()->model()->index(row, column).data().toString();
  }

 private slots:
  void initTestCase() { StartSession(); }
  void init() { SetUpWindow(); }
  void cleanup() {
    // The locale goes back to C before teardown so the German default set in one test cannot leak
    // into the next.
    QLocale::setDefault(QLocale::c());
    TearDownWindow();
  }

  void opensWithTheProjectComputedAndKeepsTheFactors() {
    // German makes the comma the decimal mark for the field and the table, while the verdict text
    // and the saved file keep the dot.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QVERIFY(Form().OpenFileByName(Sand()));
    // Cleared after the file is opened, so the check at the end counts only messages raised by the
    // window.
    dialogs_.messages.clear();
    korvex::ui::LimitEquilibriumWindow* w = OpenLimitEquilibrium(Form());
    QVERIFY(w);
    // Opening the window writes nothing.
    QVERIFY(!QFile::exists(work_->filePath("sand.kv5c")));
    // The defaults: 1.5 on strength.
    QCOMPARE(w->Factor()->text(), QString("1,5"));
    QCOMPARE(w->Basis()->currentData().toString(), QString("strength"));
    QVERIFY2(w->Verdict().contains("Limit equilibrium (F = 1.5 on strength): theoretical "
                                   "embedment 16.3 ft, the wall has 20 ft"),
             qPrintable(w->Verdict()));
    QCOMPARE(w->Table()->model()->rowCount(), 1);
    QCOMPARE(Cell(w, 0, LimitEquilibriumModel::kMethod), QString("fixed-earth"));
    QCOMPARE(Cell(w, 0, LimitEquilibriumModel::kRequired), QString("16,28"));
    QCOMPARE(Cell(w, 0, LimitEquilibriumModel::kEmbedment), QString("20"));
    // Typed with the decimal comma, on passive: kept beside the data file.
    w->Basis()->setCurrentIndex(w->Basis()->findData("passive"));
    // Under the German locale "1,25" must parse as 1.25; a dot-only parser would refuse it or
    // misread it.
    w->Factor()->setText("1,25");
    QVERIFY(w->Compute());
    QCOMPARE(w->Result().settings.factor, 1.25);
    QFile settings(work_->filePath("sand.kv5c"));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    const QByteArray text = settings.readAll();
    // The file holds the factor with a dot whatever the locale, one key per line.
    QVERIFY2(text.contains("limit_equilibrium_factor = 1.25\n"), text.constData());
    QVERIFY(text.contains("limit_equilibrium_on = passive\n"));
    // A window opened again shows them.
    korvex::ui::LimitEquilibriumWindow* again = OpenLimitEquilibrium(Form());
    QCOMPARE(again->Factor()->text(), QString("1,25"));
    QCOMPARE(again->Basis()->currentData().toString(), QString("passive"));
    // The EC7 set fixes its factor.
    again->Basis()->setCurrentIndex(again->Basis()->findData("ec7-da1-2"));
    // With the EC7 set chosen the factor field is disabled, yet Compute still succeeds and the
    // verdict names the set instead of a factor.
    QVERIFY(!again->Factor()->isEnabled());
    QVERIFY(again->Compute());
    QVERIFY2(again->Verdict().contains("Limit equilibrium (EC7 DA1-2)"),
             qPrintable(again->Verdict()));
    QVERIFY(dialogs_.messages.empty());
  }

  void aFactorItCannotUseIsRefused() {
    QVERIFY(Form().OpenFileByName(Sand()));
    korvex::ui::LimitEquilibriumWindow* w = OpenLimitEquilibrium(Form());
    // Cleared after the window opens, so exactly one warning from Compute is expected and nothing
    // else.
    dialogs_.messages.clear();
    dialogs_.kinds.clear();
    w->Factor()->setText("-2");
    QVERIFY(!w->Compute());
    QCOMPARE(dialogs_.kinds, std::vector<std::string>{"warning"});
    QCOMPARE(dialogs_.messages.at(0),
             std::string("The factor F needs a number more than 0, not \"-2\"."));
    // A refused factor writes no settings file.
    QVERIFY(!QFile::exists(work_->filePath("sand.kv5c")));
  }

  // The short tied-back wall: the row in red, the warning at the top, the
  // support force in the table.
  void aShortWallIsWarnedAndItsSupportForceShown() {
    QVERIFY(Form().OpenFileByName(
        Copy(Example("tied-back-layered-trapezoidal/tied-back-layered.kv5d"), "tied.kv5d")));
    korvex::ui::LimitEquilibriumWindow* w = OpenLimitEquilibrium(Form());
    QVERIFY2(w->Verdict().contains("Warning: the wall is shorter than its theoretical embedment"),
             qPrintable(w->Verdict()));
    QCOMPARE(Cell(w, 0, LimitEquilibriumModel::kMethod), QString("free-earth"));
    QVERIFY(!Cell(w, 0, LimitEquilibriumModel::kSupport).isEmpty());
    QVERIFY(!Cell(w, 0, LimitEquilibriumModel::kPerTieback).isEmpty());
    // The first cell's foreground colour is the red that marks a wall shorter than its theoretical
    // embedment.
    QCOMPARE(w->Table()->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(),
             QColor(176, 0, 0));
  }

  // What limit equilibrium cannot do is said in the row and in the drawing.
  void aProjectItDoesNotApplyToSaysWhy() {
    QVERIFY(Form().OpenFileByName(
        Copy(Example("socketed-wall-weak-rock/socketed-wall.kv5d"), "rock.kv5d")));
    korvex::ui::LimitEquilibriumWindow* w = OpenLimitEquilibrium(Form());
    QVERIFY(w->Verdict().contains("does not apply"));
    QCOMPARE(Cell(w, 0, LimitEquilibriumModel::kMethod), QString("does not apply"));
    QVERIFY(Cell(w, 0, LimitEquilibriumModel::kNotes).contains("Soil layer 2 is rock"));
  }

  // The drawing: the driving pressure red, the holding blue.
  void theDrawingShowsBothSides() {
    QVERIFY(Form().OpenFileByName(Sand()));
    korvex::ui::LimitEquilibriumWindow* w = OpenLimitEquilibrium(Form());
    QImage image(900, 600, QImage::Format_RGB32);
    {
      QPainter p(&image);
      // The first problem of the result is painted straight into a 900 by 600 image, without
      // opening any window.
      korvex::ui::LimitEquilibriumDiagram(w->Result().problems[0], w->Result().units)
          .paint(p, QRectF(0, 0, 900, 600));
    }
    int red = 0, blue = 0;
    // Every second pixel in each direction is sampled, 450 by 300 in all; a pixel counts as red
    // when red exceeds blue by more than 60 and green stays under 200, and blue the same way
    // round.
    for (int y = 0; y < image.height(); y += 2)
      for (int x = 0; x < image.width(); x += 2) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() > c.blue() + 60 && c.green() < 200) ++red;
        if (c.blue() > c.red() + 60 && c.green() < 220) ++blue;
      }
    // At least 200 sampled pixels of each colour must appear, so both the driving side and the
    // holding side are drawn.
    QVERIFY2(red > 200, qPrintable(QString::number(red)));
    QVERIFY2(blue > 200, qPrintable(QString::number(blue)));
    // The picture is saved only when KORVEX_SHOTS names a folder.
    if (!qEnvironmentVariableIsEmpty("KORVEX_SHOTS"))
      image.save(qEnvironmentVariable("KORVEX_SHOTS") + "/limit-equilibrium-diagram.png");
  }

  // Tab runs through the factors to Compute and the table; Enter in the
  // factor computes.
  void keysReachEveryField() {
    QVERIFY(Form().OpenFileByName(Sand()));
    korvex::ui::LimitEquilibriumWindow* w = OpenLimitEquilibrium(Form());
    QCOMPARE(NextTab(w->Basis()), static_cast<QWidget*>(w->Factor()));
    QCOMPARE(NextTab(w->Factor()), static_cast<QWidget*>(w->Passive()));
    // From Passive, Tab reaches the table in two steps, so exactly one tab stop lies between them.
    QCOMPARE(NextTab(NextTab(w->Passive())), static_cast<QWidget*>(w->Table()));
    w->Factor()->setText("2");
    // Return in the factor field computes at once, so the result takes the factor 2 without
    // calling Compute.
    QTest::keyClick(w->Factor(), Qt::Key_Return);
    QCOMPARE(w->Result().settings.factor, 2.0);
  }
};

QTEST_MAIN(LimitEquilibriumWindowTest)
#include "limit_equilibrium_window_test.moc"
