#include "run_checks.h"

#include <memory>
#include <vector>

#include "korvex/project/input_checks.h"
#include "korvex/project/program_data.h"
#include "korvex/project/project_tables.h"
#include "korvex/tables/table_error.h"

namespace korvex::run {

RunChecker make_run_checker(const std::filesystem::path& definitions, std::string& why) {
  std::shared_ptr<const project::ProjectTables> tables;
  try {
    tables = project::ProjectTables::FromFile(definitions);
  } catch (const tables::TableError& e) {
    why = "the table definitions " + definitions.string() + " cannot be read: " + e.what();
    return {};
  }
  return [tables](const std::string& text) {
    const auto blank = tables->Blank();
    project::TProgramData scratch(*blank);
    std::vector<CheckFinding> findings;
    for (const project::RunCheck& c : project::RunChecks(scratch, text))
      findings.push_back({c.kind == project::RunCheck::Kind::kRefusal, c.stage, c.text});
    return findings;
  };
}

}  // namespace korvex::run
