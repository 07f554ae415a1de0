// The calculation package's pages as data: the input in display units, the
// results and conditions of each problem from the analysis, the sections of
// staged and short/long-term projects, paper sizes and number formats.
#include "korvex/package/package_model.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "korvex/design/limit_equilibrium.h"
#include "korvex/engine/analysis.h"
#include "korvex/files/project_files.h"
#include "korvex/package/package_input.h"
#include "korvex/package/package_pdf.h"
#include "korvex/project/project_tables.h"
#include "package_test_support.h"

namespace fs = std::filesystem;
using namespace korvex;
using package::Block;
using package::test::Example;
using package::test::ReadText;
using package::test::Tables;

namespace {

// A data file written into a scratch folder, read and analysed.
struct Fixture {
  explicit Fixture(const std::string& text, const std::string& name = "wall.kv5d") {
    dir = fs::temp_directory_path() /
          ("korvex-package-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    const fs::path file = dir / name;
    std::ofstream(file, std::ios::binary) << text;
    stages = std::make_unique<package::StageProjects>(Tables(), file.string());
    analysis = engine::analyse(text);
    source.stages = stages->Stages();
    source.analysis = &analysis;
    source.title.project_title = source.stages.front()->Title;
    pkg = package::BuildPackage(source);
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
  std::unique_ptr<package::StageProjects> stages;
  engine::Analysis analysis;
  package::PackageSource source;
  package::Package pkg;

  const Block* Table(const std::string& caption) const {
    for (const Block& b : pkg.blocks)
      if (b.kind == Block::Kind::kTable && b.table.caption == caption) return &b;
    return nullptr;
  }
  std::vector<std::string> Texts(Block::Kind kind) const {
    std::vector<std::string> out;
    for (const Block& b : pkg.blocks)
      if (b.kind == kind) out.push_back(b.text);
    return out;
  }
  // The row of a facts table whose first cell is `what`.
  std::vector<std::string> Row(const std::string& caption, const std::string& what) const {
    const Block* t = Table(caption);
    if (!t) return {};
    for (const auto& row : t->table.rows)
      if (!row.empty() && row[0] == what) return row;
    return {};
  }
};

bool Contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace

// The wall's quantities as the dialogs show them: the file holds the free
// height and the water depths in inches (English) but they are shown in feet,
// the pressure at the top in psi but shown in lbs/ft^2; SI values stay.
TEST(PackageInput, WallQuantitiesInDisplayUnits) {
  // The cantilever example: 60 increments of 6 in, free height 144 in.
  std::string english = Example("examples/cantilever-sheet-pile/cantilever.kv5d");
  const Fixture e(english);
  struct Case {
    const Fixture* f;
    const char* caption;
    const char* what;
    std::vector<std::string> expected;
  };
  // The SI example: 60 increments of 0.2 m, free height 7 m.
  const Fixture si(Example("examples/tied-back-soldier-pile/soldier-pile.kv5d"));
  const Case cases[] = {
      {&e, "Wall", "Number of increments", {"Number of increments", "60", ""}},
      {&e, "Wall", "Increment length", {"Increment length", "6", "in"}},
      {&e, "Wall", "Wall length", {"Wall length", "30", "ft"}},                  // 60 x 6 in
      {&e, "Wall", "Free height of wall", {"Free height of wall", "12", "ft"}},  // 144 in
      {&si, "Wall", "Increment length", {"Increment length", "0.2", "m"}},
      {&si, "Wall", "Wall length", {"Wall length", "12", "m"}},  // 60 x 0.2 m
      {&si, "Wall", "Free height of wall", {"Free height of wall", "7", "m"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + " / " + c.what);
    EXPECT_EQ(c.f->Row(c.caption, c.what), c.expected);
  }
  // The wall-stiffness table as the table window shows it: the mode by its
  // text, EI with its unit in the header.
  const Block* stiffness = e.Table("Wall stiffness");
  ASSERT_NE(stiffness, nullptr);
  EXPECT_EQ(stiffness->table.header.back(), "Flexural Rigidity, EI (lbs-in^2)");
  ASSERT_EQ(stiffness->table.rows.size(), 1u);
  EXPECT_EQ(stiffness->table.rows[0][0], "0");
  EXPECT_EQ(stiffness->table.rows[0][1], "60");
  EXPECT_EQ(stiffness->table.rows[0][2], "Use Constant Value for all Nodes on this Line");
}

// Results of each problem from the analysis: the signed largest values in
// the engineer's units, with their depths, and every warning.
TEST(PackageResults, LargestValuesAndWarningsOfEachProblem) {
  const Fixture f(Example("examples/tied-back-soldier-pile/soldier-pile.kv5d"));
  ASSERT_EQ(f.analysis.problems.size(), 1u);
  const engine::ProblemResult& r = f.analysis.problems[0];
  // The largest magnitudes, found here from the stations (SI: mm, kN-m, kN).
  std::size_t d = 0, m = 0, v = 0;
  for (std::size_t j = 0; j < r.depth.size(); ++j) {
    if (std::fabs(r.deflection[j]) > std::fabs(r.deflection[d])) d = j;
    if (std::fabs(r.moment[j]) > std::fabs(r.moment[m])) m = j;
    if (std::fabs(r.shear[j]) > std::fabs(r.shear[v])) v = j;
  }
  const auto g4 = [](double x) { return QString::number(x, 'g', 4).toStdString(); };
  const Block* largest = f.Table("Largest values (signed)");
  ASSERT_NE(largest, nullptr);
  const std::vector<std::vector<std::string>> expected = {
      {"Deflection", g4(r.deflection[d] * 1000), "mm", g4(r.depth[d]), "m"},
      {"Bending moment", g4(r.moment[m]), "kN-m", g4(r.depth[m]), "m"},
      {"Shear", g4(r.shear[v]), "kN", g4(r.depth[v]), "m"}};
  EXPECT_EQ(largest->table.rows, expected);
  // The moment of this wall is negative at its largest: the sign is kept.
  EXPECT_EQ(largest->table.rows[1][1].front(), '-');

  ASSERT_FALSE(r.warnings.empty());
  const auto warnings = f.Texts(Block::Kind::kWarning);
  for (const std::string& w : r.warnings) EXPECT_TRUE(Contains(warnings, w)) << w;

  // One tieback, tension positive: the engine gives it negative.
  const Block* ties = f.Table("Tieback forces (tension positive)");
  ASSERT_NE(ties, nullptr);
  ASSERT_EQ(ties->table.rows.size(), 1u);
  EXPECT_EQ(ties->table.rows[0][5], g4(-r.tiebacks[0].per_tieback));
  EXPECT_GT(-r.tiebacks[0].per_tieback, 0);

  // The appendix: every station 0 … N, in the engineer's units.
  const Block* stations = f.Table("Analysis: results at every station");
  ASSERT_NE(stations, nullptr);
  ASSERT_EQ(stations->table.rows.size(), 61u);
  EXPECT_EQ(stations->table.rows[60][0], "60");
  EXPECT_EQ(stations->table.rows[60][1], "12");  // 60 x 0.2 m
  EXPECT_EQ(stations->table.rows[d][2], g4(r.deflection[d] * 1000));
}

// A solution that runs past the allowable deflection says so, with the
// number of stations the analysis counted, and does not claim to close.
TEST(PackageResults, ConditionsOfTheSolution) {
  std::string text = Example("examples/cantilever-sheet-pile/cantilever.kv5d");
  // Maximum allowable deflection 10 in -> 0.05 in.
  const std::string line = "60 6\t10\t0.00001\t144\t12";
  ASSERT_NE(text.find(line), std::string::npos);
  text.replace(text.find(line), line.size(), "60 6\t0.05\t0.00001\t144\t12");
  const Fixture f(text);
  ASSERT_EQ(f.analysis.problems.size(), 1u);
  const engine::ProblemResult& r = f.analysis.problems[0];
  ASSERT_GT(r.stations_over_limit, 0);
  const auto warnings = f.Texts(Block::Kind::kWarning);
  EXPECT_TRUE(Contains(warnings, "Condition: maximum allowable deflection exceeded at " +
                                     std::to_string(r.stations_over_limit) + " stations."));
  // The limit ends the iteration at the pass that exceeds it: the first.
  ASSERT_EQ(r.passes, 1);
  const auto texts = f.Texts(Block::Kind::kText);
  EXPECT_TRUE(Contains(texts, "The iteration did not close: it stopped after 1 pass."));
}

// A staged project shows each stage's input and results; a short/long-term
// project its two problems under their names, each with the whole title.
TEST(PackageSections, StagesAndShortLongTerm) {
  struct Case {
    const char* file;
    std::vector<std::string> problems;
    std::vector<std::string> input_stages;
  };
  const Case cases[] = {
      {"examples/three-stage-excavation/excavation.kv5d",
       {"Stage 1: Three-stage excavation, tied-back sheet-pile wall in sand",
        "Stage 2: Three-stage excavation, tied-back sheet-pile wall in sand",
        "Stage 3: Three-stage excavation, tied-back sheet-pile wall in sand"},
       {"Stage 1", "Stage 2", "Stage 3"}},
      {"tests/golden/long-term-pair/long-term.kv5d",
       {"Short-term: Cantilever sheet-pile wall, 12 ft of dry sand retained, PZ 27",
        "Long-term: Cantilever sheet-pile wall, 12 ft of dry sand retained, PZ 27"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Fixture f(Example(c.file));
    // The input's stages, the conventions, then the problems, in order.
    std::vector<std::string> expected = c.input_stages;
    expected.push_back("Conventions");
    expected.insert(expected.end(), c.problems.begin(), c.problems.end());
    std::vector<std::string> subheadings;
    for (const std::string& s : f.Texts(Block::Kind::kSubheading))
      if (Contains(expected, s)) subheadings.push_back(s);
    EXPECT_EQ(subheadings, expected);
    // One side view per stage, one station table per problem with N + 1 rows.
    int side_views = 0;
    for (const Block& b : f.pkg.blocks)
      for (const auto& fig : b.figures)
        if (fig.kind == package::FigureRef::Kind::kSideView) ++side_views;
    EXPECT_EQ(side_views, std::max<int>(1, static_cast<int>(c.input_stages.size())));
    for (std::size_t i = 0; i < c.problems.size(); ++i) {
      const std::string name = c.problems[i].substr(0, c.problems[i].find(':'));
      const Block* t = f.Table(name + ": results at every station");
      ASSERT_NE(t, nullptr) << name;
      EXPECT_EQ(t->table.rows.size(),
                static_cast<std::size_t>(f.analysis.problems[i].increments + 1));
    }
  }
  // The long-term problem has distributed loads of its own.
  const Fixture lt(Example("tests/golden/long-term-pair/long-term.kv5d"));
  EXPECT_NE(lt.Table("Distributed loads"), nullptr);
  EXPECT_NE(lt.Table("Distributed loads (long-term)"), nullptr);
}

// A title of 80 characters is shown whole (the engine keeps 70 of it for
// its report).
TEST(PackageSections, TheWholeTitle) {
  std::string text = Example("examples/cantilever-sheet-pile/cantilever.kv5d");
  const std::string title(text.substr(0, text.find('\n')));
  const std::string whole =
      "A title of eighty characters, the longest the title dialog takes, shown whole!!!";
  ASSERT_EQ(whole.size(), 80u);
  text.replace(0, title.size(), whole);
  const Fixture f(text);
  ASSERT_EQ(f.analysis.problems.size(), 1u);
  EXPECT_LT(f.analysis.problems[0].title.size(), whole.size());
  EXPECT_TRUE(Contains(f.Texts(Block::Kind::kSubheading), "Analysis: " + whole));
}

// A run that stops at an input error still shows the input and says why
// there are no results.
TEST(PackageSections, InputErrorIsShown) {
  std::string text = Example("examples/cantilever-sheet-pile/cantilever.kv5d");
  // The wall-stiffness record runs past the last station.
  const std::string line = "0\t60\t1\t5.336E9";
  ASSERT_NE(text.find(line), std::string::npos);
  text.replace(text.find(line), line.size(), "0\t70\t1\t5.336E9");
  engine::Analysis a = engine::analyse(text);
  ASSERT_TRUE(a.error.has_value());
  const Fixture f(text);
  const auto warnings = f.Texts(Block::Kind::kWarning);
  EXPECT_TRUE(Contains(warnings, "The run stopped at an input error: " + a.error->message));
  EXPECT_NE(f.Table("Wall"), nullptr);
}

// The p-y figure draws at most ten curves: every k-th from the first, and
// the last always.
TEST(PackageFormat, CurvesDrawn) {
  const std::pair<int, std::vector<int>> cases[] = {
      {0, {}},
      {1, {0}},
      {10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {11, {0, 2, 4, 6, 8, 10}},
      {21, {0, 3, 6, 9, 12, 15, 18, 20}},
      {25, {0, 3, 6, 9, 12, 15, 18, 21, 24}},
  };
  for (const auto& [count, drawn] : cases) EXPECT_EQ(package::CurvesDrawn(count), drawn) << count;
}

// The input of a staged text needs every stage the file announces.
TEST(PackageInput, StagedTextWithAStageMissing) {
  std::string text = Example("examples/three-stage-excavation/excavation.kv5d");
  const auto third = text.find(" Stage No : 3");
  ASSERT_NE(third, std::string::npos);
  text.erase(text.rfind('\n', third) + 1);
  try {
    package::StageProjects stages(Tables(), "excavation.kv5d", text, project::FileVersion::k2015);
    FAIL() << "a staged text without its third stage was read";
  } catch (const project::DataFileError& e) {
    EXPECT_NE(std::string(e.what()).find("Stage 3 of 3 was expected"), std::string::npos)
        << e.what();
  }
  // With every stage: three projects, each with its own free height.
  const std::string whole = Example("examples/three-stage-excavation/excavation.kv5d");
  const package::StageProjects stages(Tables(), "excavation.kv5d", whole,
                                      project::FileVersion::k2015);
  ASSERT_EQ(stages.Stages().size(), 3u);
  EXPECT_LT(stages.Stages()[0]->FreeHeight, stages.Stages()[2]->FreeHeight);
}

TEST(PackageFormat, PaperAndNumbers) {
  const std::pair<const char*, std::optional<package::Paper>> papers[] = {
      {"a4", package::Paper::kA4},
      {"A4", package::Paper::kA4},
      {"letter", package::Paper::kLetter},
      {"Letter", package::Paper::kLetter},
      {"legal", std::nullopt},
      {"", std::nullopt}};
  for (const auto& [text, paper] : papers) EXPECT_EQ(package::ParsePaper(text), paper) << text;
  const std::pair<const char*, package::Paper> locales[] = {{"en_US", package::Paper::kLetter},
                                                            {"en_CA", package::Paper::kLetter},
                                                            {"es_MX", package::Paper::kLetter},
                                                            {"en_GB", package::Paper::kA4},
                                                            {"de_DE", package::Paper::kA4}};
  for (const auto& [name, paper] : locales)
    EXPECT_EQ(package::PaperForLocale(QLocale(QString::fromLatin1(name))), paper) << name;
  const std::pair<double, const char*> numbers[] = {
      {-0.0, "0"}, {0.5, "0.5"}, {-237.04, "-237"}, {16.5549, "16.55"}, {123456, "1.235e+05"}};
  for (const auto& [x, text] : numbers) EXPECT_EQ(package::FormatValue(x), text) << x;
}

// The section check beside the data file: per problem the largest
// utilization, a warning above 1, and settings it cannot use named. A
// cantilever beam fixed at its tip with 10 kN at its head carries
// M = 10 x kN-m, 45 kN-m at 4.5 m (statics).
TEST(PackageResults, SectionCheckOfEachProblem) {
  Fixture f(
      "Cantilever beam\n2 2\t1\t0\t0\t0 0 1 0 0\n10 0.5\t10\t1E-6\t5\t1\n1\t10\t0\t0\n"
      "2\t10\t0\t0\n0\t10\t1\t1E5\n1\n1\t0\t0\t10\t0\t0\n0\n0\n");
  ASSERT_TRUE(f.analysis.ok());
  struct Case {
    design::SectionSettings settings;
    std::string error;
    const char* text;     // null: none
    const char* warning;  // null: none
  };
  const Case cases[] = {
      {{5e-4, 2e5, {}},
       "",
       "Section check: largest utilization 0.45 at depth 4.5 m (allowable moment 100 kN-m).",
       nullptr},
      {{{}, {}, 44.0},
       "",
       "Section check: largest utilization 1.023 at depth 4.5 m (allowable moment 44 kN-m).",
       "The section is overstressed: the largest utilization is 1.02 at depth 4.5 m (more than "
       "1)."},
      {{},
       "Line 1 of the section settings: unknown name \"yield\".",
       nullptr,
       "Section check not made: Line 1 of the section settings: unknown name \"yield\"."},
      {{}, "", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    f.source.section = c.settings;
    f.source.section_error = c.error;
    f.pkg = package::BuildPackage(f.source);
    const std::vector<std::string> texts = f.Texts(Block::Kind::kText);
    const std::vector<std::string> warnings = f.Texts(Block::Kind::kWarning);
    const auto mentions = [](const std::vector<std::string>& v) {
      return std::count_if(v.begin(), v.end(),
                           [](const std::string& s) { return s.find("ection check") != s.npos; });
    };
    if (c.text)
      EXPECT_TRUE(Contains(texts, c.text)) << ::testing::PrintToString(texts);
    else
      EXPECT_EQ(mentions(texts), 0) << ::testing::PrintToString(texts);
    if (c.warning)
      EXPECT_TRUE(Contains(warnings, c.warning)) << ::testing::PrintToString(warnings);
    else
      EXPECT_EQ(mentions(warnings), 0) << ::testing::PrintToString(warnings);
  }
}

// The first page's checker's block: the project's title where the data
// file gives it, lines to sign for the rest, or what the caller fills in.
TEST(PackageSections, CheckersBlock) {
  Fixture f(Example("examples/cantilever-sheet-pile/cantilever.kv5d"));
  ASSERT_FALSE(f.pkg.blocks.empty());
  const Block& first = f.pkg.blocks.front();
  ASSERT_EQ(first.kind, Block::Kind::kSignatures);
  const std::vector<std::vector<std::string>> lines = {
      {"Project", "Cantilever sheet-pile wall, 12 ft of dry sand retained, PZ 27"},
      {"Prepared by", ""},
      {"Checked by", ""},
      {"Date", ""},
      {"Revision", ""}};
  EXPECT_EQ(first.table.rows, lines);
  f.source.checker = {"A. Engineer", "", "2026-12-14", "B"};
  f.pkg = package::BuildPackage(f.source);
  EXPECT_EQ(f.pkg.blocks.front().table.rows[1][1], "A. Engineer");
  EXPECT_EQ(f.pkg.blocks.front().table.rows[2][1], "");
  EXPECT_EQ(f.pkg.blocks.front().table.rows[4][1], "B");
}

// Numbers as they were typed: a cell held through a unit conversion (1000
// lbs/ft^2 held as 6.9444444 psi) prints as the user gave it, never with a
// conversion's run of nines or zeros.
TEST(PackageInput, NumbersAsTyped) {
  const Fixture f(Example("examples/tied-back-layered-trapezoidal/tied-back-layered.kv5d"));
  const Block* clay = f.Table("Soil layers, row 2: Clay");
  ASSERT_NE(clay, nullptr);
  ASSERT_GE(clay->table.header.size(), 2u);
  EXPECT_EQ(clay->table.header[1], "Cohesive Strength (lbs/ft^2)");
  EXPECT_EQ(clay->table.rows[0][1], "1000");
  for (const char* file : {"examples/cantilever-sheet-pile/cantilever.kv5d",
                           "examples/tied-back-layered-trapezoidal/tied-back-layered.kv5d",
                           "examples/three-stage-excavation/excavation.kv5d",
                           "examples/tied-back-soldier-pile/soldier-pile.kv5d"}) {
    SCOPED_TRACE(file);
    const Fixture e(Example(file));
    for (const Block& b : e.pkg.blocks)
      for (const auto& row : b.table.rows)
        for (const std::string& cell : row) {
          EXPECT_EQ(cell.find("99999"), std::string::npos) << b.table.caption << ": " << cell;
          EXPECT_EQ(cell.find(".00000"), std::string::npos) << b.table.caption << ": " << cell;
        }
  }
}

// Inputs the analysis does not use are left out and named: a wall with
// user-given pressure and p-y curves and nothing else uses neither width nor
// the water tables; a wall whose soil is generated shows them all.
TEST(PackageInput, InputsThatDoNotApplyAreLeftOut) {
  const Fixture user(Example("examples/cantilever-sheet-pile/cantilever.kv5d"));
  EXPECT_TRUE(user.Row("Wall", "Width for p-y soil resistance, Wp").empty());
  EXPECT_TRUE(user.Row("Wall", "Width for active earth pressure, Wa").empty());
  EXPECT_EQ(user.Table("Water, backfill and surcharge"), nullptr);
  EXPECT_TRUE(Contains(user.Texts(Block::Kind::kText),
                       "Not used by this analysis, and so not shown: the width for active earth "
                       "pressure Wa, the width for p-y soil resistance Wp, the water tables and "
                       "the active-pressure factor, the backfill slope and the uniform load on the "
                       "backfill (no generated earth pressure)."));
  const Fixture soil(Example("examples/sheet-pile-sand-generated/sheet-pile-sand.kv5d"));
  EXPECT_EQ(soil.Row("Wall", "Width for p-y soil resistance, Wp"),
            (std::vector<std::string>{"Width for p-y soil resistance, Wp", "12", "in"}));
  EXPECT_EQ(soil.Row("Water, backfill and surcharge", "Depth to the water table, excavation side"),
            (std::vector<std::string>{"Depth to the water table, excavation side", "10", "ft"}));
}

// A surcharge's magnitude is a force, a force per length or a pressure by
// its type: the package names the unit of each row (the table window's
// column says "SEE NOTES").
TEST(PackageInput, SurchargeMagnitudesNameTheirUnits) {
  const Fixture f(Example("examples/tied-back-layered-trapezoidal/tied-back-layered.kv5d"));
  const Block* t = f.Table("Surcharge loads");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->table.header[1], "Load Magnitude");
  EXPECT_EQ(t->table.header[2], "Unit");
  ASSERT_EQ(t->table.rows.size(), 1u);
  EXPECT_EQ(t->table.rows[0][0], "Strip Load");
  EXPECT_EQ(t->table.rows[0][2], "lbs/in^2");
  for (const Block& b : f.pkg.blocks)
    for (const std::string& h : b.table.header) {
      EXPECT_EQ(h.find("SEE NOTES"), std::string::npos) << h;
      EXPECT_EQ(h.find("(*)"), std::string::npos) << h;
    }
}

// A tieback acts at the station nearest its depth: the results give that
// station's depth, and say so where it is not the depth given (the SI
// soldier pile's tieback, given at 1.5 m, acts at station 8, 1.6 m).
TEST(PackageResults, TiebackAtTheDepthOfItsStation) {
  const Fixture f(Example("examples/tied-back-soldier-pile/soldier-pile.kv5d"));
  const Block* ties = f.Table("Tieback forces (tension positive)");
  ASSERT_NE(ties, nullptr);
  EXPECT_EQ(ties->table.header[2], "Depth of the station (m)");
  ASSERT_EQ(ties->table.rows.size(), 1u);
  EXPECT_EQ(ties->table.rows[0][1], "8");
  EXPECT_EQ(ties->table.rows[0][2], "1.6");  // 8 x 0.2 m
  EXPECT_TRUE(Contains(f.Texts(Block::Kind::kText),
                       "Tieback 1 is given at 1.5 m and acts at station 8, 1.6 m deep, the station "
                       "nearest it."));
}

// The conventions open the results: the positive directions with their
// picture, the width the results are for (per foot of a continuous wall,
// per element of a row), the tieback sign, the half EI at the ends, and
// the units of every table and figure.
TEST(PackageResults, ConventionsOnTheFirstResultsPage) {
  const Fixture sheet(Example("examples/sheet-pile-sand-generated/sheet-pile-sand.kv5d"));
  const auto& blocks = sheet.pkg.blocks;
  const auto results = std::find_if(blocks.begin(), blocks.end(), [](const Block& b) {
    return b.kind == Block::Kind::kHeading && b.text == "3 Results";
  });
  ASSERT_NE(results, blocks.end());
  ASSERT_EQ((results + 1)->text, "Conventions");
  bool picture = false;
  for (auto b = results; b != blocks.end() && b->kind != Block::Kind::kPageBreak; ++b)
    for (const auto& fig : b->figures)
      picture |= fig.kind == package::FigureRef::Kind::kConventions;
  EXPECT_TRUE(picture);
  const auto texts = sheet.Texts(Block::Kind::kText);
  const auto has = [&texts](const std::string& part) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& t) { return t.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(has("The analysis represents a width Wa = 12 in of wall."));
  EXPECT_TRUE(has("per foot of wall"));
  EXPECT_TRUE(has("Tieback forces are tension positive"));
  EXPECT_TRUE(has("is half the wall's"));
  EXPECT_TRUE(has("the deflection y towards the excavation"));
  EXPECT_EQ(sheet.Row("Units of every table and figure of the results", "Bending moment"),
            (std::vector<std::string>{"Bending moment", "kip-ft"}));
  EXPECT_EQ(sheet.Row("Units of every table and figure of the results", "Deflection"),
            (std::vector<std::string>{"Deflection", "in"}));
  // Soldier piles resisting over 0.9 m at 2.4 m: per element.
  const Fixture piles(Example("examples/soldier-pile-stiff-clay-si/soldier-pile-clay.kv5d"));
  const auto pile_texts = piles.Texts(Block::Kind::kText);
  EXPECT_TRUE(std::any_of(pile_texts.begin(), pile_texts.end(), [](const std::string& t) {
    return t.find("per element, one element every 2.4 m") != std::string::npos;
  }));
  EXPECT_EQ(piles.Row("Units of every table and figure of the results", "Deflection"),
            (std::vector<std::string>{"Deflection", "mm"}));
}

// The generated earth pressure as the report computes it, checked against
// Rankine: the sheet pile's first layer, sand of 115.5 pcf and 32 degrees
// over the 10 ft cut, dry: Ka = tan^2(45 - 16) = 0.30726, Kp = 3.2546, the
// weight's resultant 0.5 x 115.5 x 10^2 x Ka = 1774.4 lb per foot of wall
// at two thirds of the layer, 6.667 ft.
TEST(PackageGenerated, EarthPressureLayersAndResultants) {
  const Fixture f(Example("examples/sheet-pile-sand-generated/sheet-pile-sand.kv5d"));
  const Block* layers = f.Table(
      "Analysis: working layers (the layers split at the excavation level and at the "
      "backfill water table)");
  ASSERT_NE(layers, nullptr);
  const double pi = 3.14159265358979;
  const double ka = std::pow(std::tan((45 - 16) * pi / 180), 2);
  const double kp = std::pow(std::tan((45 + 16) * pi / 180), 2);
  const auto g4 = [](double x) { return QString::number(x, 'g', 4).toStdString(); };
  const std::vector<std::string>& first = layers->table.rows.at(0);
  EXPECT_EQ(first[1], "Sand");
  EXPECT_EQ(first[2], "0");
  EXPECT_EQ(first[3], "10");
  EXPECT_EQ(first[8], "effective");
  EXPECT_EQ(first[9], g4(ka));
  EXPECT_EQ(first[10], g4(kp));
  EXPECT_EQ(first[11], g4(ka));
  const Block* forces = nullptr;
  for (const Block& b : f.pkg.blocks)
    if (b.kind == Block::Kind::kTable && b.table.caption.find("resultants") != std::string::npos)
      forces = &b;
  ASSERT_NE(forces, nullptr);
  ASSERT_EQ(forces->table.rows.size(), 1u);  // one layer above the cut
  const std::vector<std::string>& r = forces->table.rows[0];
  EXPECT_EQ(r[3], g4(0.5 * 115.5 * 100 * ka / 1000));  // kip/ft
  EXPECT_EQ(r[4], "6.667");
  EXPECT_EQ(r[6], "-");  // no tension zone
  // The applied pressure is drawn for the problem.
  bool diagram = false;
  for (const Block& b : f.pkg.blocks)
    for (const auto& fig : b.figures) diagram |= fig.kind == package::FigureRef::Kind::kPressure;
  EXPECT_TRUE(diagram);
}

// Each generated curve's faces with what made them. The sheet pile is a
// continuous wall in sand: the excavation face's ultimate resistance is
// b (Kp - K0) s'v with the log-spiral Kp (delta = phi/2) and Jaky's K0, and
// its vertical stress the submerged weight above it (the excavation-side
// water stands at the cut): s'v = (115.5 - 62.208) x pcf.
TEST(PackageGenerated, CurvesAndWhatMadeThem) {
  const Fixture f(Example("examples/sheet-pile-sand-generated/sheet-pile-sand.kv5d"));
  const engine::ProblemResult& p = f.analysis.problems.at(0);
  ASSERT_FALSE(p.generated_curves.empty());
  const Block* t = f.Table("Analysis: generated p-y curves (" +
                           std::to_string(p.generated_curves.size()) + " curves)");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->table.rows.size(), 2 * p.generated_curves.size());
  EXPECT_EQ(t->table.header[6], "Vertical stress (psf)");
  EXPECT_EQ(t->table.header[7], "Ultimate resistance pu (kip/ft)");
  const double pi = 3.14159265358979, phi = 32 * pi / 180, s = std::sin(phi);
  const double kpr = (1 + s) / (1 - s);
  const double kp = kpr * std::exp(0.5 * std::log(kpr) * 1.443 * s);
  const double k0 = 1 - s;
  int checked = 0;
  for (const engine::GeneratedCurveResult& c : p.generated_curves) {
    const engine::CurveFaceResult& front = c.excavation;
    EXPECT_EQ(front.criterion.rfind("continuous wall, sand", 0), 0u) << front.criterion;
    const double x_ft = front.depth / 12;
    if (x_ft > 6) continue;  // the first layer, 10 to 16 ft below the top
    const double sv_psf = (115.5 - 0.036 * 1728) * x_ft;
    EXPECT_NEAR(front.vertical_stress * 144, sv_psf, 1e-6 * (1 + sv_psf)) << x_ft;
    const double pu_lb_per_in = 12 * (kp - k0) * sv_psf / 144;
    EXPECT_NEAR(front.ultimate, pu_lb_per_in, 1e-3 * (1 + pu_lb_per_in)) << x_ft;
    ++checked;
  }
  EXPECT_GT(checked, 2);
  // The curves below the tip are marked in the table.
  const int below = static_cast<int>(std::count_if(
      p.generated_curves.begin(), p.generated_curves.end(),
      [&](const engine::GeneratedCurveResult& c) { return c.station > p.increments; }));
  ASSERT_GT(below, 0);
  EXPECT_EQ(std::count_if(t->table.rows.begin(), t->table.rows.end(),
                          [](const auto& row) {
                            return row[0].find("(below the tip)") != std::string::npos;
                          }),
            2 * below);
}

// The limit-equilibrium page: the same values as limit equilibrium of the
// data file, at the factors beside it; a note and no table for a project
// without soil.
TEST(PackageModel, LimitEquilibriumPageGivesTheCheckOfTheSameData) {
  const std::string text = Example("examples/tied-back-layered-trapezoidal/tied-back-layered.kv5d");
  const design::LimitEquilibrium le =
      design::limit_equilibrium(text, design::LimitEquilibriumSettings{});
  const design::ProblemLimitEquilibrium& p = le.problems.at(0);
  ASSERT_TRUE(p.applies);
  const Fixture f(text);
  const Block* table = f.Table("Limit equilibrium of each problem");
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->table.rows.size(), 1u);
  const std::vector<std::string>& row = table->table.rows[0];
  EXPECT_EQ(row[0], "Analysis");
  EXPECT_EQ(row[1], "free-earth");
  EXPECT_EQ(row[2], package::FormatValue(p.required_embedment));
  EXPECT_EQ(row[3], "16");
  EXPECT_EQ(row[7], package::FormatValue(*p.support_force));
  EXPECT_EQ(table->table.header[2], "Theoretical embedment (ft)");
  // The short wall is warned; the coefficients and the diagram follow.
  const std::vector<std::string> warnings = f.Texts(Block::Kind::kWarning);
  EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [](const std::string& w) {
    return w.rfind("Analysis: The wall is shorter than its theoretical embedment", 0) == 0;
  })) << ::testing::PrintToString(warnings);
  ASSERT_NE(f.Table("Analysis: coefficients as used (after the factors)"), nullptr);
  const Block* diagram = f.Table(
      "Analysis: net pressure at the theoretical embedment (towards the excavation positive), "
      "at its breaks");
  ASSERT_NE(diagram, nullptr);
  EXPECT_LE(diagram->table.rows.size(), 40u);
  EXPECT_EQ(diagram->table.rows.back()[0], package::FormatValue(p.diagram.back().depth));

  // User pressures and curves only: the heading and why, no table.
  const Fixture user(Example("examples/cantilever-sheet-pile/cantilever.kv5d"));
  EXPECT_EQ(user.Table("Limit equilibrium of each problem"), nullptr);
  const std::vector<std::string> notes = user.Texts(Block::Kind::kText);
  EXPECT_TRUE(std::any_of(notes.begin(), notes.end(), [](const std::string& t) {
    return t.rfind("Not made: limit equilibrium needs the soil layers", 0) == 0;
  }));
}
