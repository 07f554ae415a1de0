// The deformed-shape panel of the 3-D view on the offscreen platform: the
// factor it opens with follows the results, and it goes with them.
#include <QPointer>
#include <QtTest>
#include <memory>

#include "drawings_fixture.h"
#include "korvex/drawings/drawings.h"
#include "korvex/drawings/view_3d.h"

using namespace korvex;
using namespace korvex::drawings;
using drawings::testing::ProjectHolder;

class DeformedShapeTest : public QObject {
  Q_OBJECT
 private slots:
  void newResultsOpenAtTheirOwnFactor() {
    ProjectHolder h;
    // 0.6 at the top of a 240 long wall: 24 / 0.6 = 40, read as 50.
    DeflectionProfile first;
    for (int i = 0; i <= 40; ++i) first.push_back({6.0 * i, 0.6 * (40 - i) / 40});
    std::unique_ptr<TDlgView3D> view(Open3DView(h.project(), &first));
    view->setAttribute(Qt::WA_DeleteOnClose, false);
    QCOMPARE(view->Options().factor, 50.0);
    // The user's factor stays while the results are the same ...
    view->SetFactor(7);
    view->SetDeflectionProfile(first);
    QCOMPARE(view->Options().factor, 7.0);
    // ... and new results open at theirs: 24 / 0.12 = 200.
    DeflectionProfile second = first;
    for (ProfilePoint& p : second) p.deflection /= 5;
    view->SetDeflectionProfile(second);
    QCOMPARE(view->Options().factor, 200.0);
    // The panel shows it and what it means: 200 x 0.12 / 240 = 10 %.
    TDlgDeformedShape* tool = view->DeformedShapeTool();
    view->ShowDeformedShape();
    QCOMPARE(tool->FactorEdit()->text(), QStringLiteral("200"));
    QVERIFY2(tool->ShareLabel()->text().contains(QStringLiteral(" 10 %")),
             qPrintable(tool->ShareLabel()->text()));
    // The deflection itself, in the results' units: 0.12 in at the top.
    QCOMPARE(tool->ShareLabel()->text(),
             QStringLiteral("The largest deflection, 0.12 in at 0 ft, is drawn at 10 % of the wall "
                            "length."));
    // Results gone: the panel closes.
    QPointer<TDlgDeformedShape> gone(tool);
    view->SetDeflectionProfile({});
    QTRY_VERIFY(gone.isNull());
    QVERIFY(!view->Options().show_deformed);
  }
};

QTEST_MAIN(DeformedShapeTest)
#include "deformed_shape_test.moc"
