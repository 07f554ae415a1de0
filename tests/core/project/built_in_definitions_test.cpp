// The definitions built into the program are the definition file's text,
// and they make the project's tables.
#include "korvex/project/built_in_definitions.h"

#include <gtest/gtest.h>

#include "engine_harness.h"
#include "korvex/project/project_tables.h"

namespace korvex::project {
namespace {

TEST(BuiltInDefinitions, AreTheDefinitionFileAndMakeTheProjectTables) {
  EXPECT_EQ(BuiltInTableDefinitions(), test::read_file(KORVEX_TABLE_DEFINITIONS));
  const ProjectTables tables(BuiltInTableDefinitions());
  EXPECT_EQ(tables.WallStiffness().Name(), "PileSect");
  EXPECT_EQ(tables.MEICurves().ColumnCount(), 3);
}

}  // namespace
}  // namespace korvex::project
