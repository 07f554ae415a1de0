// korvex-run --limit-equilibrium end to end: the JSON fields, the settings
// beside the data file and the options over them, the exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine_harness.h"
#include "shell_command.h"

namespace fs = std::filesystem;

namespace {

using Output = korvex::test::CommandOutput;

// Runs the limit-equilibrium command through the shell, with standard error merged into the output
// or discarded.
Output limit(const std::string& args, bool both = false) {
  const std::string cmd = "'" + std::string(KORVEX_RUN) + "' --limit-equilibrium " + args +
                          (both ? " 2>&1" : " 2>/dev/null");
  return korvex::test::run_command(cmd);
}

fs::path Example(const char* path) {
  return fs::path(KORVEX_SOURCE_DIR) / "examples" / path;
}

std::string Quoted(const fs::path& p) {
  return "'" + p.string() + "'";
}

// Relative to the examples folder, and passed through Example.
const char* kSand = "sheet-pile-sand-generated/sheet-pile-sand.kv5d";

// Each fragment is searched on its own, so only the order within a fragment is checked, not the
// order of the fields.
TEST(LimitEquilibriumCommand, JsonOfACantileverInTheSummaryUnits) {
  const Output r = limit("--json " + Quoted(Example(kSand)));
  ASSERT_EQ(r.status, 0) << r.out;
  for (const char* field :
       {"\"method\":\"fixed-earth\"", "\"factor\":1.5", "\"factor_on\":\"strength\"",
        "\"required_embedment\":", "\"embedment\":20,", "\"factor_of_safety\":", "\"max_moment\":",
        "\"max_moment_depth\":", "\"support_force\":null",
        "\"coefficients\":[{\"layer\":1,\"type\":4,\"top\":0,\"bottom\":16,\"ka\":",
        "\"units\":{\"length\":\"ft\",\"force\":\"kip/ft\",\"moment\":\"kip-ft/ft\","
        "\"pressure\":\"psf\",\"per_tieback\":\"kips\",\"per\":\"unit width\"}",
        "\"governing\":1"})
    EXPECT_NE(r.out.find(field), std::string::npos) << field << '\n' << r.out;
}

TEST(LimitEquilibriumCommand, OptionsAndTheSettingsBesideTheFile) {
  const fs::path folder = korvex::test::fresh_folder("limit_equilibrium_command");
  const fs::path data = folder / "wall.kv5d";
  // Works on a copy, so the settings file written beside it leaves the example folder untouched.
  fs::copy_file(Example(kSand), data);
  // Text: the line of the after-run message.
  Output r = limit("--factor 2 --on passive " + Quoted(data));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("limit equilibrium (F = 2 on passive): theoretical embedment "),
            std::string::npos)
      << r.out;
  // The settings file, then an option over it.
  std::ofstream(folder / "wall.kv5c") << "allowable_moment = 60\nlimit_equilibrium_factor = 1.2\n"
                                         "limit_equilibrium_on = passive\n";
  // With no options, the settings file alone sets the factor 1.2 on passive.
  r = limit("--json " + Quoted(data));
  EXPECT_NE(r.out.find("\"factor\":1.2,\"factor_on\":\"passive\""), std::string::npos) << r.out;
  // The option overrides the file's choice, and ec7-da1-2 brings its own factor 1.25 instead of
  // the file's 1.2.
  r = limit("--json --on ec7-da1-2 " + Quoted(data));
  EXPECT_NE(r.out.find("\"factor\":1.25,\"factor_on\":\"ec7-da1-2\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"unplanned_excavation\":1,"), std::string::npos)
      << r.out;  // 10 % of 10 ft
  fs::remove_all(folder);
}

TEST(LimitEquilibriumCommand, ExitStatusTwoWhenItCannotApply) {
  struct Case {
    std::string args;
    std::string says;
  };
  // Each case must exit with status 2 and print its text: soil the method cannot use, a bad option
  // value, a missing value, an unknown option, no arguments, or an unreadable file.
  const Case cases[] = {
      // User pressures and curves: no soil to take limit equilibrium of.
      {Quoted(Example("cantilever-sheet-pile/cantilever.kv5d")),
       "problem 1: Limit equilibrium needs the soil layers"},
      {Quoted(Example("socketed-wall-weak-rock/socketed-wall.kv5d")), "Soil layer 2 is rock"},
      {"--on weight " + Quoted(Example(kSand)),
       "The factor is on \"strength\", \"passive\" or "
       "\"ec7-da1-2\", not \"weight\"."},
      {"--factor -1 " + Quoted(Example(kSand)), "--factor needs a number more than 0, not \"-1\""},
      {"--factor", "--factor needs a value"},
      {"--bending " + Quoted(Example(kSand)), "unknown option --bending for --limit-equilibrium"},
      {"", "usage:"},
      {"'/no/such/wall.kv5d'", "cannot be read"},
  };
  for (const Case& c : cases) {
    const Output r = limit(c.args, true);
    EXPECT_EQ(r.status, 2) << c.args << '\n' << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << '\n' << r.out;
  }
  // The JSON says why too.
  const Output r = limit("--json " + Quoted(Example("socketed-wall-weak-rock/socketed-wall.kv5d")));
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("\"applies\":false,\"reason\":\"Soil layer 2 is rock"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\"governing\":null"), std::string::npos) << r.out;
}

TEST(LimitEquilibriumCommand, ShortWallIsWarned) {
  // The tied-back example's 16 ft embedment is short of its free-earth
  // embedment at 1.5 on strength.
  const Output r = limit(Quoted(Example("tied-back-layered-trapezoidal/tied-back-layered.kv5d")));
  ASSERT_EQ(r.status, 0) << r.out;
  // The tied-back wall uses the free-earth method, where the sand cantilever reports fixed-earth.
  EXPECT_NE(r.out.find("method: free-earth"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("WARNING: The wall is shorter than its theoretical embedment"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("per tieback: "), std::string::npos) << r.out;
}

}  // namespace
