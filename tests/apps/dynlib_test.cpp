// The library wrapper and the file list handed to the engine.
#include "korvex/library/dynlib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine_harness.h"
#include "korvex/engine/names_file.h"
#include "korvex/library/names_file_writer.h"

namespace fs = std::filesystem;
using namespace korvex::project;

namespace {

using EntryPoint = std::int32_t (*)(std::int32_t);

// Runs the action and returns what() of a caught E. Another exception type escapes and fails the
// test, and "nothing raised" is returned when nothing is thrown.
template <class E>
std::string message_of(void (*action)(TDynamicLibrary&), TDynamicLibrary& lib) {
  try {
    action(lib);
  } catch (const E& e) {
    return e.what();
  }
  return "nothing raised";
}

}  // namespace

TEST(DynamicLibrary, LoadsLooksUpAndUnloads) {
  TDynamicLibrary lib;
  EXPECT_FALSE(lib.IsLoaded());
  EXPECT_EQ(lib.LibraryName(), "");
  EXPECT_EQ(message_of<EDLLNotOpenError>([](TDynamicLibrary& l) { l.GetEntry("_IKORVEX"); }, lib),
            "Library is not open");

  lib.SetLibraryName(KORVEX_ENGINE_LIBRARY);
  lib.Load();
  ASSERT_TRUE(lib.IsLoaded()) << lib.LastError();
  lib.Load();  // already loaded: nothing happens
  EXPECT_TRUE(lib.IsLoaded());
  // The symbol is cast to the int32-to-int32 entry signature before it is called.
  auto entry = reinterpret_cast<EntryPoint>(lib.GetEntry("_IKORVEX"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry(14), 1);  // another interface code: nothing computed
  // Both the underscored and the plain spelling of the name resolve to an entry.
  EXPECT_NE(lib.GetEntry("IKORVEX"), nullptr);
  EXPECT_EQ(lib.GetEntry("no_such_symbol"), nullptr);

  // A new name unloads the library first.
  lib.SetLibraryName("elsewhere.so");
  EXPECT_FALSE(lib.IsLoaded());
  EXPECT_EQ(lib.LibraryName(), "elsewhere.so");
  lib.Unload();  // not loaded: nothing happens
  EXPECT_FALSE(lib.IsLoaded());
}

TEST(DynamicLibrary, MissingAndUnloadableFilesRaiseTheirErrors) {
  const fs::path dir = korvex::test::fresh_folder("dynlib");
  TDynamicLibrary lib;
  lib.SetLibraryName((dir / "missing.so").string());
  // A missing file and an existing file that is not a library raise different errors.
  EXPECT_EQ(message_of<EFileNotFoundError>([](TDynamicLibrary& l) { l.Load(); }, lib),
            "Library could not be located");
  EXPECT_FALSE(lib.IsLoaded());

  korvex::test::write_file(dir / "not-a-library.so", "plain text, not a library\n");
  lib.SetLibraryName((dir / "not-a-library.so").string());
  EXPECT_EQ(message_of<EInitError>([](TDynamicLibrary& l) { l.Load(); }, lib),
            "Library failed to properly initialize");
  EXPECT_FALSE(lib.IsLoaded());
  EXPECT_FALSE(lib.LastError().empty());
  // Every wrapper error is an EDLLError.
  EXPECT_EQ(message_of<EDLLError>([](TDynamicLibrary& l) { l.Load(); }, lib),
            "Library failed to properly initialize");
  fs::remove_all(dir);
}

TEST(NamesFile, EightLinesThatTheEngineReadsBack) {
  // The trailing and leading spaces are stripped from the organisation and town, which are joined
  // with ", " on one line.
  UserIdentification user{"A. Engineer", "  Obrant Ltd ", " Leeds  ", 42};
  // A path longer than 255 characters is written and read whole.
  const std::string data = "/home/user/" + std::string(300, 'p') + "/wall.v2.kv5d";
  std::ostringstream out;
  write_names_file(out, data, user);
  // Drops the five characters of ".kv5d" to form the base for the three output names.
  const std::string base = data.substr(0, data.size() - 5);
  // Eight lines: version, user, organisation, number, data path, then the report, plot and result
  // names.
  EXPECT_EQ(out.str(), "2015.5.15\nA. Engineer\nObrant Ltd, Leeds\n42\n" + data + "\n" + base +
                           ".kv5o\n" + base + ".kv5p\n" + base + ".kv5r\n");

  std::istringstream in(out.str());
  const auto names = korvex::engine::read_names_file(in);
  ASSERT_TRUE(names.has_value());
  // The version comes back padded with trailing spaces, unlike the line that was written.
  EXPECT_EQ(names->version, "2015.5.15   ");
  EXPECT_EQ(names->data, data);
  EXPECT_EQ(names->report, base + ".kv5o");
  EXPECT_EQ(names->plot, base + ".kv5p");
  EXPECT_EQ(names->result, base + ".kv5r");
}

// Only the last path component's extension is replaced: dots in directory names are ignored, with
// either separator.
TEST(NamesFile, ExtensionsAreReplacedInTheFileNameOnly) {
  EXPECT_EQ(with_extension("/a/b/wall.kv5d", ".kv5o"), "/a/b/wall.kv5o");
  EXPECT_EQ(with_extension("/a.dir/wall", ".kv5o"), "/a.dir/wall.kv5o");
  EXPECT_EQ(with_extension("C:\\x.y\\wall", ".kv5p"), "C:\\x.y\\wall.kv5p");
  EXPECT_EQ(with_extension("wall.old.kv5d", ".kv5r"), "wall.old.kv5r");
}
