// Pictures of the main window as a user sees it, for looking at: a bundled
// example with the Wall Configuration dialog open, the soil-layer table with
// a parameter sub-table, and the built-in report window after a run. Saved
// into $KORVEX_SHOTS_DIR (default /tmp/shots-ui-main).
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "korvex/tables/table_column.h"
#include "korvex/windows/main_form.h"
#include "korvex/windows/text_viewer.h"
#include "recording_dialogs.h"

using korvex::ui::TMainForm;

// Qt Test runs these private slots in declaration order on one shared form, so each screenshot
// depends on the state left by earlier slots: the example opened in initTestCase, the run in
// reportAfterRun, and the windows each slot closes or leaves open.
class MainFormScreens : public QObject {
  Q_OBJECT

  QTemporaryDir work_;
  // The QSettings path and XDG_CACHE_HOME are both pointed here, so the recent-file list and the
  // cache never touch the real user profile.
  QTemporaryDir settings_;
  QString shots_;
  // Receives the form's messages instead of modal boxes; reportAfterRun reads the last one to
  // confirm the run finished.
  korvex::ui::test::RecordingDialogs dialogs_;
  std::unique_ptr<TMainForm> form_;

  // Pending events and a 100 ms wait let layout and painting settle before the grab. An image
  // under 1000 bytes is taken as a blank picture.
  void Shot(const QString& name) {
    QCoreApplication::processEvents();
    QTest::qWait(100);
    const QImage image = form_->grab().toImage();
    QVERIFY(!image.isNull());
    const QString path = shots_ + '/' + name;
    QVERIFY2(image.save(path), qPrintable(path));
    QVERIFY(QFileInfo(path).size() > 1000);
  }

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
    qputenv("XDG_CACHE_HOME", settings_.filePath("cache").toLocal8Bit());
    shots_ = qEnvironmentVariable("KORVEX_SHOTS_DIR", "/tmp/shots-ui-main");
    QDir().mkpath(shots_);
    const QString bin = qEnvironmentVariable("KORVEX_BIN_DIR");
    // An unset KORVEX_BIN_DIR yields an empty path. The same folder supplies the project tables
    // and, through SetProgramFolder, the engine that RunAnalysis uses.
    form_ = std::make_unique<TMainForm>(korvex::ui::LoadProjectTables(bin.toStdString()));
    form_->SetDialogs(&dialogs_);
    form_->SetProgramFolder(bin.toStdString());
    form_->resize(1200, 800);
    form_->show();
    // Grabbing before the window is exposed would capture an unpainted widget.
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    const QString source =
        QString(KORVEX_SOURCE_DIR) + "/examples/sheet-pile-sand-generated/sheet-pile-sand.kv5d";
    const QString file = work_.filePath("sheet-pile-sand.kv5d");
    // The example is copied so that the run's output, such as sheet-pile-sand.kv5o, is written in
    // the temporary directory and not in the source tree.
    QVERIFY(QFile::copy(source, file));
    QVERIFY(form_->OpenFileByName(file));
  }

  void wallConfiguration() {
    form_->Action("DataCSD")->trigger();
    QVERIFY(form_->DialogWindow("TdlgCSD"));
    Shot("main-wall-configuration.png");
  }

  // Wall Properties with its stiffness table, as the user guide's first
  // project enters them.
  void wallProperties() {
    // Closes whatever the previous slot left open, so only this dialog and its table appear in the
    // picture.
    form_->findChild<QMdiArea*>()->closeAllSubWindows();
    form_->Action("DataProp")->trigger();
    QMdiSubWindow* dialog = form_->DialogWindow("TDlgProp");
    QVERIFY(dialog);
    dialog->move(0, 0);
    form_->ShowTable(form_->Project().Tables().WallStiffness());
    QMdiSubWindow* table = form_->TableWindow(form_->Project().Tables().WallStiffness());
    QVERIFY(table);
    // Places the table 10 px right of the dialog's right edge so neither covers the other.
    table->move(dialog->geometry().right() + 10, 0);
    Shot("main-wall-properties.png");
    table->close();
    dialog->close();
  }

  void soilLayersWithParameters() {
    form_->MdiArea()->closeAllSubWindows();
    form_->Action("ToolSoilLayers")->trigger();
    auto& layers = form_->Project().Tables().SoilLayers();
    QMdiSubWindow* w = form_->TableWindow(layers);
    QVERIFY(w);
    w->move(0, 0);
    // The cast yields null if the column has another type; the check below runs before
    // GetSubTable(0), the first layer's parameters, is used.
    auto* parameters = dynamic_cast<korvex::tables::TTableColumn*>(
        &layers.Column(korvex::project::kLayerParametersColumn));
    QVERIFY(parameters && parameters->GetSubTable(0));
    form_->ShowTable(*parameters->GetSubTable(0));
    QMdiSubWindow* sub = form_->TableWindow(*parameters->GetSubTable(0));
    QVERIFY(sub);
    // Offset 8 px right of and 40 px below the layer window's frame, so both windows stay visible.
    sub->move(w->frameGeometry().right() + 8, w->frameGeometry().top() + 40);
    Shot("main-soil-layers.png");
  }

  void springTableWithItsPicture() {
    form_->MdiArea()->closeAllSubWindows();
    auto& springs = form_->Project().Tables().Springs();
    form_->ShowTable(springs);
    QMdiSubWindow* w = form_->TableWindow(springs);
    QVERIFY(w);
    // The picture must have a pixmap, or the shot would show an empty label.
    auto* picture = w->findChild<QLabel*>("HelpPicture");
    QVERIFY(picture && !picture->pixmap().isNull());
    Shot("main-springs.png");
    form_->MdiArea()->closeAllSubWindows();
  }

  void reportAfterRun() {
    form_->RunAnalysis();
    form_->WaitForRun();
    QVERIFY(!dialogs_.messages.empty());
    // rfind with position 0 is a starts-with test on the last message.
    QVERIFY(dialogs_.messages.back().rfind("Computations are completed.", 0) == 0);
    // With no editor path, EditOutputText opens the report in the built-in viewer that TextViewer
    // then finds.
    form_->SetEditorPath(QString());
    form_->EditOutputText();
    QVERIFY(form_->TextViewer(work_.filePath("sheet-pile-sand.kv5o")));
    form_->MdiArea()->activeSubWindow()->showMaximized();
    Shot("main-report.png");
  }

  void menus() {
    // Each menu as it opens (its enabling rules applied), side by side.
    const char* names[] = {"FileMenu",        "DataMenu",     "OptionsMenu",
                           "ComputationMenu", "GraphicsMenu", "HelpMenu"};
    QList<QImage> images;
    int width = 0;
    int height = 0;
    for (const char* name : names) {
      QMenu* menu = form_->Menu(name);
      QVERIFY(menu);
      // Popping the menu up emits aboutToShow, which applies its enabling rules before the grab.
      menu->popup(form_->mapToGlobal(QPoint(0, 0)));
      QCoreApplication::processEvents();
      images << menu->grab().toImage();
      menu->hide();
      // Each menu adds its width plus an 8 px gap; menus 100, 120 and 90 px wide give a sheet 334
      // px wide.
      width += images.last().width() + 8;
      height = std::max(height, images.last().height());
    }
    QImage sheet(width, height, QImage::Format_RGB32);
    // The dark fill shows the gaps between menus and any space below shorter ones.
    sheet.fill(Qt::darkGray);
    QPainter painter(&sheet);
    int x = 0;
    for (const QImage& image : images) {
      painter.drawImage(x, 0, image);
      x += image.width() + 8;
    }
    painter.end();
    QVERIFY(sheet.save(shots_ + "/main-menus.png"));
  }

  void cleanupTestCase() {
    // Detaches the recorder and marks the history clean, so destroying the form after the run's
    // edits raises no save question.
    form_->SetDialogs(nullptr);
    form_->Document().GetHistory().SetClean();
    form_.reset();
  }
};

QTEST_MAIN(MainFormScreens)
#include "main_form_screens_test.moc"
