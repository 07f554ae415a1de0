// The main window's "View Wall Geometry" and "3D View" commands: one side
// view and one 3-D view at a time in the MDI area, the 3-D view bent along
// the deflection of a run made from the main window (offscreen platform:
// the 3-D view shows its placeholder, everything else works).
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "korvex/drawings/drawings.h"
#include "korvex/windows/main_form.h"
#include "recording_dialogs.h"
#include "scratch_settings.h"

using korvex::ui::TMainForm;

namespace {
// Results count as read whatever the plot-data file holds; the graphs'
// line counts stay the window's own.
class ResultsAlwaysRead final : public korvex::ui::ResultReader {
 public:
  explicit ResultsAlwaysRead(korvex::ui::ResultReader& own) : own_(own) {}
  bool ReadPlotFile(const QString&) override { return true; }
  bool FillFromAnalysis(std::shared_ptr<const korvex::engine::Analysis> analysis,
                        const QString& plot) override {
    own_.FillFromAnalysis(std::move(analysis), plot);
    return true;
  }
  int GraphLineCount(const QString& item) const override { return own_.GraphLineCount(item); }

 private:
  korvex::ui::ResultReader& own_;
};
}  // namespace

using korvex::ui::test::BinDir;
using korvex::ui::test::SourceDir;

class MainFormDrawingsTest : public QObject {
  Q_OBJECT
 private:
  std::unique_ptr<QTemporaryDir> scratch_;
  std::unique_ptr<QTemporaryDir> work_;
  std::unique_ptr<TMainForm> form_;
  std::unique_ptr<ResultsAlwaysRead> results_;
  korvex::ui::test::RecordingDialogs dialogs_;

 private slots:
  void initTestCase() {
    scratch_ = std::make_unique<QTemporaryDir>();
    korvex::ui::test::UseScratchSettings(*scratch_);
  }

  void init() {
    work_ = std::make_unique<QTemporaryDir>();
    form_ = std::make_unique<TMainForm>(korvex::ui::LoadProjectTables(BinDir().toStdString()));
    form_->SetDialogs(&dialogs_);
    form_->SetProgramFolder(BinDir().toStdString());
    results_ = std::make_unique<ResultsAlwaysRead>(form_->Results());
    form_->SetResultReader(results_.get());
  }

  void cleanup() {
    form_->Document().GetHistory().SetClean();
    form_->SetDialogs(nullptr);
    form_.reset();
    QDir::setCurrent(QDir::tempPath());
  }

  void oneSideViewAtATime() {
    form_->Action("CompLayers")->trigger();
    QMdiSubWindow* first = form_->SideViewWindow();
    QVERIFY(first != nullptr);
    auto* side = qobject_cast<korvex::drawings::TDlgSideView*>(first->widget());
    QVERIFY(side != nullptr);
    QCOMPARE(side->windowTitle(), QStringLiteral("Side View"));
    form_->Action("CompLayers")->trigger();
    QCOMPARE(form_->SideViewWindow(), first);
    QCOMPARE(form_->MdiArea()->subWindowList().size(), 1);
    // Closed, it is made again on the next command.
    QPointer<QMdiSubWindow> guard(first);
    first->close();
    QTRY_VERIFY(guard.isNull());
    QVERIFY(form_->SideViewWindow() == nullptr);
    form_->Action("CompLayers")->trigger();
    QVERIFY(form_->SideViewWindow() != nullptr);
  }

  void threeDViewTakesTheDeflectionOfARun() {
    const QString file = work_->filePath("wall.kv5d");
    QVERIFY(QFile::copy(SourceDir() + "/examples/cantilever-sheet-pile/cantilever.kv5d", file));
    QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QVERIFY(form_->OpenFileByName(file));
    form_->Action("View3D")->setEnabled(true);
    form_->Action("View3D")->trigger();
    QMdiSubWindow* sub = form_->View3DWindow();
    QVERIFY(sub != nullptr);
    auto* view = qobject_cast<korvex::drawings::TDlgView3D*>(sub->widget());
    QVERIFY(view != nullptr);
    // Offscreen: the placeholder, and no results yet.
    QVERIFY(view->Placeholder() != nullptr);
    QVERIFY(!view->HasResults());
    QVERIFY(!view->Action("DeformedShape1")->isEnabled());
    // A run from the main window hands the deflection to the open view.
    form_->RunAnalysis();
    form_->WaitForRun();
    QVERIFY(QFileInfo::exists(work_->filePath("wall.kv5p")));
    QCOMPARE(view->Profile().size(), static_cast<std::size_t>(form_->Project().NodeCount) + 2);
    QVERIFY(view->Action("DeformedShape1")->isEnabled());
    QVERIFY(std::abs(view->Profile().front().deflection - 0.8914) < 5e-5);
    // Still one 3-D view.
    form_->Action("View3D")->trigger();
    QCOMPARE(form_->View3DWindow(), sub);
    // Both drawings in the main window, for a look.
    form_->Action("CompLayers")->trigger();
    form_->resize(1280, 860);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    form_->MdiArea()->tileSubWindows();
    QDir().mkpath("/tmp/shots-drawings");
    form_->grab().save("/tmp/shots-drawings/main-window-drawings.png");
  }
};

QTEST_MAIN(MainFormDrawingsTest)
#include "main_form_drawings_test.moc"
