// korvex-run with a section settings file beside the data file: the largest
// utilization in the summary and the JSON, the warning above 1, and a file
// it cannot use named. The wall is a cantilever beam fixed at its tip with
// 10 kN at its head: M = 10 x kN-m, 45 kN-m at 4.5 m (statics).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine_harness.h"
#include "shell_command.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kBeam =
    "Cantilever beam\n2 2\t1\t0\t0\t0 0 1 0 0\n10 0.5\t10\t1E-6\t5\t1\n1\t10\t0\t0\n2\t10\t0\t0\n"
    "0\t10\t1\t1E5\n1\n1\t0\t0\t10\t0\t0\n0\n0\n";

std::string RunRunner(const std::string& args) {
  return korvex::test::run_command("'" + std::string(KORVEX_RUN) + "' " + args + " 2>&1").out;
}

TEST(SectionCheckRunner, LargestUtilizationWarningAndUnusableSettings) {
  struct Case {
    const char* settings;  // null: no settings file
    const char* text;      // in the printed summary
    const char* json;      // in the JSON
  };
  const Case cases[] = {
      // 5e-4 m^3 at 2e5 kPa: 100 kN-m allowed, 45 / 100.
      {"section_modulus = 5e-4\nallowable_stress = 2e5\n",
       "    section check: largest utilization 0.45 at depth 4.5 m (allowable moment 100 kN-m)\n",
       "\"section_check\":{\"largest_utilization\":0.45,\"depth\":4.5,\"allowable_moment\":100,"
       "\"overstressed\":false}"},
      // 45 / 44 kN-m.
      {"allowable_moment = 44\n",
       "    warning: The section is overstressed: the largest utilization is 1.02 at depth 4.5 m "
       "(more than 1).\n",
       "\"overstressed\":true}"},
      {"section_modulus = 5e-4\n",
       "  section check not made: The section settings give neither an allowable moment nor an "
       "allowable stress with the section modulus: there is nothing to check against.\n",
       "\"section_error\":\"The section settings give neither"},
      {nullptr, "    largest moment (signed) 45 kN-m at depth 4.5 m\n", "\"tiebacks\":[]}]}"},
  };
  for (const Case& c : cases) {
    const fs::path dir = korvex::test::fresh_folder("section-check");
    const fs::path data = dir / "beam.kv5d";
    korvex::test::write_file(data, kBeam);
    if (c.settings) korvex::test::write_file(dir / "beam.kv5c", c.settings);
    const std::string text = RunRunner("'" + data.string() + "'");
    EXPECT_NE(text.find(c.text), std::string::npos) << text;
    const std::string json = RunRunner("--json '" + data.string() + "'");
    EXPECT_NE(json.find(c.json), std::string::npos) << json;
    if (!c.settings) {
      EXPECT_EQ(text.find("section check"), std::string::npos) << text;
      EXPECT_EQ(json.find("section_"), std::string::npos) << json;
    }
    fs::remove_all(dir);
  }
}

}  // namespace
