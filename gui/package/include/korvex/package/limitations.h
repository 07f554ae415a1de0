#pragma once
// The assumptions and limitations a package quotes. Their one text is the
// technical manual's chapter "12 Limitations" (docs/technical-manual.md),
// compiled into the program; the package quotes the items that apply to
// the project and names the others with the reason they do not.
#include <string>
#include <vector>

namespace korvex::package {

struct ProjectUse;

// One numbered item of the chapter: "2. No seepage. Each side's ..." gives
// number 2, title "No seepage" and the text after the title.
struct ManualItem {
  int number = 0;
  std::string title;
  std::string text;
};

// The chapter's introduction and items, from its markdown (the lines of an
// item joined, markdown emphasis and code marks dropped).
struct ManualChapter {
  std::string introduction;
  std::vector<ManualItem> items;
};
ManualChapter ParseManualChapter(const std::string& markdown);

// The chapter compiled into the program.
const ManualChapter& ManualLimitations();

// Whether an item applies to a project; when it does not, `why_not` takes
// the reason ("no staged construction and no tiebacks"). Items whose title
// the package does not know apply always.
bool LimitationApplies(const std::string& title, const ProjectUse& use, std::string* why_not);

// The titles the package has a rule for.
std::vector<std::string> KnownLimitationTitles();

}  // namespace korvex::package
