// The main window over the project document: the engineer's windows stay
// open through Save As and Run.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "korvex/graphs/graph_set.h"
#include "korvex/ui/main_form.h"
#include "recording_dialogs.h"
#include "scratch_settings.h"

using korvex::ui::FileDialogAnswer;
using korvex::ui::FileDialogRequest;
using korvex::ui::TMainForm;
using korvex::ui::test::BinDir;
using korvex::ui::test::ReadAll;
using korvex::ui::test::SourceDir;

namespace {
// Windows closed through `deleteLater` are destroyed only when deferred-delete events are sent.
// Flushing them makes a `QPointer` go null for any window Save As or a run really closed.
void ProcessDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}
}  // namespace

class MainFormEditTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> scratch_;
  std::unique_ptr<QTemporaryDir> work_;
  std::unique_ptr<TMainForm> form_;
  korvex::ui::test::RecordingDialogs dialogs_;
  // Each file dialog takes the first path, so queue them in the order the dialogs appear.
  QStringList file_answers_;  // paths the file dialog answers (empty: Cancel)

  TMainForm& Form() { return *form_; }
  korvex::project::TProgramData& P() { return form_->Project(); }
  // A mistyped action name stops the run with its name instead of dereferencing null.
  QAction* A(const char* name) {
    QAction* a = form_->Action(name);
    if (!a) qFatal("no action %s", name);
    return a;
  }
  QString Copy(const QString& relative, const QString& name) {
    const QString target = work_->filePath(name);
    if (!QFile::copy(SourceDir() + "/examples/" + relative, target))
      qFatal("cannot copy %s", qPrintable(relative));
    // Owner read/write is set so the form can write over the copy even when the example in the
    // source tree is read-only.
    QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return target;
  }

 private slots:
  void initTestCase() {
    scratch_ = std::make_unique<QTemporaryDir>();
    korvex::ui::test::UseScratchSettings(*scratch_);
  }

  void init() {
    // Settings are cleared so values stored by an earlier test do not change how this form starts.
    QSettings(korvex::ui::kSettingsOrganization, korvex::ui::kSettingsApplication).clear();
    work_ = std::make_unique<QTemporaryDir>();
    dialogs_ = korvex::ui::test::RecordingDialogs();
    file_answers_.clear();
    form_ = std::make_unique<TMainForm>(korvex::ui::LoadProjectTables(BinDir().toStdString()));
    form_->SetDialogs(&dialogs_);
    form_->SetProgramFolder(BinDir().toStdString());
    form_->SetFileDialog([this](QWidget*, const FileDialogRequest&) {
      FileDialogAnswer a;
      // With no queued path the answer's path stays empty, which the form treats as Cancel.
      if (!file_answers_.isEmpty()) a.path = file_answers_.takeFirst();
      return a;
    });
  }

  void cleanup() {
    form_->SetDialogs(nullptr);
    P().SetModified(false);
    form_.reset();
    // Moves the current directory out of the work folder, which the next `init` deletes when it
    // replaces `work_`.
    QDir::setCurrent(QDir::tempPath());
  }

  // Save As and Run keep every child window where the engineer put it; the
  // graph windows show the results of the new run.
  void saveAsAndRunKeepTheWindows() {
    QVERIFY(Form().OpenFileByName(Copy("cantilever-sheet-pile/cantilever.kv5d", "wall.kv5d")));
    Form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form()));
    A("DataProp")->trigger();
    A("ToolSoilLayers")->trigger();
    // Guarded pointers catch a window that was destroyed and recreated, which a plain pointer or a
    // title check would miss.
    QPointer<QMdiSubWindow> prop = Form().DialogWindow("TDlgProp");
    QPointer<QMdiSubWindow> soil = Form().TableWindow(P().Tables().NewSoil());
    QVERIFY(prop && soil);
    // A position of the test's own choosing, so a window reopened at its default place would fail
    // the comparison below.
    soil->move(50, 40);

    // The answer for the Save As file dialog.
    file_answers_ << work_->filePath("renamed.kv5d");
    QVERIFY(Form().FileSaveAsClick());
    ProcessDeletes();
    QVERIFY(prop && soil);
    QCOMPARE(soil->pos(), QPoint(50, 40));
    // `[*]` is Qt's placeholder for the modified mark in a window title.
    QCOMPARE(Form().windowTitle(), QString("KORVEX 2015.5.15 - Renamed.kv5d[*]"));

    Form().CompRunClick();

    // The run does not finish within `CompRunClick`, so results are checked only after waiting.
    Form().WaitForRun();
    ProcessDeletes();
    QVERIFY(prop && soil);
    QVERIFY(Form().ResultsAvailable());
    A("CompDef")->trigger();
    QVERIFY(Form().GraphWindow(korvex::graphs::GraphKind::kDeflection));
    // A second run: the deflection graph is still open, made from the
    // new file's results.
    Form().CompRunClick();
    Form().WaitForRun();
    ProcessDeletes();
    QVERIFY(prop && soil);
    QVERIFY(Form().GraphWindow(korvex::graphs::GraphKind::kDeflection));
    // The properties dialog, the soil table and one deflection graph, so the second run replaced
    // no window and added none.
    QCOMPARE(Form().MdiArea()->subWindowList().size(), 3);
    // The report is written beside the renamed data file, so the run used the new name.
    QVERIFY(ReadAll(work_->filePath("renamed.kv5o")).contains("END OF ANALYSIS"));
  }
};

QTEST_MAIN(MainFormEditTest)
#include "main_form_edit_test.moc"
