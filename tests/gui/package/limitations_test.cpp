// The assumptions and limitations of the package: one text, the technical
// manual's chapter 13, compiled in and quoted item by item where it
// applies; every item of the chapter has a rule and every rule an item.
#include "korvex/package/limitations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "korvex/package/package_input.h"
#include "korvex/package/package_model.h"
#include "korvex/package/project_use.h"
#include "korvex/project/project_tables.h"
#include "package_test_support.h"

namespace fs = std::filesystem;
using namespace korvex;
using package::test::ReadText;
using package::test::Tables;

namespace {

// The chapter as docs/technical-manual.md holds it now.
std::string ManualChapterNow() {
  const std::string manual = ReadText(fs::path(KORVEX_SOURCE_DIR) / "docs/technical-manual.md");
  const auto from = manual.find("\n## 13 Limitations");
  const auto to = manual.find("\n## 14 ", from);
  EXPECT_NE(from, std::string::npos);
  EXPECT_NE(to, std::string::npos);
  return manual.substr(from, to - from);
}

std::vector<int> Applying(const package::ProjectUse& use) {
  std::vector<int> out;
  for (const package::ManualItem& item : package::ManualLimitations().items)
    if (package::LimitationApplies(item.title, use, nullptr)) out.push_back(item.number);
  return out;
}

package::ProjectUse UseOfExample(const char* relative) {
  const package::StageProjects stages(Tables(), (fs::path(KORVEX_SOURCE_DIR) / relative).string());
  return package::UseOf(stages.Stages());
}

}  // namespace

TEST(Limitations, TheCompiledTextIsTheManualsChapter) {
  const package::ManualChapter now = package::ParseManualChapter(ManualChapterNow());
  const package::ManualChapter& compiled = package::ManualLimitations();
  EXPECT_EQ(compiled.introduction, now.introduction);
  ASSERT_EQ(compiled.items.size(), now.items.size());
  for (std::size_t i = 0; i < now.items.size(); ++i) {
    EXPECT_EQ(compiled.items[i].number, static_cast<int>(i + 1));
    EXPECT_EQ(compiled.items[i].title, now.items[i].title);
    EXPECT_EQ(compiled.items[i].text, now.items[i].text);
  }
}

TEST(Limitations, EveryItemHasARuleAndEveryRuleAnItem) {
  std::vector<std::string> titles;
  for (const package::ManualItem& item : package::ManualLimitations().items)
    titles.push_back(item.title);
  std::vector<std::string> known = package::KnownLimitationTitles();
  std::sort(titles.begin(), titles.end());
  std::sort(known.begin(), known.end());
  EXPECT_EQ(titles, known);
}

// Items, markdown marks dropped, and lines joined: "2. No seepage. Each
// side's ..." on two lines.
TEST(Limitations, ItemsOfAChapter) {
  const package::ManualChapter c = package::ParseManualChapter(
      "\n## 13 Limitations\n\nWhat the program does *not* model.\n\n1. Static loading. Every "
      "criterion\n   is static.\n2. No seepage. `WTB` is\n   hydrostatic.\n");
  EXPECT_EQ(c.introduction, "What the program does not model.");
  ASSERT_EQ(c.items.size(), 2u);
  EXPECT_EQ(c.items[0].number, 1);
  EXPECT_EQ(c.items[0].title, "Static loading");
  EXPECT_EQ(c.items[0].text, "Every criterion is static.");
  EXPECT_EQ(c.items[1].title, "No seepage");
  EXPECT_EQ(c.items[1].text, "WTB is hydrostatic.");
}

// What applies follows from what the project uses: a cantilever with the
// user's pressure and curves only meets the three items every wall does; a
// sheet pile in sand whose soil is generated, with water on the wall, the
// water's, the criteria's, the curves' and the continuous wall's too; a
// three-stage anchored excavation the staged analysis's.
TEST(Limitations, WhatAppliesToEachExample) {
  EXPECT_EQ(Applying(UseOfExample("examples/cantilever-sheet-pile/cantilever.kv5d")),
            (std::vector<int>{1, 5, 8}));
  EXPECT_EQ(Applying(UseOfExample("examples/sheet-pile-sand-generated/sheet-pile-sand.kv5d")),
            (std::vector<int>{1, 2, 4, 5, 8, 10, 11}));
  const std::vector<int> staged =
      Applying(UseOfExample("examples/three-stage-excavation/excavation.kv5d"));
  EXPECT_NE(std::find(staged.begin(), staged.end(), 3), staged.end());
  // Clay above the cut with generated pressure: its tension cracks and its
  // minimum pressure; a strip load: the surcharge grid.
  package::ProjectUse clay;
  clay.generated_pressure = true;
  clay.clay_above_excavation = clay.cohesive_above_excavation = true;
  clay.surcharges = true;
  EXPECT_EQ(Applying(clay), (std::vector<int>{1, 4, 5, 6, 7, 8, 9}));
  std::string why;
  EXPECT_FALSE(
      package::LimitationApplies("No minimum pressure in clay", package::ProjectUse{}, &why));
  EXPECT_EQ(why, "no clay layer above the excavation level takes generated earth pressure");
}

// The package quotes each item that applies word for word and names the
// others with the reason.
TEST(Limitations, ThePackageQuotesTheManual) {
  const fs::path file =
      fs::path(KORVEX_SOURCE_DIR) / "examples/sheet-pile-sand-generated/sheet-pile-sand.kv5d";
  const package::StageProjects stages(Tables(), file.string());
  package::PackageSource source;
  source.stages = stages.Stages();
  const package::Package pkg = package::BuildPackage(source);
  std::vector<std::string> texts;
  for (const package::Block& b : pkg.blocks)
    if (b.kind == package::Block::Kind::kText) texts.push_back(b.text);
  for (const package::ManualItem& item : package::ManualLimitations().items) {
    const std::string quoted = std::to_string(item.number) + ". " + item.title + ". " + item.text;
    const bool shown = std::find(texts.begin(), texts.end(), quoted) != texts.end();
    EXPECT_EQ(shown, package::LimitationApplies(item.title, package::UseOf(source.stages), nullptr))
        << item.title;
  }
  EXPECT_NE(std::find(texts.begin(), texts.end(),
                      "3. Staged analysis is not incremental: no construction stages and no "
                      "tiebacks."),
            texts.end());
}
