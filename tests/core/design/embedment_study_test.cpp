// The embedment study against the ordinary analysis and against the trend
// an engineer expects of a cantilever and of a tied-back wall.
#include "korvex/design/embedment_study.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine_harness.h"

namespace korvex::design {
namespace {

std::string ReadFile(const std::string& relative) {
  return test::read_file(std::filesystem::path(KORVEX_SOURCE_DIR) / relative);
}

std::shared_ptr<const engine::Analysis> Analyse(const std::string& text) {
  return std::make_shared<const engine::Analysis>(engine::analyse(text));
}

constexpr const char* kCantilever = "examples/cantilever-sheet-pile/cantilever.kv5d";
constexpr const char* kTiedBack = "examples/tied-back-soldier-pile/soldier-pile.kv5d";
constexpr const char* kStaged = "examples/three-stage-excavation/excavation.kv5d";

TEST(EmbedmentStudy, NodeCountsRunFromTheShortestToTwiceTheCurrentEmbedment) {
  // 60 increments of 6 in, 12 ft free: 18 ft embedded. A quarter of the free
  // height (3 ft) to 36 ft in 4 steps: 3, 11.25, 19.5, 27.75, 36 ft, tips at
  // (12 + d) * 2 increments: 30, 46.5, 63, 79.5, 96 (halves rounded up),
  // and the project's own 60.
  WallGeometry wall;
  wall.node_count = 60;
  wall.increment_length = 6;
  wall.free_height = 144;
  StudyRange range;
  range.steps = 4;
  EXPECT_EQ(study_node_counts(wall, range), (std::vector<int>{30, 47, 60, 63, 80, 96}));
  // From 15 ft in 1 step: 15 and 36 ft, tips 54 and 96.
  range.from = 15;
  range.steps = 1;
  EXPECT_EQ(study_node_counts(wall, range), (std::vector<int>{54, 60, 96}));
}

TEST(EmbedmentStudy, RangesThatCannotBeStudiedAreRefused) {
  WallGeometry wall;
  wall.node_count = 60;
  wall.increment_length = 6;
  wall.free_height = 144;
  struct Case {
    std::optional<double> from;
    int steps;
    double free_height;
    const char* message;
  };
  const Case cases[] = {
      {36.0, 4, 144,
       "The shortest embedment must be more than 0 and less than twice the current embedment."},
      {0.0, 4, 144,
       "The shortest embedment must be more than 0 and less than twice the current embedment."},
      {{}, 0, 144, "The study needs at least one step."},
      {{},
       4,
       360,
       "The wall's tip is not below the excavation level: there is no embedment to study."},
  };
  for (const Case& c : cases) {
    WallGeometry w = wall;
    w.free_height = c.free_height;
    StudyRange range;
    range.from = c.from;
    range.steps = c.steps;
    try {
      study_node_counts(w, range);
      ADD_FAILURE() << c.message;
    } catch (const DesignError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(EmbedmentStudy, SettledRowIsTheShortestBeyondWhichEveryStepChangesLittle) {
  struct Case {
    std::vector<double> head;
    std::vector<bool> closed;
    std::optional<std::size_t> settled;
  };
  const Case cases[] = {
      // 5 -> 4.99 is 0.2 %, 4.99 -> 4.99 nothing: settled from the second row.
      {{10, 5, 4.99, 4.99}, {true, true, true, true}, 1},
      // 5 -> 4.9 is 2 %: the third row.
      {{10, 5, 4.9, 4.89}, {true, true, true, true}, 2},
      // A change past the tolerance further down undoes an earlier calm.
      {{10, 5, 5, 4}, {true, true, true, true}, std::nullopt},
      // A longest wall that did not close marks nothing.
      {{10, 5, 5, 5}, {true, true, true, false}, std::nullopt},
      // Negative deflections compare by magnitude.
      {{-10, -5, -4.99}, {true, true, true}, 1},
      {{3}, {true}, std::nullopt},
  };
  for (const Case& c : cases) {
    std::vector<StudyRow> rows(c.head.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      rows[i].solved = true;
      rows[i].closed = c.closed[i];
      rows[i].head_deflection = c.head[i];
    }
    EXPECT_EQ(settled_row(rows, 0.01), c.settled) << ::testing::PrintToString(c.head);
  }
}

// The row at the project's own embedment is the ordinary analysis.
TEST(EmbedmentStudy, OwnEmbedmentRowIsTheOrdinaryAnalysis) {
  for (const char* file : {kCantilever, kTiedBack, kStaged}) {
    const std::string text = ReadFile(file);
    StudyRange range;
    range.steps = 3;
    const EmbedmentStudy study = run_embedment_study(text, range, Analyse);
    const auto own = std::find_if(study.rows.begin(), study.rows.end(),
                                  [](const StudyRow& r) { return r.current; });
    ASSERT_NE(own, study.rows.end()) << file;
    const engine::Analysis a = engine::analyse(text);
    ASSERT_TRUE(a.ok()) << file;
    const project::ProblemSummary s = project::summary_of(a).problems.back();
    const project::EngineerUnits u = project::engineer_units(a.problems.back().unit_system);
    EXPECT_TRUE(own->solved) << file;
    EXPECT_EQ(own->head_deflection, u.deflection.of(a.problems.back().deflection.front())) << file;
    EXPECT_EQ(own->tip_deflection, u.deflection.of(a.problems.back().deflection.back())) << file;
    EXPECT_EQ(own->max_moment.value, u.moment.of(s.moment->value)) << file;
    EXPECT_EQ(own->max_moment.depth, u.length.of(s.moment->depth)) << file;
    EXPECT_EQ(own->max_shear.value, u.force.of(s.shear->value)) << file;
    EXPECT_EQ(own->closed, s.closed) << file;
    EXPECT_EQ(own->conditions, s.conditions) << file;
    ASSERT_EQ(own->problem_closed.size(), a.problems.size()) << file;
    for (std::size_t p = 0; p < a.problems.size(); ++p)
      EXPECT_EQ(own->problem_closed[p], a.problems[p].closed()) << file << " problem " << p + 1;
    EXPECT_DOUBLE_EQ(own->embedment, study.current_embedment) << file;
    EXPECT_EQ(study.problems, static_cast<int>(a.problems.size())) << file;
  }
}

// A wall too short kicks out at its head; lengthening it stiffens the head
// until more wall below changes nothing. The bundled designs on user curves
// (a cantilever, a tied-back wall) are long enough: their own embedment is
// at or beyond the settled one. The cantilever on generated continuous-wall
// springs (20 ft) settles at 26 ft: its springs mobilise over a movement
// that grows with depth, so the wall below 20 ft still stiffens the head.
TEST(EmbedmentStudy, HeadDeflectionFallsWithEmbedmentAndSettlesOnTheBundledWalls) {
  const struct {
    const char* file;
    double settled_at_most;  // ft; 0: the wall's own embedment
  } walls[] = {{kCantilever, 0.0},
               {kTiedBack, 0.0},
               {"examples/sheet-pile-sand-generated/sheet-pile-sand.kv5d", 26.0}};
  for (const auto& [file, settled_at_most] : walls) {
    StudyRange range;
    range.steps = 8;
    const EmbedmentStudy study = run_embedment_study(ReadFile(file), range, Analyse);
    const std::vector<StudyRow>& rows = study.rows;
    ASSERT_GE(rows.size(), 5u) << file;
    const auto own =
        std::find_if(rows.begin(), rows.end(), [](const StudyRow& r) { return r.current; });
    ASSERT_NE(own, rows.end()) << file;
    ASSERT_TRUE(study.settled.has_value()) << file;
    const std::size_t settled = *study.settled;
    EXPECT_LE(rows[settled].embedment, settled_at_most > 0.0 ? settled_at_most : own->embedment)
        << file;
    // The shortest wall moves at least five times as much at its head.
    EXPECT_GT(std::fabs(rows.front().head_deflection), 5 * std::fabs(own->head_deflection)) << file;
    // Up to the settled embedment every step stiffens the head.
    for (std::size_t i = 1; i <= settled; ++i)
      EXPECT_LT(std::fabs(rows[i].head_deflection), std::fabs(rows[i - 1].head_deflection))
          << file << " at " << rows[i].embedment;
    // Beyond it every row stays within the tolerance of the longest wall.
    for (std::size_t i = settled; i < rows.size(); ++i) {
      EXPECT_TRUE(rows[i].closed) << file << " at " << rows[i].embedment;
      EXPECT_NEAR(rows[i].head_deflection, rows.back().head_deflection,
                  2 * study.tolerance * std::fabs(rows.back().head_deflection))
          << file << " at " << rows[i].embedment;
    }
  }
}

}  // namespace
}  // namespace korvex::design
