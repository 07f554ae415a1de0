/*
 * Exercises the numeric entry field's rules: its text is evaluated as an expression when the field
 * is left, the result is checked against integer-only and minimum/maximum limits, and an
 * out-of-range value is clamped with a message. Limit setters keep the minimum no greater than the
 * maximum and clamp the current value, except while loading. Further cases cover hexadecimal
 * display, the eighteen-digit text of a result, the caption with its unit label, and which
 * characters extend a value.
 */
#include "korvex/numeric/data_edit_rules.h"

#include <gtest/gtest.h>

#include "korvex/numeric/numeric_error.h"

namespace korvex::numeric {
namespace {

TEST(DataEditRules, StartsAtZeroAndReplacesExpressionByValue) {
  DataEditRules field;
  EXPECT_EQ(field.Text(), "0");
  field.SetText("12*2");
  // Leaving the field evaluates 12*2 and writes the value 24 back as text, with no message.
  const ExitCheckResult r = field.ExitCheck();
  EXPECT_TRUE(r.valid);
  EXPECT_TRUE(r.message.empty());
  EXPECT_EQ(field.Text(), "24");
  EXPECT_TRUE(field.Valid());
}

TEST(DataEditRules, IntegerFieldClampsToMaximumWithMessage) {
  DataEditRules field;
  field.SetIntegerOnly(true);
  field.SetMinVal(1);
  field.SetMaxVal(300);
  field.SetText("400");
  // 400 exceeds the maximum, so the check fails with a message, the text becomes 300 and Valid()
  // keeps the failed result.
  const ExitCheckResult r = field.ExitCheck();
  EXPECT_FALSE(r.valid);
  EXPECT_EQ(r.message, "Entry must be less than or equal to 300");
  EXPECT_EQ(field.Text(), "300");
  EXPECT_FALSE(field.Valid());
  EXPECT_TRUE(field.IsValid());  // the clamped value is accepted on the next check
}

TEST(DataEditRules, MinimumClampsWithMessage) {
  DataEditRules field;
  field.SetMinVal(0.5);
  // 0-2 evaluates to -2, below 0.5, so the text is raised to the minimum.
  field.SetText("0-2");
  EXPECT_EQ(field.ExitCheck().message, "Entry must be greater than or equal to 0.5");
  EXPECT_EQ(field.Text(), "0.5");
}

TEST(DataEditRules, IntegerOnlyMessages) {
  DataEditRules field;
  field.SetIntegerOnly(true);
  // In an integer-only field 2.5 is refused with the text left as typed, and an unevaluable text
  // gets its own integer message instead of the evaluator's.
  field.SetText("2.5");
  EXPECT_EQ(field.ExitCheck().message, "Entry must be an integer.");
  EXPECT_EQ(field.Text(), "2.5");
  field.SetText("2+");
  EXPECT_EQ(field.ExitCheck().message, "Entry must be a valid integer.");
}

TEST(DataEditRules, EvaluatorMessageWhenNotIntegerOnly) {
  DataEditRules field;
  field.SetText("$G");
  // Outside integer-only mode the evaluator's message is passed on with its prefix, but a math
  // failure such as the square root of -1 escapes ExitCheck as MathError.
  EXPECT_EQ(field.ExitCheck().message,
            "Entry could not be evaluated:\ninvalid use of $ (hex function)");
  field.SetText("sqrt-1");
  EXPECT_THROW(field.ExitCheck(), MathError);
}

TEST(DataEditRules, IntegerOnlyClampsLimitsToIntegerRange) {
  DataEditRules field;
  field.SetIntegerOnly(true);
  // Turning on integer-only brings the limits to the 32-bit signed range.
  EXPECT_EQ(field.MaxVal(), 2147483647.0L);
  EXPECT_EQ(field.MinVal(), -2147483648.0L);
}

TEST(DataEditRules, LimitSettersKeepOrderAndClampValue) {
  DataEditRules field;
  // A value of 50 is clamped as soon as a maximum of 10 is set.
  field.SetNumber(50);
  field.SetMaxVal(10);
  EXPECT_EQ(field.Text(), "10");
  field.SetMinVal(20);  // above the maximum: the maximum is used
  EXPECT_EQ(field.MinVal(), 10);
  field.SetMaxVal(5);  // below the minimum: the minimum is used
  EXPECT_EQ(field.MaxVal(), 10);
  field.SetNumber(99);
  EXPECT_EQ(field.Text(), "10");
  field.SetText("2+");  // an unevaluable text does not stop a limit change
  // The limit is stored without evaluating the text, which stays as typed.
  EXPECT_NO_THROW(field.SetMaxVal(100));
  EXPECT_EQ(field.Text(), "2+");
}

TEST(DataEditRules, LoadingStoresLimitsUnclamped) {
  DataEditRules field;
  // While loading, limits are stored as given, even with the minimum above the maximum.
  field.SetLoading(true);
  field.SetMaxVal(-5);
  field.SetMinVal(5);
  field.SetLoading(false);
  EXPECT_EQ(field.MaxVal(), -5);
  EXPECT_EQ(field.MinVal(), 5);
}

TEST(DataEditRules, HexDisplay) {
  DataEditRules field;
  field.SetHex(true);
  field.SetNumber(255);
  // Hex text has at least four digits after $; 65535.6 rounds to 65536, which needs five, and -1
  // shows as sixteen F digits and reads back as -1.
  EXPECT_EQ(field.Text(), "$00FF");
  field.SetNumber(65535.6L);
  EXPECT_EQ(field.Text(), "$10000");
  EXPECT_EQ(field.GetNumber(), 65536);
  field.SetNumber(-1);
  EXPECT_EQ(field.Text(), "$FFFFFFFFFFFFFFFF");
  EXPECT_EQ(field.GetNumber(), -1);
  // IsValid evaluates the hex expression and rewrites the text in hex: $1f+1 is 32, shown as
  // $0020.
  field.SetText("$1f+1");
  EXPECT_TRUE(field.IsValid());
  EXPECT_EQ(field.Text(), "$0020");
}

TEST(DataEditRules, NumberTextHasEighteenDigits) {
  DataEditRules field;
  field.SetText("1/3");
  field.ExitCheck();
  // 1/3 is written back with eighteen significant digits.
  EXPECT_EQ(field.Text(), "0.333333333333333333");
}

struct LabelCase {
  int units;
  const char* code;
  const char* label;
};

class LabelText : public ::testing::TestWithParam<LabelCase> {};

TEST_P(LabelText, CaptionWithUnits) {
  DataEditRules field;
  field.SetCaption("Free height");
  // Units 1 gives the English label, 2 the SI label, 0 the English one as well, and other values
  // the raw code; an empty code leaves the bare caption.
  field.SetUnits(GetParam().units);
  field.SetUnitsString(GetParam().code);
  EXPECT_EQ(field.LabelText(), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Systems, LabelText,
                         ::testing::Values(LabelCase{1, "L2", "Free height (ft)"},
                                           LabelCase{2, "L2", "Free height (m)"},
                                           LabelCase{3, "L2", "Free height (L2)"},
                                           LabelCase{0, "F/L2^2", "Free height (lbs/ft^2)"},
                                           LabelCase{7, "F/L2^2", "Free height (F/L2^2)"},
                                           LabelCase{2, "", "Free height"}));

TEST(DataEditRules, OperatorKeysExtendTheValue) {
  // Each listed operator character extends a value; digits, letters, the point, $, a parenthesis
  // and a blank do not.
  for (char c : std::string("+-/*^=%!")) EXPECT_TRUE(DataEditRules::ExtendsValue(c)) << c;
  for (char c : std::string("0a.$( ")) EXPECT_FALSE(DataEditRules::ExtendsValue(c)) << c;
}

}  // namespace
}  // namespace korvex::numeric
