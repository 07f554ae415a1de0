// The dialogs' numeric field driven as a user drives it: typed keys, Enter,
// Tab and mnemonics on a real window (offscreen platform).
#include "korvex/windows/data_edit.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <limits>
#include <memory>

#include "recording_dialogs.h"

using korvex::ui::TDataEdit;
using korvex::ui::test::RecordingDialogs;

namespace {

// A quiet NaN stands for "no limit" in the data rows; it is turned into a double there and tested
// with std::isnan, so rows carrying it never call SetMinVal or SetMaxVal and the field keeps its
// own limits.
constexpr long double kNone = std::numeric_limits<long double>::quiet_NaN();

// A window with a caption label, the field and a plain edit after it.
struct FieldWindow {
  // Wires the label to the field through SetEditLabel so caption, units and enabled state reach
  // it, and puts a plain edit after the field so Tab and mouse focus have somewhere to go. The
  // window is shown and made active because the exit checks run on real focus changes; the wait's
  // result is ignored.
  FieldWindow() {
    auto* form = new QFormLayout(&window);
    label = new QLabel(&window);
    // The field reports through the recording dialogs, so every message and its kind can be read
    // back from w.dialogs instead of popping up.
    field = new TDataEdit(dialogs, &window);
    field->SetEditLabel(label);
    form->addRow(label, field);
    other = new QLineEdit(&window);
    form->addRow(QStringLiteral("Other"), other);
    window.show();
    QApplication::setActiveWindow(&window);
    (void)QTest::qWaitForWindowActive(&window);
  }
  // Focuses the field, clears it and types `text`.
  void Type(const QString& text) {
    // Focus comes first so the typed keys go through the field's own key handling; clear drops any
    // earlier text, including a value left selected by a previous Enter.
    field->setFocus(Qt::MouseFocusReason);
    field->clear();
    QTest::keyClicks(field, text);
  }
  // Key_Enter is the keypad Enter; the dialog test uses Key_Return, the key a default button
  // answers to.
  void Enter() { QTest::keyClick(field, Qt::Key_Enter); }

  // Declared before the window, so it is built before the field receives it and destroyed after
  // the window has deleted the field.
  RecordingDialogs dialogs;
  QWidget window;
  // These three are children of the window, which deletes them; the struct only keeps the
  // pointers.
  QLabel* label;
  TDataEdit* field;
  QLineEdit* other;
};

}  // namespace

// Test slots are declared here and defined below; RunDataEditTests runs them, so no QTEST_MAIN
// appears in this file.
class DataEditTest : public QObject {
  Q_OBJECT

 private slots:
  void ExitCheckOnEnter_data();
  void ExitCheckOnEnter();
  void RefusedEntryOnTabKeepsTheFocus();
  void AcceptedEntryOnTabMovesOn();
  void EnterIsNotPassedOnToTheDialog();
  void OperatorKeyExtendsTheSelectedValue();
  void OperatorKeyWithoutWholeSelectionInserts();
  void HexDisplay();
  void SetNumberAndLimitsClamp();
  void IsValidQuery();
  void LabelShowsCaptionAndUnitAndFocusesField();
  void DecimalCommaLocale();
};

// One row per entry typed and confirmed with Enter: the field's settings, the text typed, the text
// shown afterwards, whether Valid() holds, and the single message expected ("" for none).
void DataEditTest::ExitCheckOnEnter_data() {
  QTest::addColumn<bool>("integer_only");
  QTest::addColumn<double>("min");
  QTest::addColumn<double>("max");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<bool>("valid");
  QTest::addColumn<QString>("message");
  const double none = static_cast<double>(kNone);
  const QString failed = QStringLiteral("Entry could not be evaluated:\n");
  const QString not_a_number = failed + QStringLiteral(
                                            "the result is not a number (for example the square "
                                            "root or the logarithm of a negative number)");
  const QString too_large = failed + QStringLiteral("the result is too large");
  const QString by_zero = failed + QStringLiteral("division by zero or logarithm of zero");

  // A good expression is replaced by its value: 2*3+4 shows 10.
  QTest::newRow("expression replaced by its value") << false << none << none << "2*3+4"
                                                    << "10" << true << "";
  // Powers group left to right: 2^3^2 is (2^3)^2 = 8^2 = 64, not 2^9 = 512.
  QTest::newRow("power left to right") << false << none << none << "2^3^2"
                                       << "64" << true << "";
  QTest::newRow("sign after operator") << false << none << none << "2*-3"
                                       << "-6" << true << "";
  QTest::newRow("factorial") << false << none << none << "5!"
                             << "120" << true << "";
  // An entry outside the limits is replaced by the nearest limit but still counts as refused: 400
  // shows 300, Valid() is false and one warning is given.
  QTest::newRow("above integer limit clamps")
      << true << 1.0 << 300.0 << "400"
      << "300" << false << "Entry must be less than or equal to 300";
  QTest::newRow("below limit clamps") << true << 1.0 << 300.0 << "0"
                                      << "1" << false << "Entry must be greater than or equal to 1";
  QTest::newRow("real limit") << false << -45.0 << 45.0 << "50.5"
                              << "45" << false << "Entry must be less than or equal to 45";
  // Refusals that are not range errors leave the typed text as it was, as here and in every
  // evaluator failure below.
  QTest::newRow("integer only refuses a fraction") << true << 1.0 << 300.0 << "2.5"
                                                   << "2.5" << false << "Entry must be an integer.";
  QTest::newRow("integer only, not a number") << true << 1.0 << 300.0 << "abc"
                                              << "abc" << false << "Entry must be a valid integer.";
  QTest::newRow("integer expression accepted") << true << 1.0 << 300.0 << "12*12"
                                               << "144" << true << "";
  QTest::newRow("evaluator message") << false << none << none << "2+"
                                     << "2+" << false << failed + "invalid expression";
  QTest::newRow("blank") << false << none << none << ""
                         << "" << false << failed + "entry cannot be blank";
  QTest::newRow("unmatched parenthesis")
      << false << none << none << "2+3)"
      << "2+3)" << false << failed + "() (parentheses) do not match";
  QTest::newRow("square root of a negative") << false << none << none << "sqrt(-1)"
                                             << "sqrt(-1)" << false << not_a_number;
  QTest::newRow("zero over zero") << false << none << none << "0/0"
                                  << "0/0" << false << not_a_number;
  QTest::newRow("division by zero") << false << none << none << "1/0"
                                    << "1/0" << false << by_zero;
  QTest::newRow("logarithm of zero") << false << none << none << "ln(0)"
                                     << "ln(0)" << false << by_zero;
  // A function name without parentheses still applies to the number after it; csc 0 is 1/sin 0, so
  // it falls under division by zero.
  QTest::newRow("cosecant of zero") << false << none << none << "csc0"
                                    << "csc0" << false << by_zero;
  QTest::newRow("overflow") << false << none << none << "10^5000"
                            << "10^5000" << false << too_large;
  QTest::newRow("math failure in an integer field") << true << 1.0 << 300.0 << "sqrt(-4)"
                                                    << "sqrt(-4)" << false << not_a_number;
}

// Limits are only set for rows that give them, and the message list must be empty or hold exactly
// the expected one.
void DataEditTest::ExitCheckOnEnter() {
  QFETCH(bool, integer_only);
  QFETCH(double, min);
  QFETCH(double, max);
  QFETCH(QString, typed);
  QFETCH(QString, shown);
  QFETCH(bool, valid);
  QFETCH(QString, message);

  FieldWindow w;
  w.field->SetIntegerOnly(integer_only);
  if (!std::isnan(min)) w.field->SetMinVal(min);
  if (!std::isnan(max)) w.field->SetMaxVal(max);
  w.Type(typed);
  w.Enter();

  QCOMPARE(w.field->text(), shown);
  QCOMPARE(w.field->Valid(), valid);
  if (message.isEmpty()) {
    QVERIFY(w.dialogs.messages.empty());
  } else {
    QCOMPARE(w.dialogs.messages.size(), size_t{1});
    QCOMPARE(QString::fromStdString(w.dialogs.messages[0]), message);
  }
  // Enter leaves the focus in the field with the whole text selected.
  QCOMPARE(QApplication::focusWidget(), w.field);
  // Both strings are empty for the blank row, so this also holds there.
  QCOMPARE(w.field->selectedText(), w.field->text());
}

// Tab out of an out-of-range entry: the text is clamped to 300, a warning is recorded, and focus
// stays in the field.
void DataEditTest::RefusedEntryOnTabKeepsTheFocus() {
  FieldWindow w;
  w.field->SetIntegerOnly(true);
  w.field->SetMinVal(1);
  w.field->SetMaxVal(300);
  w.Type(QStringLiteral("400"));
  QTest::keyClick(w.field, Qt::Key_Tab);
  QCOMPARE(w.dialogs.messages.size(), size_t{1});
  QCOMPARE(w.dialogs.messages[0], std::string("Entry must be less than or equal to 300"));
  QCOMPARE(w.dialogs.kinds[0], std::string("warning"));
  QCOMPARE(QApplication::focusWidget(), w.field);
  QCOMPARE(w.field->text(), QStringLiteral("300"));
  QVERIFY(!w.field->Valid());

  // A mouse click elsewhere is leaving the field too.
  w.Type(QStringLiteral("sqrt(-1)"));
  // Moving focus by mouse to the other edit runs the same check; the math failure adds a second
  // message, focus is pulled back, and the text is not clamped.
  w.other->setFocus(Qt::MouseFocusReason);
  QCOMPARE(w.dialogs.messages.size(), size_t{2});
  QCOMPARE(QApplication::focusWidget(), w.field);
  QCOMPARE(w.field->text(), QStringLiteral("sqrt(-1)"));
}

// An accepted entry gives no message, is replaced by its value (20) and lets Tab move focus on.
void DataEditTest::AcceptedEntryOnTabMovesOn() {
  FieldWindow w;
  w.Type(QStringLiteral("(2+3)*4"));
  QTest::keyClick(w.field, Qt::Key_Tab);
  QVERIFY(w.dialogs.messages.empty());
  QCOMPARE(QApplication::focusWidget(), w.other);
  QCOMPARE(w.field->text(), QStringLiteral("20"));
  QVERIFY(w.field->Valid());
}

// The OK button is the default, so a Return the field passed on would accept and hide the dialog;
// a visible dialog with result 0 shows the field kept the key after evaluating 3*3 to 9.
void DataEditTest::EnterIsNotPassedOnToTheDialog() {
  RecordingDialogs dialogs;
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  auto* field = new TDataEdit(dialogs, &dialog);
  layout->addWidget(field);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  QVERIFY(QTest::qWaitForWindowActive(&dialog));
  field->setFocus();
  field->clear();
  QTest::keyClicks(field, QStringLiteral("3*3"));
  QTest::keyClick(field, Qt::Key_Return);
  QCOMPARE(field->text(), QStringLiteral("9"));
  QVERIFY(dialog.isVisible());
  QCOMPARE(dialog.result(), 0);
}

// With the whole text selected, as Enter leaves it, an operator key appends to the value instead
// of replacing it: 12 then *2 gives 12*2, and Enter evaluates it to 24.
void DataEditTest::OperatorKeyExtendsTheSelectedValue() {
  FieldWindow w;
  w.Type(QStringLiteral("12"));
  w.Enter();  // selects the whole text
  QTest::keyClicks(w.field, QStringLiteral("*2"));
  QCOMPARE(w.field->text(), QStringLiteral("12*2"));
  w.Enter();
  QCOMPARE(w.field->text(), QStringLiteral("24"));

  // Every operator key extends; a digit replaces the selection.
  for (const char* op : {"+", "-", "/", "*", "^", "=", "%", "!"}) {
    w.field->setText(QStringLiteral("3"));
    w.field->selectAll();
    QTest::keyClicks(w.field, QString::fromLatin1(op));
    QCOMPARE(w.field->text(), QStringLiteral("3") + QString::fromLatin1(op));
  }
  w.field->setText(QStringLiteral("3"));
  w.field->selectAll();
  QTest::keyClicks(w.field, QStringLiteral("7"));
  QCOMPARE(w.field->text(), QStringLiteral("7"));
}

// Only with the whole text selected does an operator append; here the selected "1" is simply
// replaced, giving -23.
void DataEditTest::OperatorKeyWithoutWholeSelectionInserts() {
  FieldWindow w;
  w.Type(QStringLiteral("123"));
  w.field->setSelection(0, 1);  // "1" only
  QTest::keyClicks(w.field, QStringLiteral("-"));
  QCOMPARE(w.field->text(), QStringLiteral("-23"));
}

// In hex mode numbers show with a $ and four hex digits: 255 is $00FF, and $FF+1 evaluates to 256,
// shown as $0100.
void DataEditTest::HexDisplay() {
  FieldWindow w;
  w.field->SetHex(true);
  w.field->SetNumber(255);
  QCOMPARE(w.field->text(), QStringLiteral("$00FF"));
  w.Type(QStringLiteral("$FF+1"));
  w.Enter();
  QCOMPARE(w.field->text(), QStringLiteral("$0100"));
  QCOMPARE(w.field->GetNumber(), 256.0L);
}

// Setting a limit pulls the shown value inside it: 0 becomes 1 with min 1; 1000 becomes 300;
// lowering max to 50 moves 300 to 50; -7 and 0.1 both become 1 until min is 0, when 0.1 shows as
// is.
void DataEditTest::SetNumberAndLimitsClamp() {
  FieldWindow w;
  QCOMPARE(w.field->text(), QStringLiteral("0"));
  w.field->SetMinVal(1);  // above the shown value: the value follows
  QCOMPARE(w.field->text(), QStringLiteral("1"));
  w.field->SetMaxVal(300);
  w.field->SetNumber(1000);
  QCOMPARE(w.field->text(), QStringLiteral("300"));
  w.field->SetMaxVal(50);
  QCOMPARE(w.field->text(), QStringLiteral("50"));
  w.field->SetNumber(-7);
  QCOMPARE(w.field->text(), QStringLiteral("1"));
  w.field->SetNumber(0.1L);
  QCOMPARE(w.field->text(), QStringLiteral("1"));
  w.field->SetMinVal(0);
  w.field->SetNumber(0.1L);
  QCOMPARE(w.field->text(), QStringLiteral("0.1"));
  // Integer-only clamps the limits to the 32-bit range.
  w.field->SetMaxVal(1e12L);
  w.field->SetIntegerOnly(true);
  QCOMPARE(w.field->MaxVal(), 2147483647.0L);
  QVERIFY(w.dialogs.messages.empty());
}

// HoldsAcceptableValue only answers and says nothing; IsValid reports, clamps and focuses. 4*3 =
// 12 exceeds 10, so the first IsValid fails with one message and leaves 10, which the second
// accepts without another message.
void DataEditTest::IsValidQuery() {
  FieldWindow w;
  w.field->SetMaxVal(10);
  w.field->setText(QStringLiteral("4*3"));
  QVERIFY(!w.field->HoldsAcceptableValue());
  QVERIFY(w.dialogs.messages.empty());
  QVERIFY(!w.field->IsValid());  // clamps to 10 and says so
  QCOMPARE(w.dialogs.messages.size(), size_t{1});
  QCOMPARE(QApplication::focusWidget(), w.field);
  QVERIFY(w.field->IsValid());  // 10 is accepted
  QCOMPARE(w.dialogs.messages.size(), size_t{1});
  // An acceptable expression passes both queries, and IsValid replaces it by its value, 8.
  w.field->setText(QStringLiteral("2*4"));
  QVERIFY(w.field->HoldsAcceptableValue());
  QVERIFY(w.field->IsValid());
  QCOMPARE(w.field->text(), QStringLiteral("8"));
}

// The label shows the caption with the unit of the units string and units index appended: L2 gives
// ft by default and m with units 2; units 7 is cut to 3, which shows the string itself.
void DataEditTest::LabelShowsCaptionAndUnitAndFocusesField() {
  FieldWindow w;
  w.field->SetCaption(QStringLiteral("&Free Height of Wall, H"));
  QCOMPARE(w.label->text(), QStringLiteral("&Free Height of Wall, H"));
  w.field->SetUnitsString(QStringLiteral("L2"));
  QCOMPARE(w.label->text(), QStringLiteral("&Free Height of Wall, H (ft)"));
  w.field->SetUnits(2);
  QCOMPARE(w.label->text(), QStringLiteral("&Free Height of Wall, H (m)"));
  w.field->SetUnits(7);
  QCOMPARE(w.field->Units(), 3);
  QCOMPARE(w.label->text(), QStringLiteral("&Free Height of Wall, H (L2)"));
  w.field->SetUnits(1);
  w.field->SetUnitsString(QStringLiteral("F/L2^2"));
  QCOMPARE(w.label->text(), QStringLiteral("&Free Height of Wall, H (lbs/ft^2)"));
  // The label is the field's buddy, so its &F mnemonic moves focus to the field, and it is enabled
  // and disabled along with the field.
  QCOMPARE(w.label->buddy(), w.field);

  // Alt+F (the label's mnemonic) focuses the field.
  w.other->setFocus(Qt::MouseFocusReason);
  QCOMPARE(QApplication::focusWidget(), w.other);
  QTest::keyClick(w.other, Qt::Key_F, Qt::AltModifier);
  QCOMPARE(QApplication::focusWidget(), w.field);

  w.field->setEnabled(false);
  QVERIFY(!w.label->isEnabled());
  w.field->setEnabled(true);
  QVERIFY(w.label->isEnabled());
}

// Under the German default locale the field reads and writes a decimal comma, in typed entries,
// results and SetNumber alike.
void DataEditTest::DecimalCommaLocale() {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  {
    // The window lives in its own block so it is destroyed before the previous default locale is
    // restored.
    FieldWindow w;
    w.Type(QStringLiteral("2,5"));
    w.Enter();
    QCOMPARE(w.field->GetNumber(), 2.5L);
    QCOMPARE(w.field->text(), QStringLiteral("2,5"));
    w.Type(QStringLiteral("1,5*3"));
    w.Enter();
    QCOMPARE(w.field->text(), QStringLiteral("4,5"));
    w.field->SetNumber(0.25L);
    QCOMPARE(w.field->text(), QStringLiteral("0,25"));
    QVERIFY(w.dialogs.messages.empty());
  }
  QLocale::setDefault(before);
}

// Gives a shared main a way to run this test with the command line's arguments; it returns qExec's
// result.
int RunDataEditTests(int argc, char** argv) {
  DataEditTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "data_edit_test.moc"
