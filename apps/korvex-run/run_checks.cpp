#include "run_checks.h"

#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

#include "korvex/checks/input_checks.h"
#include "korvex/project/program_data.h"
#include "korvex/project/project_tables.h"
#include "korvex/tables/table_error.h"

namespace korvex::run {
namespace {

// Table sets made from the definitions, one per thread that checks at a
// time: a set costs more to make than a file to check, and one file (the
// usual run) needs only the set made when the definitions were read.
class TablePool {
 public:
  explicit TablePool(std::string definitions) : definitions_(std::move(definitions)) {
    spare_.push_back(Make());  // raises tables::DefinitionError
  }
  std::unique_ptr<project::ProjectTables> Take() {
    {
      std::lock_guard lock(mutex_);
      if (!spare_.empty()) {
        auto tables = std::move(spare_.back());
        spare_.pop_back();
        return tables;
      }
    }
    return Make();
  }
  void GiveBack(std::unique_ptr<project::ProjectTables> tables) {
    std::lock_guard lock(mutex_);
    spare_.push_back(std::move(tables));
  }

 private:
  std::unique_ptr<project::ProjectTables> Make() const {
    return std::make_unique<project::ProjectTables>(definitions_);
  }
  const std::string definitions_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<project::ProjectTables>> spare_;
};

}  // namespace

RunChecker make_run_checker(const std::filesystem::path& definitions, std::string& why) {
  std::shared_ptr<TablePool> pool;
  try {
    std::ifstream in(definitions, std::ios::binary);
    if (!in) throw tables::InputOutputError("Cannot open file " + definitions.string());
    std::ostringstream text;
    text << in.rdbuf();
    pool = std::make_shared<TablePool>(text.str());
  } catch (const tables::TableError& e) {
    why = "the table definitions " + definitions.string() + " cannot be read: " + e.what();
    return {};
  }
  return [pool](const std::string& text) {
    std::unique_ptr<project::ProjectTables> tables = pool->Take();
    std::vector<CheckFinding> findings;
    {
      project::TProgramData scratch(*tables);
      for (const project::RunCheck& c : project::RunChecks(scratch, text))
        findings.push_back({c.kind == project::RunCheck::Kind::kRefusal, c.stage, c.text});
    }
    pool->GiveBack(std::move(tables));
    return findings;
  };
}

}  // namespace korvex::run
