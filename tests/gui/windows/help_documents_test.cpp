// The Help menu's documents: each item opens its own document beside the
// program (here the source tree's docs, two folders above the executables)
// in the program's help window, which shows the pictures, follows the links
// and finds text; a missing document is named in the message.
#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <QtTest>
#include <memory>

#include "korvex/windows/help_window.h"
#include "korvex/windows/main_form.h"
#include "recording_dialogs.h"
#include "scratch_settings.h"

using korvex::ui::THelpWindow;
using korvex::ui::TMainForm;
using korvex::ui::test::RecordingDialogs;

// Takes the addresses the program hands to the desktop instead of opening them.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> urls;
 public slots:
  void open(const QUrl& url) { urls << url; }
};

namespace {

// The picture names of the document, in order.
QStringList Pictures(const QTextDocument& document) {
  QStringList names;
  for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat())
        names << it.fragment().charFormat().toImageFormat().name();
  return names;
}

// The document position of the link to `href`; -1 when there is none.
int LinkPosition(const QTextDocument& document, const QString& href) {
  for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().anchorHref() == href)
        return it.fragment().position() + it.fragment().length() / 2;
  return -1;
}

}  // namespace

class HelpDocumentsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> scratch_;
  RecordingDialogs dialogs_;
  UrlCatcher catcher_;
  std::unique_ptr<TMainForm> form_;

  // Triggers the Help item; the help window it shows, or null.
  THelpWindow* Open(const char* item) {
    catcher_.urls.clear();
    form_->Action(item)->trigger();
    THelpWindow* help = form_->HelpWindow();
    return help && help->isVisible() ? help : nullptr;
  }

  // Clicks the link to `href` in the help window's text.
  static void Click(THelpWindow& help, const QString& href) {
    auto* browser = help.Browser();
    const int position = LinkPosition(*browser->document(), href);
    QVERIFY2(position >= 0, qPrintable(href));
    QTextCursor at(browser->document());
    at.setPosition(position);
    browser->ensureCursorVisible();
    browser->setTextCursor(at);
    browser->ensureCursorVisible();
    const QPoint point = browser->cursorRect(at).center();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, point);
    QCoreApplication::processEvents();
  }

  // The document position at the top of the help window's view.
  static int TopPosition(THelpWindow& help) {
    auto* browser = help.Browser();
    return browser->cursorForPosition(QPoint(4, 4)).position();
  }

 private slots:
  void initTestCase() {
    scratch_ = std::make_unique<QTemporaryDir>();
    korvex::ui::test::UseScratchSettings(*scratch_);
    QDesktopServices::setUrlHandler("file", &catcher_, "open");
  }
  void cleanupTestCase() { QDesktopServices::unsetUrlHandler("file"); }

  void init() {
    dialogs_ = RecordingDialogs();
    const QString bin = qEnvironmentVariable("KORVEX_BIN_DIR");
    form_ = std::make_unique<TMainForm>(korvex::ui::LoadProjectTables(bin.toStdString()));
    form_->SetDialogs(&dialogs_);
    form_->SetProgramFolder(bin.toStdString());
  }
  void cleanup() { form_.reset(); }

  void eachItemOpensItsDocumentInTheHelpWindow() {
    struct Case {
      const char* item;
      const char* document;
      const char* title;
    };
    const Case cases[] = {
        {"Tec1", "/docs/technical-manual.md", "KORVEX 2015 Help - Korvex technical manual"},
        {"UserssManual1", "/docs/user-guide.md", "KORVEX 2015 Help - KORVEX 2015 user's guide"},
        {"HelpContents", "/docs/user-guide.md", "KORVEX 2015 Help - KORVEX 2015 user's guide"},
    };
    for (const auto& [item, document, title] : cases) {
      THelpWindow* help = Open(item);
      QVERIFY2(help, item);
      QVERIFY2(help->DocumentPath().endsWith(document), qPrintable(help->DocumentPath()));
      // Rendered as Markdown: headings, not the "#" marks of the source.
      QVERIFY(help->Browser()->document()->begin().blockFormat().headingLevel() == 1);
      QVERIFY(!help->Browser()->toPlainText().startsWith('#'));
      QCOMPARE(help->windowTitle(), QString(title));
      QVERIFY2(catcher_.urls.isEmpty(), item);  // no outside viewer
      QVERIFY(dialogs_.messages.empty());
    }
    // One window, reused.
    QCOMPARE(form_->findChildren<THelpWindow*>().size(), qsizetype{1});
  }

  // The help window opens inside the free area of the screen, wherever the
  // main window is and however small the screen (the offscreen one is
  // smaller than the window's roomy size), beside the main window's middle.
  void theHelpWindowOpensInsideTheScreen() {
    const QRect free = form_->screen()->availableGeometry();
    form_->show();
    form_->move(free.right() - 300, free.bottom() - 200);  // mostly off the screen
    THelpWindow* help = Open("HelpContents");
    QVERIFY(help);
    QVERIFY2(free.contains(help->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                            .arg(help->frameGeometry().x())
                            .arg(help->frameGeometry().y())
                            .arg(help->frameGeometry().width())
                            .arg(help->frameGeometry().height())
                            .arg(free.width())
                            .arg(free.height())));
    QVERIFY(help->width() >= 400 && help->height() >= 300);
  }

  void thePicturesAreShown() {
    for (const char* item : {"UserssManual1", "Tec1"}) {
      THelpWindow* help = Open(item);
      QVERIFY(help);
      QTextDocument& document = *help->Browser()->document();
      const QStringList pictures = Pictures(document);
      QVERIFY2(pictures.size() >= 3, item);
      help->Browser()->grab();  // lays out and draws the pictures
      for (const QString& name : pictures) {
        const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(name));
        QImage image = resource.value<QImage>();
        if (image.isNull()) image = QImage::fromData(resource.toByteArray());
        QVERIFY2(!image.isNull(), qPrintable(name));
      }
    }
  }

  void linksAreFollowed() {
    THelpWindow* help = Open("UserssManual1");
    QVERIFY(help);
    help->resize(900, 600);
    help->show();
    QCoreApplication::processEvents();
    QCOMPARE(help->Browser()->verticalScrollBar()->value(), 0);
    // The contents list: its link leads to the heading.
    Click(*help, "#6-short-term-and-long-term-analyses");
    QVERIFY(help->Browser()->verticalScrollBar()->value() > 0);
    const QTextBlock top = help->Browser()->document()->findBlock(TopPosition(*help));
    QVERIFY2(top.text().startsWith("6. Short-term and long-term analyses") ||
                 top.next().text().startsWith("6. Short-term and long-term analyses"),
             qPrintable(top.text()));
    QCOMPARE(help->DocumentPath(), form_->HelpWindow()->DocumentPath());
    QVERIFY(help->DocumentPath().endsWith("/docs/user-guide.md"));
    // Another document, by its relative link, and back.
    QVERIFY(Open("Tec1"));
    Click(*help, "user-guide.md");
    QVERIFY2(help->DocumentPath().endsWith("/docs/user-guide.md"),
             qPrintable(help->DocumentPath()));
    QVERIFY(!Pictures(*help->Browser()->document()).isEmpty());
    QCOMPARE(help->Browser()->verticalScrollBar()->value(), 0);
    help->Browser()->backward();
    QVERIFY(help->DocumentPath().endsWith("/docs/technical-manual.md"));
    QVERIFY(catcher_.urls.isEmpty());
  }

  void headingsHaveTheAnchorsOfTheirLinks() {
    const std::pair<const char*, const char*> cases[] = {
        {"1. Starting the program", "1-starting-the-program"},
        {"3. A first project: a cantilever sheet pile in sand",
         "3-a-first-project-a-cantilever-sheet-pile-in-sand"},
        {"  Results: graphs, drawings and the spreadsheet ",
         "results-graphs-drawings-and-the-spreadsheet"},
        {"p-y curves (sand)", "p-y-curves-sand"},
    };
    for (const auto& [heading, anchor] : cases)
      QCOMPARE(korvex::ui::HeadingAnchor(heading), QString(anchor));
  }

  void theSearchBoxFindsText() {
    THelpWindow* help = Open("UserssManual1");
    QVERIFY(help);
    auto* search = help->findChild<QLineEdit*>("HelpSearch");
    auto* status = help->findChild<QLabel*>("HelpSearchStatus");
    QVERIFY(search && status);
    search->setText("tieback");
    QTest::keyClick(search, Qt::Key_Return);
    const QTextCursor first = help->Browser()->textCursor();
    QCOMPARE(first.selectedText().toLower(), QString("tieback"));
    QVERIFY(status->text().isEmpty());
    QTest::keyClick(search, Qt::Key_Return);  // the next one
    QVERIFY(help->Browser()->textCursor().position() > first.position());
    search->setText("no such words in the guide");
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(status->text(), QString("Not found"));
  }

  void anOutsideViewerIsAnOption() {
    THelpWindow* help = Open("Tec1");
    QVERIFY(help);
    help->OpenOutside();
    QCOMPARE(catcher_.urls.size(), qsizetype{1});
    QVERIFY(catcher_.urls[0].toLocalFile().endsWith("/docs/technical-manual.md"));
  }

  void aMissingDocumentIsNamed() {
    QTemporaryDir empty;
    form_->SetProgramFolder(empty.path().toStdString());
    QVERIFY(!Open("Tec1"));
    QCOMPARE(dialogs_.messages.size(), std::size_t{1});
    QCOMPARE(dialogs_.kinds[0], std::string("error"));
    QCOMPARE(QString::fromStdString(dialogs_.messages[0]),
             QString("The document technical-manual.md was not found beside the program.\n"
                     "Reinstall the program."));
  }
};

QTEST_MAIN(HelpDocumentsTest)
#include "help_documents_test.moc"
