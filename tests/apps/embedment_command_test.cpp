// korvex-run --embedment-study end to end: JSON and CSV of the study, its
// agreement with the ordinary run, and the options it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell_command.h"

namespace fs = std::filesystem;

namespace {

using Output = korvex::test::CommandOutput;

// Standard output only, or both streams with `both`.
Output study(const std::string& args, bool both = false) {
  // The runner path is single-quoted for the shell; standard error is either merged into the
  // output or discarded.
  const std::string cmd = "'" + std::string(KORVEX_RUN) + "' --embedment-study " + args +
                          (both ? " 2>&1" : " 2>/dev/null");
  return korvex::test::run_command(cmd);
}

std::string Cantilever() {
  return "'" +
         (fs::path(KORVEX_SOURCE_DIR) / "examples/cantilever-sheet-pile/cantilever.kv5d").string() +
         "'";
}

// Each search resumes one character after the last match, so overlapping matches count: "aaa"
// holds "aa" twice.
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(EmbedmentCommand, JsonRowsInTheSummaryUnits) {
  // 12 ft free, 18 ft embedded: from 6 ft to 36 ft in 2 steps (6, 21, 36)
  // and the project's own 18 ft.
  const Output r = study("--json --from 6 --steps 2 " + Cantilever());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("\"units\":{\"embedment\":\"ft\",\"deflection\":\"in\",\"moment\":"
                       "\"kip-ft\",\"shear\":\"kips\""),
            std::string::npos)
      << r.out;
  // One node_count key per row: the three stepped embedments plus the project's own 18 ft.
  EXPECT_EQ(Count(r.out, ",\"node_count\":"), 4u) << r.out;
  for (const char* e :
       {"{\"embedment\":6,", "{\"embedment\":18,", "{\"embedment\":21,", "{\"embedment\":36,"})
    EXPECT_NE(r.out.find(e), std::string::npos) << e << '\n' << r.out;
  // The wall's own embedment: the ordinary run's head deflection (the
  // largest deflection of this cantilever) and its largest moment.
  const std::size_t own = r.out.find("{\"embedment\":18,");
  // The row is sliced from its embedment key to the next "notes" key, so its checks cannot match
  // another row.
  const std::string row = r.out.substr(own, r.out.find("\"notes\"", own) - own);
  EXPECT_NE(row.find("\"head_deflection\":0.8913901819"), std::string::npos) << row;
  EXPECT_NE(row.find("\"max_moment\":{\"value\":19.33238103,\"depth\":15.5}"), std::string::npos)
      << row;
  EXPECT_NE(row.find("\"closed\":true"), std::string::npos) << row;
  // 6 ft is far too short: it does not close, and says why.
  EXPECT_NE(r.out.find("\"closed\":false,\"conditions\":[\"maximum allowable deflection exceeded"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\"note\":\"Choosing the design embedment is the engineer's decision"),
            std::string::npos);
}

TEST(EmbedmentCommand, CsvWithTheCurrentAndSettledMarks) {
  const Output r = study("--from 6 --steps 2 " + Cantilever(), true);
  ASSERT_EQ(r.status, 0) << r.out;
  // rfind at position 0 is a starts-with test: the header line, then the first row at 6 ft.
  EXPECT_EQ(r.out.rfind("embedment (ft),head deflection (in),tip deflection (in),max moment "
                        "(kip-ft),max shear (kips),closed,conditions,mark\n6,",
                        0),
            0u)
      << r.out;
  EXPECT_NE(r.out.find("\n18,0.8913901819,"), std::string::npos) << r.out;
  // The 18 ft row closes with no conditions and carries both marks, current and settled.
  EXPECT_NE(r.out.find(",yes,,current settled\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Beyond an embedment of 18 ft one more step changes the head deflection "
                       "by less than 1 %."),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Embedment 6 ft: The p-y curve at node 38 lies below the tip: dropped."),
            std::string::npos)
      << r.out;
}

// Every refused option or argument must exit with status 2 and print its message on the merged
// output.
TEST(EmbedmentCommand, OptionsItRefuses) {
  struct Case {
    std::string args;
    const char* message;
  };
  const Case cases[] = {
      {"--steps 0 " + Cantilever(), "--steps needs a whole number from 1 to 200, not \"0\""},
      {"--steps 2.5 " + Cantilever(), "--steps needs a whole number from 1 to 200, not \"2.5\""},
      {"--tolerance 0 " + Cantilever(),
       "--tolerance needs a percentage above 0 and below 100, not \"0\""},
      {"--from abc " + Cantilever(), "--from needs a number, not \"abc\""},
      {"--from 40 " + Cantilever(),
       "The shortest embedment must be more than 0 and less than twice the current embedment."},
      {Cantilever() + " " + Cantilever(), "--embedment-study takes one data file"},
      {"/no/such/wall.kv5d", "/no/such/wall.kv5d cannot be read"},
      {"--jobs 2 " + Cantilever(), "unknown option --jobs for --embedment-study"},
  };
  for (const Case& c : cases) {
    const Output r = study(c.args, true);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << '\n' << r.out;
  }
}

}  // namespace
