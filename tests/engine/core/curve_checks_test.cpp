// The engine's checks of the curves a data file gives point by point: a
// folded p-y curve, moments out of order and an EI that is not positive stop
// the run with an input error naming the record and the line; a p-y curve
// that pushes or does not reach y = 0 from both sides, and a tieback moved to
// its nearest station, are warned about in the report and in the warnings
// data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_harness.h"
#include "korvex/engine/analysis.h"

namespace korvex::test {
namespace {

using engine::Analysis;
using engine::AnalysisStatus;

// A 20-increment SI cantilever fixed at its tip, loaded at its head, with
// `npyset` user curves (lines 9 on) and `nmei` moment-EI curves after them.
std::string wall_with(int npyset, const std::string& curves, int nmei = 0,
                      const std::string& mei = "") {
  return "Curves\n2 1 1 0 0 1 " + std::to_string(npyset) + " 1 " + std::to_string(nmei) +
         " 0\n20 0.5 1 1e-6 0 1\n3 20 0 0\n0 20 1 1e5\n1\n1 0 0 10 0 0\n0\n" + curves + mei + "0\n";
}

// A resisting curve through the origin, at node 10.
const std::string kGoodCurve = "10 3 1 1\n-0.1 50\n0 0\n0.1 -50\n";

Analysis run(const std::string& data) {
  engine::AnalysisOptions o;
  o.keep_texts = true;
  return engine::analyse(data, o);
}

TEST(CurveChecks, RefusedCurvesStopTheRunNamingRecordAndLine) {
  struct Case {
    const char* name;
    std::string data;
    std::string message;
    std::string record;
    int line;
  } cases[] = {
      {"p-y deflections fold back", wall_with(1, "10 4 1 1\n-0.2 80\n-0.05 20\n-0.3 90\n0.1 -50\n"),
       "ERROR STOP -- P-Y CURVE 1 FOLDS BACK: DEFLECTION -0.3 OF POINT 3 IS NOT GREATER THAN "
       "-0.05 OF POINT 2; GIVE THE POINTS IN INCREASING DEFLECTION IN RECORD 15 (P-Y CURVES) ON "
       "LINE 12",
       "RECORD 15 (P-Y CURVES)", 12},
      {"p-y deflection repeated", wall_with(2, kGoodCurve + "14 3 1 1\n-0.1 50\n0 0\n0 -50\n"),
       "ERROR STOP -- P-Y CURVE 2 FOLDS BACK: DEFLECTION 0 OF POINT 3 IS NOT GREATER THAN 0 OF "
       "POINT 2; GIVE THE POINTS IN INCREASING DEFLECTION IN RECORD 15 (P-Y CURVES) ON LINE 16",
       "RECORD 15 (P-Y CURVES)", 16},
      // A negative y-multiplier turns the order of the points the engine uses.
      {"p-y reversed by its multiplier", wall_with(1, "10 3 1 -1\n-0.1 50\n0.05 0\n0.1 -50\n"),
       "ERROR STOP -- P-Y CURVE 1 FOLDS BACK: DEFLECTION -0.05 OF POINT 2 IS NOT GREATER THAN 0.1 "
       "OF "
       "POINT 1; GIVE THE POINTS IN INCREASING DEFLECTION IN RECORD 15 (P-Y CURVES) ON LINE 11",
       "RECORD 15 (P-Y CURVES)", 11},
      {"moments out of order", wall_with(0, "", 1, "0 20 3\n0 1e5\n200 9e4\n100 8e4\n"),
       "ERROR STOP -- MOMENT-EI CURVE 1: MOMENT 100 OF POINT 3 IS NOT GREATER THAN 200 OF POINT "
       "2; GIVE THE POINTS IN INCREASING MOMENT IN RECORD 16 (MOMENT-EI CURVES) ON LINE 12",
       "RECORD 16 (MOMENT-EI CURVES)", 12},
      {"EI zero", wall_with(0, "", 1, "0 20 2\n0 1e5\n200 0\n"),
       "ERROR STOP -- MOMENT-EI CURVE 1: EI 0 OF POINT 2 IS NOT POSITIVE IN RECORD 16 "
       "(MOMENT-EI CURVES) ON LINE 11",
       "RECORD 16 (MOMENT-EI CURVES)", 11},
      {"EI negative", wall_with(0, "", 1, "0 20 2\n0 -5\n200 1e5\n"),
       "ERROR STOP -- MOMENT-EI CURVE 1: EI -5 OF POINT 1 IS NOT POSITIVE IN RECORD 16 "
       "(MOMENT-EI CURVES) ON LINE 10",
       "RECORD 16 (MOMENT-EI CURVES)", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Analysis a = run(c.data);
    EXPECT_EQ(a.status, AnalysisStatus::InputError);
    ASSERT_TRUE(a.error.has_value()) << a.report;
    EXPECT_EQ(a.error->message, c.message);
    EXPECT_EQ(a.error->record, c.record);
    EXPECT_EQ(a.error->line, c.line);
    EXPECT_NE(a.report.find("     " + c.message), std::string::npos) << a.report;
    EXPECT_TRUE(a.problems.empty());
  }
}

TEST(CurveChecks, CurvesThatPushOrStopShortOfTheOriginAreWarned) {
  struct Case {
    const char* name;
    std::string curves;
    std::vector<std::string> warnings;
  } cases[] = {
      {"resisting through the origin", kGoodCurve, {}},
      // An at-rest offset at y = 0 still resists: no warning.
      {"offset at the origin", "10 3 1 1\n-0.1 80\n0 30\n0.1 -20\n", {}},
      {"the sign of the deflection",
       "10 3 1 1\n-0.1 -50\n0 0\n0.1 50\n",
       {"WARNING -- P-Y CURVE 1 AT NODE 10: THE RESISTANCE GROWS WITH THE DEFLECTION FROM POINT 1 "
        "TO POINT 2 (A RESISTING CURVE HAS P OPPOSITE IN SIGN TO Y)"}},
      {"pushing in its last segment",
       "10 4 1 1\n-0.1 50\n0 0\n0.1 -50\n0.2 -40\n",
       {"WARNING -- P-Y CURVE 1 AT NODE 10: THE RESISTANCE GROWS WITH THE DEFLECTION FROM POINT 3 "
        "TO POINT 4 (A RESISTING CURVE HAS P OPPOSITE IN SIGN TO Y)"}},
      {"excavation side only",
       "10 2 1 1\n0.01 -5\n0.1 -50\n",
       {"WARNING -- P-Y CURVE 1 AT NODE 10: ITS POINTS DO NOT REACH Y = 0 FROM BOTH SIDES (Y FROM "
        "0.01 TO 0.1)"}},
      {"backfill side only",
       "10 2 1 1\n-0.1 50\n-0.02 10\n",
       {"WARNING -- P-Y CURVE 1 AT NODE 10: ITS POINTS DO NOT REACH Y = 0 FROM BOTH SIDES (Y FROM "
        "-0.1 TO -0.02)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Analysis a = run(wall_with(1, c.curves));
    ASSERT_EQ(a.status, AnalysisStatus::Completed) << a.report;
    ASSERT_EQ(a.problems.size(), 1U);
    EXPECT_EQ(a.problems[0].warnings, c.warnings);
    for (const std::string& w : c.warnings)
      EXPECT_NE(a.report.find("     " + w + "\n"), std::string::npos) << a.report;
    if (c.warnings.empty()) {
      EXPECT_EQ(a.report.find("WARNING"), std::string::npos) << a.report;
    }
  }
}

// A tieback is put on the station nearest its depth; a move of more than a
// hundredth of an increment is noted with the depth it was given and the
// one it got.
TEST(CurveChecks, ATiebackMovedToItsNearestStationIsNoted) {
  struct Case {
    int units;
    const char* depth;
    std::string warning;  // empty: no note
  } cases[] = {
      {2, "1.5", ""},
      {2, "1.504", ""},  // 0.008 of an increment
      {2, "1.55",
       "WARNING -- TIEBACK 1 AT DEPTH 1.55 M IS PLACED AT THE NEAREST STATION, 3, AT DEPTH 1.5 M"},
      {2, "1.8",
       "WARNING -- TIEBACK 1 AT DEPTH 1.8 M IS PLACED AT THE NEAREST STATION, 4, AT DEPTH 2 M"},
      // English: depth in feet, increments of 6 in.
      {1, "10", ""},
      {1, "10.2",
       "WARNING -- TIEBACK 1 AT DEPTH 10.2 FT IS PLACED AT THE NEAREST STATION, 20, AT DEPTH 10 "
       "FT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    const bool english = c.units == 1;
    const std::string h = english ? "6" : "0.5";
    const std::string width = english ? "12" : "1";
    const std::string data =
        "Tieback\n" + std::to_string(c.units) + " 1 1 0 0 0 0 1 0 1\n40 " + h + " 1000 1e-6 0 " +
        width + "\n3 40 0 0\n0 40 1 1e9\n1\n1 0 0 10 0 0\n0\n" + c.depth + " 1 1000 5 0 1 0\n0\n";
    const Analysis a = run(data);
    ASSERT_EQ(a.status, AnalysisStatus::Completed) << a.report;
    const std::vector<std::string> want =
        c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning};
    EXPECT_EQ(a.problems[0].warnings, want);
    if (!c.warning.empty()) {
      EXPECT_NE(a.report.find("     " + c.warning + "\n"), std::string::npos) << a.report;
    }
  }
}

}  // namespace
}  // namespace korvex::test
