/*
 * Shows a local Markdown guide in its own top-level window, with back, forward and home buttons, a
 * find box that wraps around to the top, and a button that opens the file in the desktop's viewer.
 * THelpBrowser reworks each page after it loads. It gives every heading an anchor name, narrows
 * pictures that are too wide, and then scrolls to the link's fragment. THelpWindow owns the
 * browser, and Open must be called before the other actions have a document to act on. The window
 * caption follows each source change.
 */
#include "korvex/windows/help_window.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "korvex/project/user_dialogs.h"

namespace korvex::ui {

// Builds a heading's link name from its trimmed, lowercased text. Letters, digits, '-' and '_' are
// kept, each space becomes '-', and every other character is dropped. For example, "  Getting
// Started! " gives "getting-started", and "a  b" gives "a--b".
QString HeadingAnchor(const QString& heading) {
  QString anchor;
  for (const QChar c : heading.trimmed().toLower()) {
    if (c.isLetterOrNumber() || c == '-' || c == '_')
      anchor += c;
    else if (c.isSpace())
      anchor += '-';
  }
  return anchor;
}

namespace {

// Gives every heading of `document` its anchor name; a name met before gets
// "-1", "-2", ... as the guide's links expect.
void NameHeadings(QTextDocument& document) {
  // Names already given in this document. Headings whose text is empty, or which are not headings
  // at all, are skipped and take no name.
  QSet<QString> used;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block.blockFormat().headingLevel() == 0 || block.text().trimmed().isEmpty()) continue;
    const QString base = HeadingAnchor(block.text());
    QString name = base;
    // The first repeat of "intro" becomes "intro-1", and a third becomes "intro-2".
    for (int n = 1; used.contains(name); ++n) name = base + '-' + QString::number(n);
    used.insert(name);
    QTextCursor cursor(block);
    // Selects the whole heading text, so every fragment of it carries the anchor name that
    // GoToAnchor looks for.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setAnchor(true);
    format.setAnchorNames({name});
    cursor.mergeCharFormat(format);
  }
}

// Narrows the pictures of `document` wider than `width` pixels to that
// width (keeping their shape), so that a page reads without scrolling
// sideways.
void FitPictures(QTextDocument& document, int width) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.charFormat().isImageFormat()) continue;
      QTextImageFormat format = fragment.charFormat().toImageFormat();
      // Pictures that already have an explicit width are left as the page set them.
      if (format.width() > 0) continue;
      // The resource may come back as a decoded image or as raw bytes, so both forms are tried.
      const QVariant data = document.resource(QTextDocument::ImageResource, QUrl(format.name()));
      QImage image = data.value<QImage>();
      if (image.isNull()) image = QImage::fromData(data.toByteArray());
      if (image.isNull() || image.width() <= width) continue;
      format.setWidth(width);
      // The height is scaled by the same ratio. A 1200×600 picture fitted to 920 becomes 920×460.
      format.setHeight(image.height() * double(width) / image.width());
      QTextCursor cursor(&document);
      cursor.setPosition(fragment.position());
      cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
      cursor.setCharFormat(format);
    }
}

}  // namespace

// Runs on every source change, including back, forward, home and links within the same page,
// because each reload rebuilds the document.
void THelpBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
  // The page may have been read again (a link within it does that too): its
  // headings are named each time, then the link's heading is shown.
  QTextBrowser::doSetSource(name, type);
  // Headings must be named before GoToAnchor runs, because it searches the anchor names set here.
  NameHeadings(*document());
  // The target width is the window width less 80, but never below 480. A 1000-pixel window fits
  // pictures to 920.
  FitPictures(*document(), std::max(480, window()->width() - 80));
  if (name.hasFragment()) GoToAnchor(name.fragment());
}

// Scrolls so that the top of the first block holding a fragment with this anchor name is at the
// top of the view. If no fragment matches, the scroll position is unchanged.
void THelpBrowser::GoToAnchor(const QString& anchor) {
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().anchorNames().contains(anchor)) {
        const QRectF place = document()->documentLayout()->blockBoundingRect(block);
        verticalScrollBar()->setValue(qRound(place.top()));
        return;
      }
}

THelpWindow::THelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("HelpWindow");
  // Closing only hides the window, so the same object, with its browser and history, can be shown
  // again.
  setAttribute(Qt::WA_DeleteOnClose, false);
  browser_ = new THelpBrowser(this);
  browser_->setObjectName("HelpText");
  browser_->setOpenExternalLinks(true);

  // Makes a flat tool button showing one of the style's standard icons.
  auto tool = [this](QStyle::StandardPixmap icon, const QString& tip) {
    auto* b = new QToolButton(this);
    b->setIcon(style()->standardIcon(icon));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
  };
  back_ = tool(QStyle::SP_ArrowBack, tr("Back (Alt+Left)"));
  forward_ = tool(QStyle::SP_ArrowForward, tr("Forward (Alt+Right)"));
  QToolButton* home = tool(QStyle::SP_DirHomeIcon, tr("Back to the first page of this document"));
  // Both buttons start disabled. The browser's backwardAvailable and forwardAvailable signals then
  // keep them in step with the history.
  back_->setEnabled(false);
  forward_->setEnabled(false);
  connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
  connect(home, &QToolButton::clicked, browser_, &QTextBrowser::home);
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
  connect(browser_, &QTextBrowser::sourceChanged, this, &THelpWindow::UpdateCaption);

  auto* search_label = new QLabel(tr("&Search:"), this);
  search_ = new QLineEdit(this);
  search_->setObjectName("HelpSearch");
  search_->setPlaceholderText(tr("Text to find in this document"));
  search_->setClearButtonEnabled(true);
  search_label->setBuddy(search_);
  auto* next = new QPushButton(tr("Find &Next"), this);
  next->setAutoDefault(false);
  search_status_ = new QLabel(this);
  search_status_->setObjectName("HelpSearchStatus");
  auto* outside = new QPushButton(tr("Open &Outside"), this);
  outside->setAutoDefault(false);
  outside->setToolTip(tr("Open this document in the desktop's own viewer"));
  connect(search_, &QLineEdit::returnPressed, this, &THelpWindow::Search);
  connect(next, &QPushButton::clicked, this, &THelpWindow::Search);
  // Any edit to the search text clears an old "Not found".
  connect(search_, &QLineEdit::textChanged, search_status_, &QLabel::clear);
  connect(outside, &QPushButton::clicked, this, &THelpWindow::OpenOutside);

  auto* bar = new QHBoxLayout;
  bar->addWidget(back_);
  bar->addWidget(forward_);
  bar->addWidget(home);
  bar->addSpacing(12);
  bar->addWidget(search_label);
  bar->addWidget(search_, 1);
  bar->addWidget(next);
  bar->addWidget(search_status_);
  bar->addSpacing(12);
  bar->addWidget(outside);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(browser_, 1);

  auto* find = new QAction(this);
  find->setShortcuts(QKeySequence::Find);
  // The Find and Find Next shortcuts work only while the focus is inside this window.
  find->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(find, &QAction::triggered, this, [this] {
    search_->setFocus();
    search_->selectAll();
  });
  addAction(find);
  auto* again = new QAction(this);
  again->setShortcuts(QKeySequence::FindNext);
  again->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(again, &QAction::triggered, this, &THelpWindow::Search);
  addAction(again);
  resize(900, 700);
}

bool THelpWindow::Open(const QString& path) {
  const QFileInfo info(path);
  // Refuses anything that is not a readable regular file, and leaves the current document shown.
  if (!info.isFile() || !info.isReadable()) return false;
  home_ = info.canonicalFilePath();
  // The history is cleared before loading, so Back cannot return to the previous document.
  browser_->clearHistory();
  // The page is always read as Markdown. Loading goes through doSetSource, which names the
  // headings and fits the pictures.
  browser_->setSource(QUrl::fromLocalFile(home_), QTextDocument::MarkdownResource);
  search_status_->clear();
  UpdateCaption();
  return true;
}

QString THelpWindow::DocumentPath() const {
  // Empty when no local document has been loaded. OpenOutside relies on this.
  return browser_->source().toLocalFile();
}

bool THelpWindow::FindNext(const QString& text) {
  if (text.isEmpty()) return false;
  // The search starts from the current cursor. If that fails, the cursor moves to the start and
  // the search runs once more, so a match above the cursor is still found. When the text is
  // nowhere in the page, false comes back with the cursor left at the start.
  if (browser_->find(text)) return true;
  QTextCursor top = browser_->textCursor();
  top.movePosition(QTextCursor::Start);
  browser_->setTextCursor(top);
  return browser_->find(text);
}

void THelpWindow::Search() {
  // An empty search only moves the focus to the box and leaves the status as it is.
  if (search_->text().isEmpty()) {
    search_->setFocus();
    return;
  }
  search_status_->setText(FindNext(search_->text()) ? QString() : tr("Not found"));
}

void THelpWindow::OpenOutside() {
  const QString path = DocumentPath();
  if (path.isEmpty()) return;
  // Uses the dialogs supplied from outside when there are any, and otherwise the window's own.
  project::UserDialogs& dialogs = dialogs_ ? *dialogs_ : own_dialogs_;
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
    dialogs.Warning("No program is set up to open " + QDir::toNativeSeparators(path).toStdString() +
                    ".\nThe document stays open in the help window.");
}

void THelpWindow::UpdateCaption() {
  // The first heading names the document ("KORVEX 2015 user's guide").
  QString title;
  // The loop stops at the first heading of any level.
  for (QTextBlock b = browser_->document()->begin(); b.isValid() && title.isEmpty(); b = b.next())
    if (b.blockFormat().headingLevel() > 0) title = b.text().trimmed();
  // Falls back to the file name when the page has no heading.
  if (title.isEmpty()) title = QFileInfo(DocumentPath()).fileName();
  setWindowTitle(tr("KORVEX 2015 Help - %1").arg(title));
}

}  // namespace korvex::ui
