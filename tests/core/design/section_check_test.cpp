// The section check against beam theory: a cantilever loaded at its head by
// P carries M = P x at a distance x from the head (statics, whatever the
// stiffness), so the utilization along it is P x / M_allow.
#include "korvex/design/section_check.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace korvex::design {
namespace {

// 10 increments, fixed (deflection and slope 0) at the tip, a lateral load
// at the head; no soil.
std::string Beam(int units, double h, double ei, double load) {
  auto n = [](double v) { return std::to_string(v); };
  return "Cantilever beam\n" + std::to_string(units) +
         " 2\t1\t0\t0\t0 0 1 0 0\n"
         "10 " +
         n(h) + "\t10\t1E-6\t5\t1\n1\t10\t0\t0\n2\t10\t0\t0\n0\t10\t1\t" + n(ei) +
         "\n1\n1\t0\t0\t" + n(load) + "\t0\t0\n0\n0\n";
}

engine::ProblemResult Solve(const std::string& text) {
  engine::Analysis a = engine::analyse(text);
  EXPECT_TRUE(a.ok()) << (a.error ? a.error->message : a.failure);
  return a.problems.at(0);
}

TEST(SectionCheck, CantileverUtilizationFollowsBeamTheory) {
  struct Case {
    const char* name;
    int units;
    double h, ei, load;  // engine units
    SectionSettings settings;
    double per_depth;         // utilization per display length: P / M_allow
    double stress_per_depth;  // P / S, display stress per display length
    double largest, largest_depth;
  };
  const Case cases[] = {
      // SI: P = 10 kN; S = 5e-4 m^3, 2e5 kPa: M_allow = 100 kN-m.
      // u = 10 x / 100; stress = 10 x / 5e-4 kPa; largest at 4.5 m.
      {"SI, allowable stress", 2, 0.5, 1e5, 10, {5e-4, 2e5, {}}, 0.1, 2e4, 0.45, 4.5},
      // SI with the allowable moment given: 40 kN-m, overstressed.
      {"SI, allowable moment", 2, 0.5, 1e5, 10, {{}, {}, 40.0}, 0.25, 0, 1.125, 4.5},
      // English: P = 10 kips, 6 in increments; S = 20 in^3, 30 ksi: M_allow =
      // 600 kip-in = 50 kip-ft. x in ft: M = 10 x kip-ft, u = x / 5,
      // stress = 120 x / 20 = 6 x ksi; largest at 4.5 ft.
      {"English, allowable stress", 1, 6, 1e9, 10000, {20.0, 30.0, {}}, 0.2, 6, 0.9, 4.5},
  };
  for (const Case& c : cases) {
    const engine::ProblemResult p = Solve(Beam(c.units, c.h, c.ei, c.load));
    const std::optional<SectionCheck> check = check_section(p, c.settings);
    ASSERT_TRUE(check) << c.name;
    // Every station above the fixed end.
    for (std::size_t i = 0; i < 10; ++i) {
      const double x = check->depth[i];
      EXPECT_NEAR(check->utilization[i], c.per_depth * x, 1e-9) << c.name << " at " << x;
      if (c.stress_per_depth > 0) {
        EXPECT_NEAR(check->stress[i], c.stress_per_depth * x, 1e-9 * c.stress_per_depth)
            << c.name << " at " << x;
      }
    }
    EXPECT_TRUE(c.stress_per_depth > 0 || check->stress.empty()) << c.name;
    EXPECT_NEAR(check->largest, c.largest, 1e-9) << c.name;
    EXPECT_DOUBLE_EQ(check->largest_depth, c.largest_depth) << c.name;
    EXPECT_EQ(check->overstressed(), c.largest > 1) << c.name;
  }
}

TEST(SectionCheck, WarningAboveOneAndNothingWithoutAnAllowableMoment) {
  const engine::ProblemResult p = Solve(Beam(2, 0.5, 1e5, 10));
  EXPECT_EQ(check_section(p, {{}, {}, 44.0})->Warning(),  // 45 / 44
            "The section is overstressed: the largest utilization is 1.02 at depth 4.5 m (more "
            "than 1).");
  EXPECT_EQ(check_section(p, {{}, {}, 100.0})->Warning(), "");
  EXPECT_FALSE(check_section(p, {5e-4, {}, {}}));  // a modulus alone allows nothing
  EXPECT_FALSE(check_section(p, {{}, 2e5, {}}));   // nor a stress without the modulus
  ASSERT_EQ(p.unit_system, 2);
  engine::ProblemResult symbolic = p;
  symbolic.unit_system = 3;
  EXPECT_THROW(check_section(symbolic, {{}, {}, 40.0}), DesignError);
  EXPECT_THROW(check_section(p, {{}, {}, -1.0}), DesignError);
}

TEST(SectionCheck, SettingsFileReadsBackAndNamesWhatItRefuses) {
  const SectionSettings s{30.2, 25.0, 62.9};
  const SectionSettings back = parse_section_settings(section_settings_text(s));
  EXPECT_EQ(back.section_modulus, s.section_modulus);
  EXPECT_EQ(back.allowable_stress, s.allowable_stress);
  EXPECT_EQ(back.allowable_moment, s.allowable_moment);
  EXPECT_EQ(section_settings_file("/a/wall.kv5d"), "/a/wall.kv5c");
  // Each value reads back bit for bit, written as plainly as it allows.
  struct Written {
    double value;
    const char* text;
  };
  const Written written[] = {{5e-4, "0.0005"}, {2e5, "200000"},
                             {30.2, "30.2"},   {0.1 + 0.2, "0.30000000000000004"},
                             {1e-9, "1e-09"},  {123456.789, "123456.789"}};
  for (const Written& w : written) {
    const std::string text = section_settings_text({w.value, {}, {}});
    EXPECT_NE(text.find(std::string("section_modulus = ") + w.text + "\n"), std::string::npos)
        << text;
    EXPECT_EQ(parse_section_settings(text).section_modulus, w.value) << text;
  }

  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"section_modulus = 30,2\n",
       "Line 1 of the section settings: section_modulus needs a number more than 0, not \"30,2\"."},
      {"# comment\n\nallowable_stress 25\n",
       "Line 3 of the section settings: \"allowable_stress 25\" is not \"name = value\"."},
      {"yield = 50\n",
       "Line 1 of the section settings: unknown name \"yield\" (section_modulus, "
       "allowable_stress, allowable_moment)."},
      {"allowable_moment = 0\n",
       "Line 1 of the section settings: allowable_moment needs a number more than 0, not \"0\"."},
  };
  for (const Case& c : cases) {
    try {
      parse_section_settings(c.text);
      ADD_FAILURE() << c.text;
    } catch (const DesignError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }

  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "korvex-section-test";
  std::filesystem::create_directories(dir);
  const std::string data = (dir / "wall.kv5d").string();
  std::filesystem::remove(section_settings_file(data));
  EXPECT_TRUE(read_section_settings(data).Empty());
  write_section_settings(data, {{}, {}, 12.5});
  EXPECT_EQ(read_section_settings(data).allowable_moment, 12.5);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace korvex::design
