#pragma once
// The table definitions the program is built with
// (core/tables/definitions/project_tables.ktd), for code that makes
// project tables of its own without the definition file beside it (the
// embedment study reads and writes its variants through them).
#include <string_view>

namespace korvex::project {

std::string_view BuiltInTableDefinitions();

}  // namespace korvex::project
