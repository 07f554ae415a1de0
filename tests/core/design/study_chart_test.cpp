// The embedment study's chart: scaled to the rows that closed, from 0; the
// solved rows that did not close are marked, the unsolved left out.
#include "korvex/design/study_chart.h"

#include <gtest/gtest.h>

namespace korvex::design {
namespace {

StudyRow Row(double embedment, bool solved, bool closed, double head, double moment) {
  StudyRow r;
  r.embedment = embedment;
  r.solved = solved;
  r.closed = closed;
  r.head_deflection = head;
  r.max_moment.value = moment;
  return r;
}

TEST(StudyChartTest, ScalesToTheClosedRowsAndMarksTheOthers) {
  EmbedmentStudy study;
  study.rows = {Row(3, true, false, 65.4, 13.0),    // stopped at the limit
                Row(6.5, true, false, 66.6, 17.1),  // likewise
                Row(9.5, true, true, 1.906, 18.2), Row(13, true, true, 0.869, 19.5),
                Row(16, false, false, 0, 0),  // the engine gave no solution
                Row(18, true, true, 0.892, -19.3)};
  const StudyChart chart = study_chart(study);
  EXPECT_EQ(chart.closed, (std::vector<std::size_t>{2, 3, 5}));
  EXPECT_EQ(chart.unclosed, (std::vector<std::size_t>{0, 1}));
  // From 0 to the largest closed head deflection, not to 66.6 in.
  EXPECT_DOUBLE_EQ(chart.head.lo, 0);
  EXPECT_DOUBLE_EQ(chart.head.hi, 1.906);
  EXPECT_DOUBLE_EQ(chart.moment.lo, -19.3);
  EXPECT_DOUBLE_EQ(chart.moment.hi, 19.5);
  EXPECT_FALSE(chart.head.Contains(65.4));
  EXPECT_DOUBLE_EQ(chart.head.Clamp(65.4), 1.906);
  EXPECT_DOUBLE_EQ(chart.head.Clamp(-1), 0);
  EXPECT_DOUBLE_EQ(chart.head.Clamp(0.5), 0.5);
}

TEST(StudyChartTest, WithNoClosedRowTheSolvedOnesSetTheScale) {
  EmbedmentStudy study;
  study.rows = {Row(3, true, false, 65.4, 13.0), Row(6.5, true, false, 40.0, 17.1)};
  const StudyChart chart = study_chart(study);
  EXPECT_TRUE(chart.closed.empty());
  EXPECT_EQ(chart.unclosed.size(), 2u);
  EXPECT_DOUBLE_EQ(chart.head.hi, 65.4);
  EXPECT_DOUBLE_EQ(chart.moment.hi, 17.1);
}

}  // namespace
}  // namespace korvex::design
