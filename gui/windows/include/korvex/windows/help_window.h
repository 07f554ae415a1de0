#pragma once
// THelpWindow: the program's own reader for its Markdown documents (the
// user's guide, the technical manual). Pictures and links are resolved
// beside the document shown; the headings are the targets of the guide's
// "#section" links; Back, Forward and Contents move between the pages read;
// a search box finds text (Enter or F3 for the next match). "Open Outside"
// hands the document to the desktop's own viewer instead.
#include <QString>
#include <QTextBrowser>
#include <QWidget>

#include "korvex/windows/message_box_dialogs.h"

class QLabel;
class QLineEdit;
class QToolButton;

namespace korvex::ui {

// The name GitHub-style Markdown gives a heading's anchor: lower case,
// punctuation dropped, blanks as "-" ("3. A first project: sand" is
// "3-a-first-project-sand").
QString HeadingAnchor(const QString& heading);

// A QTextBrowser that, for every page it loads, names the headings by their
// anchors before it goes to the page's "#fragment".
class THelpBrowser : public QTextBrowser {
  Q_OBJECT
 public:
  using QTextBrowser::QTextBrowser;
  // Scrolls the heading named `anchor` to the top; nothing when there is none.
  void GoToAnchor(const QString& anchor);

 protected:
  void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;
};

class THelpWindow : public QWidget {
  Q_OBJECT
 public:
  explicit THelpWindow(QWidget* parent = nullptr);

  // Shows the Markdown document at `path` (its first page becomes the
  // Contents page); false, and nothing changed, when it cannot be read.
  bool Open(const QString& path);
  // The file shown now (a link may have led to another).
  QString DocumentPath() const;
  THelpBrowser* Browser() const noexcept { return browser_; }
  // Finds `text` after the cursor, wrapping to the top once; true when
  // found (and selected).
  bool FindNext(const QString& text);
  // Where "Open Outside" reports a document no program could open (null:
  // a message box over this window).
  void SetDialogs(project::UserDialogs* dialogs) noexcept { dialogs_ = dialogs; }

 public slots:
  void OpenOutside();

 private:
  void Search();
  void UpdateCaption();

  THelpBrowser* browser_;
  QLineEdit* search_;
  QLabel* search_status_;
  QToolButton* back_;
  QToolButton* forward_;
  QString home_;
  project::UserDialogs* dialogs_ = nullptr;
  MessageBoxDialogs own_dialogs_{this};
};

}  // namespace korvex::ui
