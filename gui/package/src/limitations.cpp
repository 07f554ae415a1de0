/*
 * Reads the manual's limitations chapter, kept as markdown text, into an introduction and numbered
 * items, and decides item by item whether each one concerns a given project. ParseManualChapter
 * splits the text, and ManualLimitations parses the built-in chapter once and keeps it.
 * LimitationApplies matches an item's title against a fixed table of rules and asks the matching
 * rule about the project's ProjectUse. AddLimitations quotes the items that apply and lists the
 * others, each with its rule's reason, under a subheading of their own.
 */
#include "korvex/package/limitations.h"

#include <functional>
#include <sstream>

#include "blocks.h"
#include "korvex/package/project_use.h"
#include "manual_limitations.h"

namespace korvex::package {
namespace {

// Strips spaces, tabs and carriage returns at both ends, so "  ab \r" gives "ab". A line of blanks
// gives an empty string, which Append then ignores.
std::string Trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// Markdown marks a quoted text does without: emphasis and code.
std::string Plain(std::string s) {
  std::string out;
  for (const char c : s)
    if (c != '*' && c != '`') out += c;
  return out;
}

// Wrapped lines join with one space. A blank line adds nothing, so no break is kept between
// paragraphs.
void Append(std::string& to, const std::string& line) {
  if (line.empty()) return;
  if (!to.empty()) to += ' ';
  to += line;
}

// "12. Title. Text" at the start of a line: the number, else 0.
int ItemNumber(const std::string& line, std::size_t& after) {
  // For "12. Title. Text" the digits end at i = 2, so after becomes 4 and 12 is returned. "12.5"
  // and a bare "12." are not items. "0. x" returns 0, which the caller also takes for no item.
  // Digits too many for an int make std::stoi throw std::out_of_range.
  std::size_t i = 0;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
  if (i == 0 || i + 1 >= line.size() || line[i] != '.' || line[i + 1] != ' ') return 0;
  after = i + 2;
  return std::stoi(line.substr(0, i));
}

struct Rule {
  const char* title;
  std::function<bool(const ProjectUse&)> applies;
  const char* why_not;
};

// Built on the first call. A title must equal a manual item's title once Plain has removed its
// marks, or that item finds no rule and counts as applying.
const std::vector<Rule>& Rules() {
  static const std::vector<Rule> rules = {
      {"Static loading", [](const ProjectUse&) { return true; }, ""},
      {"No seepage", [](const ProjectUse& u) { return u.water_on_the_wall; },
       "no water table within the wall's length where the soil's pressure or springs are "
       "generated"},
      {"Staged analysis is not incremental",
       [](const ProjectUse& u) { return u.stage_count > 1 || u.tiebacks; },
       "no construction stages and no tiebacks"},
      {"The criteria's ranges",
       [](const ProjectUse& u) { return u.generated_curves || u.generated_pressure; },
       "neither earth pressure nor p-y curves are generated from the soil layers"},
      {"No basal heave and no global stability", [](const ProjectUse&) { return true; }, ""},
      {"No water in tension cracks",
       [](const ProjectUse& u) { return u.generated_pressure && u.cohesive_above_excavation; },
       "no cohesive layer above the excavation level takes generated earth pressure"},
      {"No minimum pressure in clay",
       [](const ProjectUse& u) { return u.generated_pressure && u.clay_above_excavation; },
       "no clay layer above the excavation level takes generated earth pressure"},
      {"Small deflections, linear wall", [](const ProjectUse&) { return true; }, ""},
      {"Surcharge grid", [](const ProjectUse& u) { return u.surcharges; },
       "no point, line or strip surcharge"},
      {"Curves between their points and between curve depths",
       [](const ProjectUse& u) { return u.generated_curves; }, "no generated p-y curves"},
      {"Continuous walls",
       [](const ProjectUse& u) {
         // Widths of 3 and 1.5 give a ratio of 2.0, which is not below 1.5, so the rule is left
         // out. The py_width test keeps a zero width out of the division.
         return u.generated_curves && u.py_width > 0 && u.active_width / u.py_width < 1.5;
       },
       "the wall is a row of separate elements (Wa/Wp 1.5 or more), or its curves are not "
       "generated"},
  };
  return rules;
}

}  // namespace

// A number at a line's start opens an item whose title runs to the first ". ". "3. No seepage.
// Water is..." gives the title "No seepage" and the text "Water is...", and without ". " the whole
// rest is the title. Lines before the first item form the introduction, and later ones continue
// the last item. '#' lines are skipped wherever they stand.
ManualChapter ParseManualChapter(const std::string& markdown) {
  ManualChapter chapter;
  std::istringstream in(markdown);
  bool in_items = false;
  for (std::string raw; std::getline(in, raw);) {
    const std::string line = Trimmed(raw);
    if (line.rfind("#", 0) == 0) continue;  // the chapter's heading
    std::size_t after = 0;
    if (const int n = ItemNumber(line, after)) {
      in_items = true;
      ManualItem item;
      item.number = n;
      const std::string rest = line.substr(after);
      const auto dot = rest.find(". ");
      item.title = dot == std::string::npos ? rest : rest.substr(0, dot);
      item.text = dot == std::string::npos ? std::string() : rest.substr(dot + 2);
      chapter.items.push_back(std::move(item));
      continue;
    }
    if (in_items)
      Append(chapter.items.back().text, line);
    else
      Append(chapter.introduction, line);
  }
  chapter.introduction = Plain(chapter.introduction);
  for (ManualItem& item : chapter.items) {
    item.title = Plain(item.title);
    item.text = Plain(item.text);
  }
  return chapter;
}

const ManualChapter& ManualLimitations() {
  static const ManualChapter chapter = ParseManualChapter(kManualLimitations);
  return chapter;
}

// The first rule with an equal title decides. A title that no rule names applies and leaves
// why_not as it was. why_not may be null, and it is written only when the rule does not apply.
bool LimitationApplies(const std::string& title, const ProjectUse& use, std::string* why_not) {
  for (const Rule& r : Rules()) {
    if (title != r.title) continue;
    const bool applies = r.applies(use);
    if (!applies && why_not) *why_not = r.why_not;
    return applies;
  }
  return true;
}

std::vector<std::string> KnownLimitationTitles() {
  std::vector<std::string> out;
  for (const Rule& r : Rules()) out.emplace_back(r.title);
  return out;
}

namespace blocks {

void AddLimitations(std::vector<Block>& out, const ProjectUse& use) {
  const ManualChapter& chapter = ManualLimitations();
  out.push_back(Heading("6 Assumptions and limitations"));
  out.push_back(
      Text("Quoted from the technical manual, chapter 13 (the sections and chapters named are "
           "the manual's). " +
           chapter.introduction));
  std::vector<std::string> not_here;
  for (const ManualItem& item : chapter.items) {
    std::string why;
    if (LimitationApplies(item.title, use, &why))
      out.push_back(Text(std::to_string(item.number) + ". " + item.title + ". " + item.text));
    else
      not_here.push_back(std::to_string(item.number) + ". " + item.title + ": " + why);
  }
  // When every item applies, there is no subheading at all.
  if (not_here.empty()) return;
  out.push_back(Subheading("Not applicable to this project"));
  for (const std::string& line : not_here) out.push_back(Text(line + "."));
}

}  // namespace blocks
}  // namespace korvex::package
