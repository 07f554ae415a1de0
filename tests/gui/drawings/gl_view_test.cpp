// The 3-D view rendered with OpenGL (run under Xvfb): every bundled example
// undeformed and bent along the deflection of a real engine run, with the
// wall's colour found where the wall projects; the window's frame, the
// mouse modes and the options. Pictures go to /tmp/shots-drawings.
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QtTest>
#include <memory>

#include "drawings_fixture.h"
#include "korvex/drawings/drawings.h"
#include "korvex/drawings/gl_window.h"
#include "korvex/project/program_data.h"

using namespace korvex;
using namespace korvex::drawings;
using drawings::testing::ProjectHolder;

namespace {

const QString kShots = QStringLiteral("/tmp/shots-drawings");

// The wall's faces: light grey (0.75) shaded between half and full light,
// the same in red, green and blue.
bool IsWallGrey(QRgb c) {
  const int r = qRed(c), g = qGreen(c), b = qBlue(c);
  return std::abs(r - g) <= 6 && std::abs(g - b) <= 6 && r >= 85 && r <= 200;
}

bool WallGreyNear(const QImage& img, QPointF at) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int x = static_cast<int>(at.x()) + dx, y = static_cast<int>(at.y()) + dy;
      if (x >= 0 && y >= 0 && x < img.width() && y < img.height() && IsWallGrey(img.pixel(x, y)))
        return true;
    }
  return false;
}

// Points on the wall's centre plane (the middle units, a spread of depths)
// and the share of them that show the wall's colour.
double WallShare(const QImage& img, const project::TProgramData& p, const ViewMatrices& m,
                 const DeflectionProfile* profile, double factor) {
  const SceneDimensions d = ComputeDimensions(p);
  int hits = 0, total = 0;
  for (int k = -3; k < 3; ++k) {
    for (double f : {0.15, 0.3, 0.45, 0.6, 0.75, 0.9}) {
      const double depth = f * d.wall_length;
      double x = 0;
      if (profile != nullptr)
        x = factor * DeflectionAt(*profile, depth / EngineToDisplay(p.UnitSystem())) *
            EngineToDisplay(p.UnitSystem());
      const QPointF at =
          ToPixels(m, {x, d.unit_width * (k + 0.5), -depth}, img.width(), img.height());
      ++total;
      hits += WallGreyNear(img, at) ? 1 : 0;
    }
  }
  return static_cast<double>(hits) / total;
}

int WallGreyPixels(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += IsWallGrey(img.pixel(x, y)) ? 1 : 0;
  return n;
}

// Only the wall (and what may hang on it), no translucent blocks in front.
SceneOptions WallOnly() {
  SceneOptions o;
  o.soil_layers = false;
  o.water_level = false;
  o.surcharge = false;
  return o;
}

void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)),
                type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, mods);
  QApplication::sendEvent(w, &e);
}

}  // namespace

class GlViewTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    QDir().mkpath(kShots);
    QVERIFY2(CanHostOpenGL(), "no OpenGL context: this test runs under xvfb-run");
  }

  void examplesShowTheirWallsUndeformedAndDeformed() {
    const int w = 1000, h = 760;
    for (const auto& e : drawings::testing::Examples()) {
      ProjectHolder holder;
      drawings::testing::TempFolder folder("gl");
      QVERIFY(holder.OpenExample(e, folder.path()));
      const auto& p = holder.project();
      const QString name = QString::fromLatin1(e.folder);
      const ViewState view = ObliqueView();

      // The whole scene, as the user sees it first with every option on.
      const QImage full = Render3DImage(p, SceneOptions{}, nullptr, view, w, h);
      QVERIFY2(!full.isNull(), qPrintable(name));
      full.save(kShots + "/3d-" + name + ".png");

      // The wall alone: its colour where it projects.
      SceneOptions o = WallOnly();
      const QImage wall = Render3DImage(p, o, nullptr, view, w, h);
      ViewMatrices m = MakeViewMatrices(view, FitScene(BuildScene(p, o), w, h), w, h);
      const double share = WallShare(wall, p, m, nullptr, 0);
      QVERIFY2(share >= 0.6, qPrintable(name + ": " + QString::number(share)));

      // Bent along the deflection of a real run.
      drawings::testing::TempFolder run("run");
      const DeflectionProfile profile = drawings::testing::RunExample(e, run.path());
      QVERIFY2(profile.size() == static_cast<std::size_t>(p.NodeCount) + 2, qPrintable(name));
      o.show_deformed = true;
      o.factor = PictureFactor(p, profile);
      const QImage bent = Render3DImage(p, o, &profile, view, w, h);
      m = MakeViewMatrices(view, FitScene(BuildScene(p, o, &profile), w, h), w, h);
      const double bent_share = WallShare(bent, p, m, &profile, o.factor);
      QVERIFY2(bent_share >= 0.6, qPrintable(name + " deformed: " + QString::number(bent_share)));
      QVERIFY(bent != wall);
      QVERIFY(
          Save3DView(p, profile, (kShots + "/3d-" + name + "-deformed.png").toStdString(), w, h));
    }
  }

  // A new project (no wall yet) renders a blank view, not a crash.
  void newProjectRendersBlank() {
    ProjectHolder holder;
    const QImage img =
        Render3DImage(holder.project(), SceneOptions{}, nullptr, ObliqueView(), 300, 200);
    QVERIFY(!img.isNull());
    QCOMPARE(WallGreyPixels(img), 0);
  }

  // The check above must fail when nothing is drawn.
  void wallCheckFindsNothingWithoutTheWall() {
    ProjectHolder holder;
    drawings::testing::TempFolder folder("empty");
    QVERIFY(holder.OpenExample(drawings::testing::Examples().front(), folder.path()));
    SceneOptions o = WallOnly();
    o.wall = false;
    const ViewState view = ObliqueView();
    const QImage img = Render3DImage(holder.project(), o, nullptr, view, 600, 500);
    QVERIFY(!img.isNull());
    const SceneOptions with_wall = WallOnly();
    const ViewMatrices m = MakeViewMatrices(
        view, FitScene(BuildScene(holder.project(), with_wall), 600, 500), 600, 500);
    QCOMPARE(WallShare(img, holder.project(), m, nullptr, 0), 0.0);
    // Stray grey pixels (antialiased labels) only, against thousands for
    // the wall.
    const QImage wall = Render3DImage(holder.project(), with_wall, nullptr, view, 600, 500);
    QVERIFY2(WallGreyPixels(img) * 20 < WallGreyPixels(wall),
             qPrintable(QString("%1 / %2").arg(WallGreyPixels(img)).arg(WallGreyPixels(wall))));
  }

  // As the main window hosts it: a child of an MDI area (the widget moves
  // to a new window, its context is made again).
  void viewDrawsInsideAnMdiArea() {
    ProjectHolder holder;
    drawings::testing::TempFolder folder("mdi");
    QVERIFY(holder.OpenExample(drawings::testing::Examples()[1], folder.path()));
    QMainWindow main;
    auto* mdi = new QMdiArea(&main);
    main.setCentralWidget(mdi);
    main.resize(1100, 850);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    TDlgView3D* view = Open3DView(holder.project());
    QMdiSubWindow* sub = mdi->addSubWindow(view);
    sub->resize(900, 700);
    view->show();
    TGLWindow* gl = view->GlWindow();
    QVERIFY(gl != nullptr);
    QTRY_VERIFY(gl->FramesPainted() > 0);
    view->SetOptions(WallOnly());
    view->SetView(ObliqueView());
    const QImage frame = gl->grabFramebuffer();
    const double share = WallShare(frame, holder.project(), view->Matrices(), nullptr, 0);
    QVERIFY2(share >= 0.6, qPrintable(QString::number(share)));
    main.grab().save(kShots + "/3d-in-mdi.png");
    // Closing the child frees the view.
    QPointer<TDlgView3D> guard(view);
    sub->close();
    QTRY_VERIFY(guard.isNull());
  }

  void windowDrawsTheWallAndFollowsTheMouse() {
    ProjectHolder holder;
    drawings::testing::TempFolder folder("window");
    const auto& example = drawings::testing::Examples()[5];  // tied back, layered
    QVERIFY(holder.OpenExample(example, folder.path()));
    auto& p = holder.project();
    drawings::testing::TempFolder run("run");
    const DeflectionProfile profile = drawings::testing::RunExample(example, run.path());
    std::unique_ptr<TDlgView3D> view(Open3DView(p, &profile));
    view->setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(view->Placeholder() == nullptr);
    TGLWindow* gl = view->GlWindow();
    QVERIFY(gl != nullptr);
    view->resize(1000, 800);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QTRY_VERIFY(gl->FramesPainted() > 0);
    QVERIFY2(gl->RendererReady(), qPrintable(gl->RendererLog()));
    gl->grabFramebuffer().save(kShots + "/3d-window-front.png");

    // The front view (angles 0) shows the wall's edge; turn it to see its face.
    view->SetOptions(WallOnly());
    view->SetView(ObliqueView());
    QImage frame = gl->grabFramebuffer();
    double share = WallShare(frame, p, view->Matrices(), nullptr, 0);
    QVERIFY2(share >= 0.6, qPrintable(QString::number(share)));

    // Every option on, as a user sees it; saved for a look.
    view->SetOptions(SceneOptions{});
    frame = gl->grabFramebuffer();
    frame.save(kShots + "/3d-window-frame.png");
    view->grab().save(kShots + "/3d-window.png");

    // Wall switched off in the menu: the wall's colour is gone.
    view->SetOptions(WallOnly());
    view->Action("Wall1")->trigger();
    QVERIFY(!view->Options().wall);
    frame = gl->grabFramebuffer();
    QCOMPARE(WallShare(frame, p, view->Matrices(), nullptr, 0), 0.0);
    view->Action("Wall1")->trigger();

    // The deformed shape, through the tool.
    TDlgDeformedShape* tool = view->DeformedShapeTool();
    tool->Load();
    tool->ShowDeformed()->setChecked(true);
    view->SetFactor(1.25);
    for (int i = 0; i < 2; ++i) tool->UpButton()->click();  // 1.25 -> 5
    QCOMPARE(view->Options().factor, 5.0);
    frame = gl->grabFramebuffer();
    share = WallShare(frame, p, view->Matrices(), &profile, 5);
    QVERIFY2(share >= 0.6, qPrintable(QString::number(share)));
    tool->close();

    // Rotating: sideways drag turns about Z by dx x 90 / width.
    view->SetView(ViewState{});
    view->SetMode(MouseMode::kRotating);
    SendMouse(gl, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton);
    SendMouse(gl, QEvent::MouseMove, QPoint(100 + gl->width() / 4, 100), Qt::LeftButton);
    SendMouse(gl, QEvent::MouseButtonRelease, QPoint(100 + gl->width() / 4, 100), Qt::NoButton);
    QVERIFY(std::abs(view->View().angle_z - 90.0 * (gl->width() / 4) / gl->width()) < 1e-9);
    QCOMPARE(view->View().angle_x, 0.0);

    // The arrow keys turn the view too.
    QTest::keyClick(gl, Qt::Key_Right);
    QTest::keyClick(gl, Qt::Key_Up);
    QVERIFY(std::abs(view->View().angle_z - 90.0 * (gl->width() / 4) / gl->width() - 5) < 1e-9);
    QCOMPARE(view->View().angle_x, -5.0);

    // Panning: the model point under the cursor follows it.
    view->SetView(ObliqueView());
    gl->grabFramebuffer();
    const QPointF before = ToPixels(view->Matrices(), {0, 0, -5}, gl->width(), gl->height());
    view->SetMode(MouseMode::kPanning);
    SendMouse(gl, QEvent::MouseButtonPress, QPoint(200, 200), Qt::LeftButton);
    SendMouse(gl, QEvent::MouseMove, QPoint(260, 170), Qt::LeftButton);
    SendMouse(gl, QEvent::MouseButtonRelease, QPoint(260, 170), Qt::NoButton);
    gl->grabFramebuffer();
    const QPointF after = ToPixels(view->Matrices(), {0, 0, -5}, gl->width(), gl->height());
    QVERIFY2(std::abs(after.x() - before.x() - 60) < 1 && std::abs(after.y() - before.y() + 30) < 1,
             qPrintable(QString("%1,%2").arg(after.x() - before.x()).arg(after.y() - before.y())));

    // Zoom window over the middle half: twice the zoom, centre kept.
    view->SetView(ViewState{});
    view->SetMode(MouseMode::kZoomWindow);
    const int gw = gl->width(), gh = gl->height();
    SendMouse(gl, QEvent::MouseButtonPress, QPoint(gw / 4, gh / 4), Qt::LeftButton);
    SendMouse(gl, QEvent::MouseMove, QPoint(3 * gw / 4, 3 * gh / 4), Qt::LeftButton);
    SendMouse(gl, QEvent::MouseButtonRelease, QPoint(3 * gw / 4, 3 * gh / 4), Qt::NoButton);
    QVERIFY(std::abs(view->View().zoom - 2) < 0.02);
    QVERIFY(std::abs(view->View().translation.x) < 1e-6);

    // Zooming: dragging up by a quarter of the height gives 1.25 x.
    view->SetView(ViewState{});
    view->SetMode(MouseMode::kZooming);
    SendMouse(gl, QEvent::MouseButtonPress, QPoint(50, gh / 2), Qt::LeftButton);
    SendMouse(gl, QEvent::MouseMove, QPoint(50, gh / 2 - gh / 4), Qt::LeftButton);
    SendMouse(gl, QEvent::MouseButtonRelease, QPoint(50, gh / 2 - gh / 4), Qt::NoButton);
    QVERIFY(std::abs(view->View().zoom - (1 + static_cast<double>(gh / 4) / gh)) < 1e-9);
    view->close();
  }
};

QTEST_MAIN(GlViewTest)
#include "gl_view_test.moc"
