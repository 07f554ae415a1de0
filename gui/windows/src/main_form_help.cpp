// The Help menu of the main window: the documents beside the program, read
// in the program's help window, the update check and the about box.
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QUrl>
#include <algorithm>

#include "korvex/windows/about_box.h"
#include "korvex/windows/help_window.h"
#include "korvex/windows/main_form.h"

namespace korvex::ui {

namespace {

// The build date as the update check sends it: mm/dd/yy.
QString BuildDate() {
  const QDate d = QLocale::c().toDate(QString(__DATE__).simplified(), "MMM d yyyy");
  return d.isValid() ? d.toString("MM/dd/yy") : QString();
}

// A new top-level window beside the main window's middle, inside the free
// area of its screen, its window manager's frame included (the frame as the
// main window has it; before that is known, a title bar's worth).
void PlaceOnScreen(QWidget& window, const QWidget& beside) {
  const QScreen* screen = beside.screen();
  if (screen == nullptr) return;
  const QRect free = screen->availableGeometry();
  QMargins frame(beside.geometry().left() - beside.frameGeometry().left(),
                 beside.geometry().top() - beside.frameGeometry().top(),
                 beside.frameGeometry().right() - beside.geometry().right(),
                 beside.frameGeometry().bottom() - beside.geometry().bottom());
  if (frame.isNull()) frame = QMargins(8, 32, 8, 8);
  const QRect room = free.marginsRemoved(frame);
  QRect r(QPoint(), window.size().boundedTo(room.size()));
  r.moveCenter(beside.frameGeometry().center());
  r.moveLeft(std::clamp(r.left(), room.left(), room.right() - r.width() + 1));
  r.moveTop(std::clamp(r.top(), room.top(), room.bottom() - r.height() + 1));
  window.setGeometry(r);
}

}  // namespace

void TMainForm::OpenDocument(const QString& file_name, const QString& tip) {
  const QDir program(QString::fromStdString(program_folder_.string()));
  const QStringList candidates = {
      program.absoluteFilePath("../share/doc/korvex/" + file_name),
      program.absoluteFilePath("../../docs/" + file_name),
      program.absoluteFilePath(file_name),
  };
  for (const QString& c : candidates) {
    if (!QFileInfo::exists(c)) continue;
    // One help window, beside the main window, kept for the next document.
    if (!help_window_) {
      help_window_ = new THelpWindow(this);
      PlaceOnScreen(*help_window_, *this);
    }
    // The program's own boxes show over the help window.
    help_window_->SetDialogs(dialogs_ == &message_boxes_ ? nullptr : dialogs_);
    if (!help_window_->Open(c)) {
      dialogs_->Error("The document " + QDir::toNativeSeparators(c).toStdString() +
                      " could not be read.\nCheck that it is readable, or reinstall the program.");
      return;
    }
    if (!tip.isEmpty()) statusBar()->showMessage(tip, 8000);
    help_window_->show();
    help_window_->raise();
    help_window_->activateWindow();
    return;
  }
  dialogs_->Error("The document " + file_name.toStdString() +
                  " was not found beside the program.\nReinstall the program.");
}

THelpWindow* TMainForm::HelpWindow() const {
  return help_window_;
}

void TMainForm::ShowHelpContents() {
  OpenDocument("user-guide.md", QString());
}
void TMainForm::ShowUsersManual() {
  OpenDocument("user-guide.md", QString());
}
void TMainForm::ShowTechnicalManual() {
  OpenDocument("technical-manual.md", QString());
}

void TMainForm::CheckForUpdates() {
  QSettings s(kSettingsOrganization, kSettingsApplication);
  s.beginGroup(kSettingsGroup);
  QString address = s.value("UpdateAddress").toString().trimmed();
  if (address.isEmpty()) return;
  while (address.endsWith('/')) address.chop(1);
  const QString url =
      address + "/checkupdates/check/check.php?" + "KORVEX;2015.5.15;" + BuildDate();
  if (!QDesktopServices::openUrl(QUrl(url)))
    dialogs_->Warning("No web browser could be started for " + url.toStdString() + ".");
}

void TMainForm::ShowAbout() {
  TAboutBox about(this);
  about.exec();
}

}  // namespace korvex::ui
