// The messages after a run, from the analysis's data: the summary of a
// completed run in display units, and the warning of a run that stopped.
#include "korvex/runs/run_messages.h"

#include <gtest/gtest.h>

namespace korvex::project {
namespace {

// Every completed-run text starts with this sentence, and the expected texts below are built by
// appending to it.
constexpr const char* kCompleted =
    "Computations are completed. Please, check output file for results or error messages.";

// Builds one solved problem with three stations and seven passes; `unit_system` sets the display
// units, which the tests show as 1 for inches and feet and 2 for millimetres and metres.
engine::ProblemResult Problem(int unit_system) {
  engine::ProblemResult p;
  p.number = 1;
  p.heading = "Tied wall";
  p.unit_system = unit_system;
  p.passes = 7;
  // Three stations, in engine units (in, lb, lb-in or m, kN, kN-m).
  p.depth = {0, 60, 120};
  // The largest value is chosen by magnitude and keeps its sign, so the deflection reported is
  // -1.5 at the second station, not 0.75.
  p.deflection = {0.75, -1.5, 0.25};
  p.moment = {0, 240000, -120000};
  p.shear = {-1500, 500, 1000};
  return p;
}

// The tieback row's last force, -24000 lb, is shown as 24 kips with tension positive, at 72 in = 6
// ft.
TEST(CompletedRunText, EnglishValuesInFeetInchesKipsAndKipFeet) {
  engine::Analysis a;
  a.status = engine::AnalysisStatus::Completed;
  a.problems.push_back(Problem(1));
  // The engine's forces: tension negative.
  a.problems[0].tiebacks.push_back({1, 6, 72, -20000, -23094, -24000});
  // Worked conversions: 60 in / 12 = 5 ft, 240000 lb-in / 12000 = 20 kip-ft, and -1500 lb / 1000 =
  // -1.5 kips.
  EXPECT_EQ(CompletedRunText(summary_of(a)),
            std::string(kCompleted) +
                "\n\nProblem 1: Tied wall"
                "\n  Closed after 7 passes."
                "\n  Largest deflection: -1.5 in at depth 5 ft"  // 60 in
                "\n  Largest moment: 20 kip-ft at depth 5 ft"    // 240000 lb-in
                "\n  Largest shear: -1.5 kips at depth 0 ft"     // 1500 lb
                "\n  Tieback 1 at depth 6 ft: 24 kips per tieback (tension positive)");
}

// A title written on Windows (Latin-1 degree sign) is shown as such, and
// the message is UTF-8; so is the data file's name in a stopped run.
TEST(CompletedRunText, ATitleThatIsNotUtf8IsReadAsWindows1252) {
  engine::Analysis a;
  a.status = engine::AnalysisStatus::Completed;
  a.problems.push_back(Problem(2));
  // The single byte here is expected back as the two-byte UTF-8 sequence on the next check.
  a.problems[0].heading = "Wall 20\xB0";
  const std::string text = CompletedRunText(summary_of(a));
  EXPECT_NE(text.find("\n\nProblem 1: Wall 20\xC2\xB0\n"), std::string::npos) << text;
  // The report from the analysis gets its status and line overwritten, so the stopped text takes
  // the "at line" path that names the file.
  RunReport stopped = RunReportOf(&a);
  stopped.status = RunReport::Status::kInputError;
  stopped.line = 3;
  EXPECT_NE(
      StoppedRunText(stopped, "/w/M\xFCller.kv5d").find("of the data file /w/M\xC3\xBCller.kv5d"),
      std::string::npos);
}

// In SI, 0.0123 m of deflection is shown as 12.3 mm, and -45.25 kN-m beats 10 by magnitude; the
// shear -12345.678 is rounded to a whole number, -12346 kN.
TEST(CompletedRunText, SIValuesInMillimetresAndKilonewtons) {
  engine::Analysis a;
  a.status = engine::AnalysisStatus::Completed;
  engine::ProblemResult p = Problem(2);
  p.depth = {0, 1.5, 3};
  p.deflection = {0.0123, 0.004, 0};
  p.moment = {0, -45.25, 10};
  p.shear = {3, -12345.678, 1};
  a.problems.push_back(p);
  EXPECT_EQ(CompletedRunText(summary_of(a)), std::string(kCompleted) +
                                                 "\n\nProblem 1: Tied wall"
                                                 "\n  Closed after 7 passes."
                                                 "\n  Largest deflection: 12.3 mm at depth 0 m"
                                                 "\n  Largest moment: -45.25 kN-m at depth 1.5 m"
                                                 // Every integral digit of a large value.
                                                 "\n  Largest shear: -12346 kN at depth 1.5 m");
}

// Because depth is cleared, the expected body has no "Largest" lines. Both problems share one body
// and differ only in their headings, so each problem is summarised on its own.
TEST(CompletedRunText, ConditionsAndWarningsOfEachProblem) {
  engine::Analysis a;
  a.status = engine::AnalysisStatus::Completed;
  engine::ProblemResult p = Problem(3);
  p.passes = 100;
  p.off_curve = true;
  p.stations_over_limit = 2;
  p.stations_not_closed = 4;
  p.warnings = {
      "SOIL LAYER 2 IS BELOW THE WALL TIP",
      "WARNING -- TIEBACK 1 AT DEPTH 1.5 M IS PLACED AT THE NEAREST STATION, 8, AT DEPTH 1.6 M"};
  p.depth.clear();
  a.problems = {p, p};
  a.problems[1].heading = "Long Term :  Tied wall";
  const std::string problem =
      "\n  Warning: SOIL LAYER 2 IS BELOW THE WALL TIP"
      // A warning that names itself is not named twice.
      "\n  WARNING -- TIEBACK 1 AT DEPTH 1.5 M IS PLACED AT THE NEAREST STATION, 8, AT DEPTH 1.6 M"
      "\n  NOT closed after 100 passes: the results are not a converged solution."
      "\n  Deflection off the p-y curves."
      "\n  Maximum allowable deflection exceeded at 2 stations."
      "\n  Solution not closed within the tolerance at 4 stations.";
  EXPECT_EQ(CompletedRunText(summary_of(a)), std::string(kCompleted) + "\n\nProblem 1: Tied wall" +
                                                 problem + "\n\nProblem 2: Long Term :  Tied wall" +
                                                 problem);
}

// The error's record is empty and its line is zero, so no "At line" sentence appears. The problem
// solved before the stop is listed under the warning, and the heading says only those problems
// have results.
TEST(StoppedRunText, AnErrorInALaterProblemKeepsTheSolvedOnes) {
  engine::Analysis a;
  a.status = engine::AnalysisStatus::InputError;
  a.problems.push_back(Problem(1));
  a.error = engine::InputError{"ERROR -- NON-ZERO TABLE 4 DATA BEYOND END", "", 0};
  const RunReport run = RunReportOf(&a);
  EXPECT_EQ(run.status, RunReport::Status::kInputError);
  EXPECT_EQ(StoppedRunText(run, "/w/wall.kv5d"),
            "The analysis stopped at an input error: only the problems before it have results."
            "\n\nERROR -- NON-ZERO TABLE 4 DATA BEYOND END\n"
            "\nSolved before the stop:"
            "\nProblem 1: Tied wall"
            "\n  Closed after 7 passes."
            "\n  Largest deflection: -1.5 in at depth 5 ft"
            "\n  Largest moment: 20 kip-ft at depth 5 ft"
            "\n  Largest shear: -1.5 kips at depth 0 ft\n"
            "\nOpen the report at this place?");
  // With no line to point to, the place to open the report is the error message itself.
  EXPECT_EQ(ReportPlace(run), "ERROR -- NON-ZERO TABLE 4 DATA BEYOND END");
}

TEST(StoppedRunText, ALineWithoutARecord) {
  engine::Analysis a;
  a.status = engine::AnalysisStatus::SoilStop;
  a.error = engine::InputError{"STOP 2", "", 14};
  EXPECT_EQ(StoppedRunText(RunReportOf(&a), "w.kv5d"),
            "The soil stage stopped the analysis: there are no results.\n\nSTOP 2\n"
            "At line 14 of the data file w.kv5d\n\nOpen the report at this place?");
}

// A missing analysis yields the unknown status instead of any stop or completion.
TEST(RunReportOf, NoAnalysisIsUnknown) {
  EXPECT_EQ(RunReportOf(nullptr).status, RunReport::Status::kUnknown);
}

}  // namespace
}  // namespace korvex::project
