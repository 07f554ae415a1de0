// The Help menu's documents: each item opens its own document beside the
// program (here the source tree's docs, two folders above the executables),
// and a missing document is named in the message.
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <memory>

#include "korvex/ui/main_form.h"
#include "recording_dialogs.h"
#include "scratch_settings.h"

using korvex::ui::TMainForm;
using korvex::ui::test::RecordingDialogs;

// Takes the addresses the program hands to the desktop instead of opening them.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  // Every address handed to the desktop since the last clear, in order.
  QList<QUrl> urls;
 public slots:
  // QDesktopServices calls this slot by the name "open" given in `setUrlHandler`.
  void open(const QUrl& url) { urls << url; }
};

class HelpDocumentsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> scratch_;
  RecordingDialogs dialogs_;
  UrlCatcher catcher_;
  std::unique_ptr<TMainForm> form_;

  // The list is cleared first so only the address from this item counts. An empty `QUrl` means
  // nothing was opened.
  QUrl Open(const char* item) {
    catcher_.urls.clear();
    form_->Action(item)->trigger();
    return catcher_.urls.isEmpty() ? QUrl() : catcher_.urls.first();
  }

 private slots:
  void initTestCase() {
    scratch_ = std::make_unique<QTemporaryDir>();
    korvex::ui::test::UseScratchSettings(*scratch_);
    // Every `file:` address the form opens goes to `catcher_` instead of the desktop, so no viewer
    // starts during the test.
    QDesktopServices::setUrlHandler("file", &catcher_, "open");
  }
  void cleanupTestCase() { QDesktopServices::unsetUrlHandler("file"); }

  // Each test gets fresh recorded messages and a new form whose program folder is the build's
  // executable folder.
  void init() {
    dialogs_ = RecordingDialogs();
    const QString bin = qEnvironmentVariable("KORVEX_BIN_DIR");
    form_ = std::make_unique<TMainForm>(korvex::ui::LoadProjectTables(bin.toStdString()));
    form_->SetDialogs(&dialogs_);
    form_->SetProgramFolder(bin.toStdString());
  }
  void cleanup() { form_.reset(); }

  void TechnicalManualOpensTheTechnicalManual() {
    const QUrl url = Open("Tec1");
    QVERIFY2(url.toLocalFile().endsWith("/docs/technical-manual.md"), qPrintable(url.toString()));
    QVERIFY(QFileInfo::exists(url.toLocalFile()));
    QVERIFY(dialogs_.messages.empty());
  }

  void UsersManualOpensTheUsersGuide() {
    const QUrl url = Open("UserssManual1");
    QVERIFY2(url.toLocalFile().endsWith("/docs/user-guide.md"), qPrintable(url.toString()));
  }

  void AMissingDocumentIsNamed() {
    QTemporaryDir empty;
    // An empty folder, so no document exists beside the program and the form must report it rather
    // than open anything.
    form_->SetProgramFolder(empty.path().toStdString());
    QVERIFY(Open("Tec1").isEmpty());
    QCOMPARE(dialogs_.messages.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(dialogs_.messages[0]),
             QString("The document technical-manual.md was not found beside the program.\n"
                     "Reinstall the program."));
  }
};

QTEST_MAIN(HelpDocumentsTest)
#include "help_documents_test.moc"
