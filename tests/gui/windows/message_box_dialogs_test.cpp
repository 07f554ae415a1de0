// The message boxes: each kind of message shows the icon and buttons of its
// kind, under the program's name, and reports the button pressed.
#include "korvex/windows/message_box_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <functional>

using korvex::project::Answer;
using korvex::ui::MessageBoxDialogs;

// Each test drives a real modal box: Look arms a zero-delay timer, the shown call blocks in the
// box's own event loop, and the timer's callback reads the box and clicks a button so that call
// returns.
class MessageBoxDialogsTest : public QObject {
  Q_OBJECT

  struct Seen {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QString title;
    QString text;
  };

  // Shows a box through `show`, notes what it looks like and presses
  // `press` in it.
  static Seen Look(const std::function<void()>& show, QMessageBox::StandardButton press) {
    Seen seen;
    // A zero-delay timer is delivered by the next event loop to run, here the modal box's, so by
    // then the box is the active modal widget.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // With no message box up, seen keeps its defaults (NoIcon, no buttons, empty title), which
      // the callers' checks then reject.
      if (!box) return;
      seen = {box->icon(), box->standardButtons(), box->windowTitle(), box->text()};
      // Clicking the standard button closes the box and lets the blocking call return that
      // button's answer.
      box->button(press)->click();
    });
    show();
    return seen;
  }

 private slots:
  void eachKindShowsItsIconAndButtons() {
    QWidget parent;
    MessageBoxDialogs dialogs(&parent);
    using B = QMessageBox::StandardButton;
    struct Case {
      const char* kind;
      std::function<void()> show;
      QMessageBox::Icon icon;
      QMessageBox::StandardButtons buttons;
    };
    const Case cases[] = {
        {"information", [&] { dialogs.Information("Done."); }, QMessageBox::Information, B::Ok},
        {"warning", [&] { dialogs.Warning("Refused."); }, QMessageBox::Warning, B::Ok},
        {"error", [&] { dialogs.Error("Failed."); }, QMessageBox::Critical, B::Ok},
        {"warning that offers", [&] { dialogs.WarningYesNo("Open it?"); }, QMessageBox::Warning,
         B::Yes | B::No},
        {"question", [&] { dialogs.YesNo("Copy?"); }, QMessageBox::Question, B::Yes | B::No},
        {"question with cancel", [&] { dialogs.YesNoCancel("Save?"); }, QMessageBox::Question,
         B::Yes | B::No | B::Cancel},
    };
    for (const Case& c : cases) {
      // Kinds that offer Ok get Ok pressed; the others all offer No, so No is pressed, e.g.
      // "question with cancel" gets No.
      const QMessageBox::StandardButton press = (c.buttons & B::Ok) ? B::Ok : B::No;
      const Seen seen = Look(c.show, press);
      QVERIFY2(seen.icon == c.icon, c.kind);
      QVERIFY2(seen.buttons == c.buttons, c.kind);
      QVERIFY2(seen.title == "KORVEX 2015", c.kind);
    }
    // The text is checked once, on the error kind: it must reach the box unchanged.
    QCOMPARE(Look([&] { dialogs.Error("The file a.kv5d could not be written."); }, B::Ok).text,
             QString("The file a.kv5d could not be written."));
  }

  void theAnswersAreTheButtonsPressed() {
    // Built without a parent widget, unlike the first test.
    MessageBoxDialogs dialogs;
    using B = QMessageBox::StandardButton;
    bool yes = false;
    Look([&] { yes = dialogs.YesNo("Copy?"); }, B::Yes);
    QVERIFY(yes);
    // Pressing No must turn yes back to false, overwriting the true left by the previous check.
    Look([&] { yes = dialogs.WarningYesNo("Open the report?"); }, B::No);
    QVERIFY(!yes);
    const std::pair<B, Answer> answers[] = {
        {B::Yes, Answer::kYes}, {B::No, Answer::kNo}, {B::Cancel, Answer::kCancel}};
    for (const auto& [press, answer] : answers) {
      // Value-initialised, so got is defined even if no box appears.
      Answer got{};
      Look([&] { got = dialogs.YesNoCancel("Save?"); }, press);
      QVERIFY(got == answer);
    }
  }
};

QTEST_MAIN(MessageBoxDialogsTest)
#include "message_box_dialogs_test.moc"
