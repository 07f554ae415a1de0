/*
 * Shows a report file as read-only monospaced text without line wrapping, in a window that deletes
 * itself when closed. A row of buttons offers find, save-as, print and close. A find bar stays
 * hidden until Ctrl+F, the Find button, or F3 with nothing typed yet. `LoadFile` records the file
 * path, which save-as copies from and which print uses to name a PDF.
 */
#include "korvex/windows/text_viewer.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include "korvex/library/text_encoding.h"

namespace korvex::ui {

// Turns the file's bytes into a `std::string`, decodes them with the library's report decoding,
// and builds a `QString` from the result.
QString DecodeReportText(const QByteArray& bytes) {
  return QString::fromStdString(project::DecodeReportText(bytes.toStdString()));
}

TTextViewer::TTextViewer(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  edit_ = new QPlainTextEdit(this);
  edit_->setReadOnly(true);
  edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
  edit_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  edit_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

  auto* buttons = new QHBoxLayout;
  // Each button is created with auto-default off, so none of them becomes a default that Enter
  // would press.
  auto add_button = [&](const QString& caption, const QString& tip, auto slot) {
    auto* b = new QPushButton(caption, this);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, slot);
    buttons->addWidget(b);
    return b;
  };
  // The letters of the main window's menus (File, Computation, ...) are
  // not used here: Alt with them opens the menu.
  add_button(tr("F&ind..."), tr("Find text (Ctrl+F; F3 finds the next match)"),
             &TTextViewer::ShowFind);
  add_button(tr("Save &As..."), tr("Save a copy of this text"), &TTextViewer::SaveAs);
  add_button(tr("&Print..."), tr("Print the text (to PDF when no printer is installed)"),
             &TTextViewer::Print);
  buttons->addStretch();
  // Inside an MDI subwindow the frame is closed; closing only this widget would leave an empty
  // frame behind.
  add_button(tr("C&lose"), tr("Close this window"), [this] {
    if (auto* p = parentWidget(); p && p->inherits("QMdiSubWindow"))
      p->close();
    else
      close();
  });

  find_bar_ = new QWidget(this);
  auto* find_layout = new QHBoxLayout(find_bar_);
  find_layout->setContentsMargins(0, 0, 0, 0);
  auto* find_label = new QLabel(tr("Fi&nd:"), find_bar_);
  find_text_ = new QLineEdit(find_bar_);
  // Alt+N moves focus to the search box.
  find_label->setBuddy(find_text_);
  auto* next = new QPushButton(tr("Find Ne&xt"), find_bar_);
  next->setAutoDefault(false);
  find_status_ = new QLabel(find_bar_);
  find_layout->addWidget(find_label);
  find_layout->addWidget(find_text_, 1);
  find_layout->addWidget(next);
  find_layout->addWidget(find_status_);
  find_bar_->hide();
  // Return in the box and the Find Next button both run the same search.
  connect(find_text_, &QLineEdit::returnPressed, this, &TTextViewer::FindAgain);
  connect(next, &QPushButton::clicked, this, &TTextViewer::FindAgain);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(find_bar_);
  layout->addWidget(edit_, 1);

  auto* find = new QAction(this);
  find->setShortcuts(QKeySequence::Find);
  // The shortcuts act only while focus is inside this viewer, so several open viewers do not
  // compete for them.
  find->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(find, &QAction::triggered, this, &TTextViewer::ShowFind);
  addAction(find);
  auto* again = new QAction(this);
  again->setShortcuts(QKeySequence::FindNext);
  again->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(again, &QAction::triggered, this, &TTextViewer::FindAgain);
  addAction(again);
  resize(760, 520);
}

// If the file cannot be opened, returns false and keeps the previous path and text.
bool TTextViewer::LoadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  // Kept for `SaveAs`, which copies this file, and for `Print`, which names its PDF after it.
  path_ = path;
  edit_->setPlainText(DecodeReportText(file.readAll()));
  setWindowTitle(QFileInfo(path).fileName());
  return true;
}

QString TTextViewer::Text() const {
  return edit_->toPlainText();
}

bool TTextViewer::FindNext(const QString& text) {
  if (text.isEmpty()) return false;
  // Searches forward from the cursor and selects the match.
  if (edit_->find(text)) return true;
  // Wrap to the top once.
  QTextCursor top = edit_->textCursor();
  top.movePosition(QTextCursor::Start);
  edit_->setTextCursor(top);
  return edit_->find(text);
}

void TTextViewer::ShowFind() {
  find_bar_->show();
  find_text_->setFocus();
  find_text_->selectAll();
}

void TTextViewer::FindAgain() {
  // With nothing to search for, F3 opens the bar instead.
  if (find_text_->text().isEmpty()) {
    ShowFind();
    return;
  }
  // A hit clears any earlier "Not found".
  find_status_->setText(FindNext(find_text_->text()) ? QString() : tr("Not found"));
}

void TTextViewer::SaveAs() {
  // The dialog starts at the loaded file's path.
  const QString target = QFileDialog::getSaveFileName(this, tr("Save %1 As").arg(windowTitle()),
                                                      path_, tr("All Files (*)"));
  if (target.isEmpty()) return;
  QFile source(path_);
  // `QSaveFile` writes to a temporary file and replaces the target only on `commit`, so a failed
  // write leaves an existing target as it was.
  QSaveFile out(target);
  // The file's bytes are copied from disk, not the displayed text; any failed step gives the same
  // message.
  if (!source.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) ||
      out.write(source.readAll()) < 0 || !out.commit())
    QMessageBox::information(this, windowTitle(),
                             tr("The file could not be saved as %1.\nChoose another folder.")
                                 .arg(QDir::toNativeSeparators(target)));
}

void TTextViewer::Print() {
  QPrinter printer(QPrinter::HighResolution);
  // With no printer installed, output goes to a PDF beside the report: "/r/out.txt" gives
  // "/r/out.pdf".
  if (QPrinterInfo::availablePrinters().isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QFileInfo(path_).absolutePath() + '/' +
                              QFileInfo(path_).completeBaseName() + ".pdf");
  }
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(tr("Print %1").arg(windowTitle()));
  if (dialog.exec() != QDialog::Accepted) return;
  // Prints the displayed text in the editor's fixed-width font.
  QTextDocument document(edit_->toPlainText());
  document.setDefaultFont(edit_->font());
  document.print(&printer);
}

}  // namespace korvex::ui
