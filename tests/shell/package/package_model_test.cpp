// The calculation package's pages as data: the input in display units, the
// results and conditions of each problem from the analysis, the sections of
// staged and short/long-term projects, paper sizes and number formats.
#include "korvex/package/package_model.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "korvex/design/limit_equilibrium.h"
#include "korvex/engine/analysis.h"
#include "korvex/package/package_input.h"
#include "korvex/package/package_pdf.h"
#include "korvex/project/project_files.h"
#include "korvex/project/project_tables.h"

namespace fs = std::filesystem;
using namespace korvex;
using package::Block;

namespace {

const project::ProjectTables& Tables() {
  static const auto tables = project::ProjectTables::FromFile(KORVEX_TABLE_DEFINITIONS);
  return *tables;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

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

std::string Example(const char* relative) {
  return ReadText(fs::path(KORVEX_SOURCE_DIR) / relative);
}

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
// project its two problems under their names.
TEST(PackageSections, StagesAndShortLongTerm) {
  struct Case {
    const char* file;
    std::vector<std::string> problems;
    std::vector<std::string> input_stages;
  };
  const Case cases[] = {
      {"examples/three-stage-excavation/excavation.kv5d",
       {"Stage 1: Three-stage excavation, tied-back sheet-pile wall in sand", "Stage 2", "Stage 3"},
       {"Stage 1", "Stage 2", "Stage 3"}},
      {"tests/golden/long-term-pair/long-term.kv5d",
       {"Short-term: Cantilever sheet-pile wall, 12 ft of dry sand retained, PZ 27",
        "Long-term: Cantilever sheet-pile wall, 12 ft of dry sand retained, PZ 27"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Fixture f(Example(c.file));
    const auto subheadings = f.Texts(Block::Kind::kSubheading);
    std::vector<std::string> expected = c.input_stages;
    expected.insert(expected.end(), c.problems.begin(), c.problems.end());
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
                           [](const std::string& s) { return s.find("ection") != s.npos; });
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

// The limit-equilibrium page: the same values as limit equilibrium of the
// data file, at the factors beside it; nothing for a project without soil.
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

  // User pressures and curves only: no page.
  const Fixture user(Example("examples/cantilever-sheet-pile/cantilever.kv5d"));
  EXPECT_EQ(user.Table("Limit equilibrium of each problem"), nullptr);
}
