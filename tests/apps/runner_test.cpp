// korvex-run end to end: outputs beside the data file, the summary, JSON,
// several files, and the exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "batch.h"
#include "engine_harness.h"
#include "korvex/engine/analysis.h"
#include "korvex/library/text_encoding.h"
#include "run_summary.h"
#include "shell_command.h"
#include "summary_printer.h"

namespace fs = std::filesystem;
using korvex::test::fresh_folder;
using korvex::test::read_file;
using korvex::test::write_file;

namespace {

using Result = korvex::test::CommandOutput;

Result run(const std::string& args, const fs::path& runner = KORVEX_RUN,
           const std::string& environment = "") {
  return korvex::test::run_command(environment + "'" + runner.string() + "' " + args + " 2>&1");
}

// The runner in a folder of its own, with the table definitions it checks
// the files by (in builds with the project library).
void copy_runner(const fs::path& dir) {
  fs::copy_file(KORVEX_RUN, dir / "korvex-run");
  const fs::path definitions = fs::path(KORVEX_RUN).parent_path() / "project_tables.ktd";
  if (fs::exists(definitions)) fs::copy_file(definitions, dir / "project_tables.ktd");
}

fs::path copy_example(const fs::path& dir, const std::string& rel) {
  const fs::path src = fs::path(KORVEX_SOURCE_DIR) / rel;
  const fs::path dst = dir / src.filename();
  fs::copy_file(src, dst);
  return dst;
}

}  // namespace

TEST(Runner, AnalysesAFileAndSummarisesIt) {
  const fs::path dir = fresh_folder("runner");
  const fs::path data = copy_example(dir, "examples/tied-back-soldier-pile/soldier-pile.kv5d");
  const Result r = run("'" + data.string() + "'");
  EXPECT_EQ(r.status, 0) << r.out;
  for (const char* ext : {".kv5o", ".kv5p", ".kv5r"})
    EXPECT_TRUE(fs::exists(fs::path(data).replace_extension(ext))) << ext;
  EXPECT_NE(r.out.find("passes 34, closed"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("largest moment (signed) -237 kN-m at depth 4.6 m"), std::string::npos)
      << r.out;
  // The tieback pulls: its force is printed as tension, positive, and says so.
  EXPECT_NE(r.out.find("tieback 1 at station 8 (depth 1.5 m): 246.6 kN per tieback, 238.2 kN "
                       "horizontal per station (tension positive)"),
            std::string::npos)
      << r.out;
  // names.dat went into a run folder of its own, not beside the data.
  EXPECT_FALSE(fs::exists(dir / "names.dat"));
  fs::remove_all(dir);
}

// A second run replaces the results of the first; a result file that is a
// link is written through the link, as truncating it always did.
TEST(Runner, ResultsReplacedAndLinksWrittenThrough) {
  const fs::path dir = fresh_folder("replace");
  const fs::path data = copy_example(dir, "examples/tied-back-soldier-pile/soldier-pile.kv5d");
  const fs::path report = fs::path(data).replace_extension(".kv5o");
  const fs::path plot = fs::path(data).replace_extension(".kv5p");
  ASSERT_EQ(run("'" + data.string() + "'").status, 0);
  const std::string first = read_file(report);
  write_file(report, "stale\n");
  fs::create_directories(dir / "elsewhere");
  const fs::path target = dir / "elsewhere" / "plot.kv5p";
  write_file(target, "stale\n");
  fs::remove(plot);
  fs::create_symlink(target, plot);
  ASSERT_EQ(run("'" + data.string() + "'").status, 0);
  EXPECT_EQ(read_file(report).size(), first.size());
  EXPECT_TRUE(fs::is_symlink(plot));
  EXPECT_NE(read_file(target), "stale\n");
  EXPECT_GT(read_file(target).size(), 1000u);
  fs::remove_all(dir);
}

// The warnings the engine writes with the input reach the summary.
TEST(Runner, SummaryShowsTheWarningsOfTheReport) {
  const fs::path dir = fresh_folder("runner-warning");
  const fs::path data = copy_example(dir, "tests/golden/py-warning-zero-modulus/zero-modulus.kv5d");
  const Result r = run("'" + data.string() + "'");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("**** WARNING **** LAYER  1: THE SUBGRADE MODULUS k IS 0"),
            std::string::npos)
      << r.out;
  fs::remove_all(dir);
}

TEST(Runner, JsonForSeveralFilesAndTheWorstStatus) {
  const fs::path dir = fresh_folder("json");
  const fs::path good = copy_example(dir, "examples/cantilever-sheet-pile/cantilever.kv5d");
  write_file(dir / "bad.kv5d", "Bad wall\n1 0\t1\t0\t0\t0 0 1 0 0\n0 12\t1\t1e-5\t0\t12\n");
  const Result r = run("--json '" + good.string() + "' '" + (dir / "bad.kv5d").string() + "'");
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_EQ(r.out.front(), '[');
  EXPECT_NE(r.out.find("\"status\":\"solved\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"status\":\"input-error\",\"message\":\"ERROR -- THE WALL NEEDS AT "
                       "LEAST ONE INCREMENT\""),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\"closed\":true"), std::string::npos);
  EXPECT_NE(r.out.find("\"max_moment\":{\"value\":"), std::string::npos);
  EXPECT_NE(r.out.find("\"tieback_forces\":\"tension positive\""), std::string::npos) << r.out;
  fs::remove_all(dir);
}

// A file name of other letters than ASCII keeps them in the JSON (a UTF-8
// text), not byte by byte as other characters.
TEST(Runner, JsonKeepsTheLettersOfAFileName) {
  const fs::path dir = fresh_folder("json-name");
  const fs::path data = dir / "w\u00e4nd.kv5d";
  fs::copy_file(copy_example(dir, "examples/cantilever-sheet-pile/cantilever.kv5d"), data);
  const Result r = run("--json '" + data.string() + "'");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("w\u00e4nd.kv5d\""), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("\\u00c3"), std::string::npos) << r.out;
  fs::remove_all(dir);
}

// Tieback forces in the JSON are tension, positive.
TEST(Runner, JsonTiebackForcesAreTension) {
  const fs::path dir = fresh_folder("json-tieback");
  const fs::path data = copy_example(dir, "examples/tied-back-soldier-pile/soldier-pile.kv5d");
  const Result r = run("--json '" + data.string() + "'");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("\"per_tieback\":246.6"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"horizontal_per_station\":238.2"), std::string::npos) << r.out;
  fs::remove_all(dir);
}

// The checks the desktop program makes before a run: a file it refuses is
// not analysed (exit status 2, the message, the JSON carries it, nothing
// written); a doubt is passed on and the file analysed.
TEST(Runner, RefusesWhatTheProgramRefuses) {
  const fs::path definitions = fs::path(KORVEX_RUN).parent_path() / "project_tables.ktd";
  if (!fs::exists(definitions)) GTEST_SKIP() << "this build has no project library";
  const fs::path dir = fresh_folder("checks");
  // The cantilever example cut into 120 increments, its stiffness table
  // still ending at node 60: EI 0 from station 61 down.
  std::string text =
      read_file(fs::path(KORVEX_SOURCE_DIR) / "examples/cantilever-sheet-pile/cantilever.kv5d");
  text.replace(text.find("\n60 6\t"), 6, "\n120 3\t");
  write_file(dir / "finer.kv5d", text);
  const fs::path good = copy_example(dir, "examples/tied-back-soldier-pile/soldier-pile.kv5d");
  const std::string refusal =
      "No row of the Wall Stiffness definition covers nodes 61 to 120 of the wall (nodes 0 to "
      "120):\nthe analysis would take the flexural rigidity there as 0.\nPlease check on Wall "
      "Properties Windows and Wall Stiffness Table";
  Result r = run("'" + (dir / "finer.kv5d").string() + "'");
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("  input error: No row of the Wall Stiffness definition covers nodes 61 "
                       "to 120 of the wall (nodes 0 to 120):\n    the analysis would take"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("  not written: report"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(dir / "finer.kv5o"));
  r = run("--json '" + (dir / "finer.kv5d").string() + "' '" + good.string() + "'");
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(
      r.out.find("\"status\":\"input-error\",\"message\":" + korvex::run::json_string(refusal)),
      std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\"checks\":[{\"kind\":\"refusal\",\"stage\":0,\"message\":" +
                       korvex::run::json_string(refusal) + "}]"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\"status\":\"solved\""), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(fs::path(good).replace_extension(".kv5o")));

  // A p-y curve that pushes the wall: a doubt, run anyway and said so.
  text = read_file(fs::path(KORVEX_SOURCE_DIR) / "examples/cantilever-sheet-pile/cantilever.kv5d");
  text.replace(text.find("-3\t45\n"), 6, "-3\t-45\n");
  write_file(dir / "pushing.kv5d", text);
  r = run("'" + (dir / "pushing.kv5d").string() + "'");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("  check: p-y curve set 1 (node 25): the soil resistance p grows with the "
                       "deflection from point 1 to point 2"),
            std::string::npos)
      << r.out;
  r = run("--json '" + (dir / "pushing.kv5d").string() + "'");
  EXPECT_NE(r.out.find("\"checks\":[{\"kind\":\"doubt\",\"stage\":0,"), std::string::npos) << r.out;

  // Without its table definitions the runner cannot check, and says so.
  copy_runner(dir);
  fs::copy_file(KORVEX_ENGINE_LIBRARY, dir / fs::path(KORVEX_ENGINE_LIBRARY).filename());
  fs::remove(dir / "project_tables.ktd");
  r = run("'" + good.string() + "'", dir / "korvex-run");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("korvex-run: the files cannot be checked before their runs: the table "
                       "definitions " +
                       (dir / "project_tables.ktd").string() + " cannot be read"),
            std::string::npos)
      << r.out;
  fs::remove_all(dir);
}

// A title written on Windows (Latin-1 degree sign, byte 0xB0): the summary
// and the JSON read it as Windows-1252, and the JSON stays UTF-8.
TEST(Runner, ATitleThatIsNotUtf8IsReadAsWindows1252) {
  const fs::path dir = fresh_folder("latin1");
  std::string text =
      read_file(fs::path(KORVEX_SOURCE_DIR) / "examples/cantilever-sheet-pile/cantilever.kv5d");
  text.replace(0, 10, "Cantilever 20\xB0");
  write_file(dir / "latin.kv5d", text);
  Result r = run("--json '" + (dir / "latin.kv5d").string() + "'");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("\"heading\":\"Cantilever 20\xC2\xB0 sheet-pile wall"), std::string::npos)
      << r.out;
  EXPECT_TRUE(korvex::project::IsUtf8(r.out)) << r.out;
  r = run("'" + (dir / "latin.kv5d").string() + "'");
  EXPECT_NE(r.out.find("problem 1: Cantilever 20\xC2\xB0 sheet-pile"), std::string::npos) << r.out;
  // The report keeps the title's bytes as they were read.
  EXPECT_NE(read_file(dir / "latin.kv5o").find("Cantilever 20\xB0 sheet-pile"), std::string::npos);
  fs::remove_all(dir);
}

// The runner analyses with the engine it is built with: no engine library
// beside it, or a stand-in under the engine's name (one that refuses to
// compute, one of another interface, one without an entry point), changes
// nothing of the run or its results.
TEST(Runner, AnalysesWithItsOwnEngineWhateverLibraryLiesBesideIt) {
  const fs::path reference_dir = fresh_folder("own-engine");
  const fs::path reference =
      copy_example(reference_dir, "examples/cantilever-sheet-pile/cantilever.kv5d");
  ASSERT_EQ(run("'" + reference.string() + "'").status, 0);
  const std::string plot = read_file(fs::path(reference).replace_extension(".kv5p"));
  ASSERT_FALSE(plot.empty());
  const std::pair<const char*, const char*> cases[] = {
      {"none", nullptr},
      {"refuses", KORVEX_FAKE_REFUSES},
      {"other interface", KORVEX_FAKE_OTHER_INTERFACE},
      {"no entry", KORVEX_FAKE_NO_ENTRY}};
  for (const auto& [name, library] : cases) {
    SCOPED_TRACE(name);
    const fs::path dir = fresh_folder("beside");
    copy_runner(dir);
    if (library) fs::copy_file(library, dir / fs::path(KORVEX_ENGINE_LIBRARY).filename());
    const fs::path data = copy_example(dir, "examples/cantilever-sheet-pile/cantilever.kv5d");
    const Result r = run("'" + data.string() + "'", dir / "korvex-run");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("DLL"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("not consistent"), std::string::npos) << r.out;
    EXPECT_EQ(read_file(fs::path(data).replace_extension(".kv5p")), plot);
    fs::remove_all(dir);
  }
  fs::remove_all(reference_dir);
}

// Every count of files in a folder and below it.
std::size_t entries_below(const fs::path& dir) {
  return static_cast<std::size_t>(
      std::distance(fs::recursive_directory_iterator(dir), fs::recursive_directory_iterator()));
}

// A command-line tool writes the files it is asked to write and nothing
// else: with the user's home, cache and temporary folders pointing to empty
// folders, they stay empty after an analysis (as text and as JSON), an
// embedment study and a limit-equilibrium check, and the data file's folder
// holds the data file and its three results only.
TEST(Runner, WritesNothingOutsideTheFilesItIsAskedFor) {
  const fs::path dir = fresh_folder("no-home");
  const fs::path home = dir / "home", cache = dir / "cache", temp = dir / "temp";
  for (const fs::path& d : {home, cache, temp}) fs::create_directories(d);
  const std::string environment = "HOME='" + home.string() + "' XDG_CACHE_HOME='" + cache.string() +
                                  "' TMPDIR='" + temp.string() + "' ";
  fs::create_directories(dir / "wall");
  const fs::path data =
      copy_example(dir / "wall", "examples/sheet-pile-sand-generated/sheet-pile-sand.kv5d");
  const std::string file = " '" + data.string() + "'";
  for (const std::string& args :
       {file, "--json" + file, "--jobs 2" + file, "--embedment-study --steps 2" + file,
        "--limit-equilibrium" + file}) {
    SCOPED_TRACE(args);
    const Result r = run(args, KORVEX_RUN, environment);
    EXPECT_EQ(r.status, 0) << r.out;
    for (const fs::path& d : {home, cache, temp}) EXPECT_EQ(entries_below(d), 0u) << d;
  }
  std::vector<std::string> beside;
  for (const auto& e : fs::directory_iterator(dir / "wall"))
    beside.push_back(e.path().filename().string());
  std::sort(beside.begin(), beside.end());
  EXPECT_EQ(beside, (std::vector<std::string>{"sheet-pile-sand.kv5d", "sheet-pile-sand.kv5o",
                                              "sheet-pile-sand.kv5p", "sheet-pile-sand.kv5r"}));
  fs::remove_all(dir);
}

// --figures, --xlsx and --package come from plugins beside the runner:
// without them, or with another library under their name, the option is
// refused before anything is analysed.
TEST(Runner, OutputPluginMissingOrForeign) {
  const std::pair<std::string, std::string> options[] = {
#ifdef KORVEX_FIGURES_PLUGIN
      {"--figures", KORVEX_FIGURES_PLUGIN},
#endif
#ifdef KORVEX_XLSX_PLUGIN
      {"--xlsx", KORVEX_XLSX_PLUGIN},
#endif
#ifdef KORVEX_PACKAGE_PLUGIN
      {"--package", KORVEX_PACKAGE_PLUGIN},
#endif
  };
  if (std::size(options) == 0) GTEST_SKIP() << "this build has neither plugin";
  for (const auto& [option, plugin] : options) {
    for (const bool foreign : {false, true}) {
      SCOPED_TRACE(option + (foreign ? " foreign" : " missing"));
      const fs::path dir = fresh_folder("plugin");
      copy_runner(dir);
      fs::copy_file(KORVEX_ENGINE_LIBRARY, dir / fs::path(KORVEX_ENGINE_LIBRARY).filename());
      if (foreign) fs::copy_file(KORVEX_FAKE_NO_ENTRY, dir / plugin);
      const fs::path data = copy_example(dir, "examples/cantilever-sheet-pile/cantilever.kv5d");
      const std::string target = option == "--xlsx"      ? "book.xlsx"
                                 : option == "--package" ? "package.pdf"
                                                         : "figures";
      const Result r = run(option + " '" + (dir / target).string() + "' '" + data.string() + "'",
                           dir / "korvex-run");
      EXPECT_EQ(r.status, 2) << r.out;
      const std::string why = foreign ? (dir / plugin).string() +
                                            " is not a plugin of this runner (no korvex_run_" +
                                            option.substr(2) + "_entries)"
                                      : (dir / plugin).string() + ": no such file";
      EXPECT_NE(r.out.find("korvex-run: " + option + " is not available: " + why),
                std::string::npos)
          << r.out;
      EXPECT_FALSE(fs::exists(fs::path(data).replace_extension(".kv5o")));
      fs::remove_all(dir);
    }
  }
}

TEST(Runner, UsageAndMissingFiles) {
  EXPECT_EQ(run("").status, 2);
  EXPECT_EQ(run("--frobnicate x.kv5d").status, 2);
  const Result r = run("/nonexistent/wall.kv5d");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("input error: cannot open the data file"), std::string::npos);
}

// Several files on several threads: the summary keeps the order of the
// files, each output lies beside its file and equals a single-threaded run,
// and the values are in the engineer's units of each file.
TEST(Runner, SeveralFilesOnSeveralThreadsInInputOrder) {
  const fs::path dir = fresh_folder("jobs");
  const char* examples[] = {"examples/cantilever-sheet-pile/cantilever.kv5d",
                            "examples/tied-back-soldier-pile/soldier-pile.kv5d",
                            "examples/three-stage-excavation/excavation.kv5d",
                            "examples/sheet-pile-sand-generated/sheet-pile-sand.kv5d"};
  std::string args = "--jobs 3";
  std::vector<fs::path> data;
  for (const char* e : examples) {
    data.push_back(copy_example(dir, e));
    args += " '" + data.back().string() + "'";
  }
  const Result r = run(args);
  EXPECT_EQ(r.status, 0) << r.out;
  std::size_t at = 0;
  for (const auto& d : data) {
    const auto found = r.out.find(d.string() + "\n", at);
    ASSERT_NE(found, std::string::npos) << d << " out of order in\n" << r.out;
    at = found;
  }
  // English units: depths in ft, moments in kip-ft, deflections in in.
  EXPECT_NE(r.out.find(" kip-ft at depth "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" in at depth "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" ft\n"), std::string::npos) << r.out;

  // The same files one at a time give the same reports, less the clock.
  auto without_time = [](std::string t) {
    for (auto p = t.find("Time:  "); p != std::string::npos; p = t.find("Time:  ", p + 1))
      t.replace(p, 15, "Time:  --:--:--");
    return t;
  };
  std::vector<std::string> reports;
  for (const auto& d : data) reports.push_back(read_file(fs::path(d).replace_extension(".kv5o")));
  const Result one = run("--jobs=1 " + args.substr(9));
  EXPECT_EQ(one.status, 0) << one.out;
  for (std::size_t i = 0; i < data.size(); ++i)
    EXPECT_EQ(without_time(read_file(fs::path(data[i]).replace_extension(".kv5o"))),
              without_time(reports[i]))
        << data[i];
  EXPECT_EQ(run("--jobs 0 '" + data[0].string() + "'").status, 2);
  EXPECT_EQ(run("--jobs x '" + data[0].string() + "'").status, 2);
  fs::remove_all(dir);
}

// What the summary says for a file that is not a data file at all, and for
// a file that does not exist.
TEST(Runner, NotADataFileAndAMissingFile) {
  const fs::path dir = fresh_folder("notdata");
  write_file(dir / "notes.kv5d", "Shopping list: bread, milk\n");
  const fs::path missing = dir / "missing.kv5d";
  const Result r = run("'" + (dir / "notes.kv5d").string() + "' '" + missing.string() + "'");
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("input error: ERROR -- DATA FILE ENDS IN RECORD 2 (CONTROL) AFTER LINE 1\n"
                       "    at line 1 of the data file, RECORD 2 (CONTROL)"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("the run stopped before the end of the analysis"), std::string::npos)
      << r.out;
  EXPECT_TRUE(fs::exists(dir / "notes.kv5o"));
  EXPECT_NE(read_file(dir / "notes.kv5o").find("END OF ANALYSIS"), std::string::npos);
  EXPECT_NE(r.out.find("  not written: report " + (dir / "missing.kv5o").string()),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("monitor " + (dir / "missing.kv5r").string()), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "missing.kv5o"));
  fs::remove_all(dir);
}

// The summary is the analysis's data: conditions, tiebacks and signed
// extremes of a wall whose deflection limit is hit.
TEST(Summary, ConditionsTiebacksAndExtremesFromTheAnalysis) {
  std::string data =
      read_file(fs::path(KORVEX_SOURCE_DIR) / "examples/tied-back-soldier-pile/soldier-pile.kv5d");
  data.replace(data.find("0.5\t1E-6"), 8, "0.001\t1E-6");
  const auto a = korvex::engine::analyse(data);
  const auto s = korvex::run::summary_of(a);
  ASSERT_EQ(s.problems.size(), 1U);
  const auto& p = s.problems[0];
  EXPECT_TRUE(s.ended);
  EXPECT_TRUE(p.solved);
  EXPECT_FALSE(p.closed);
  EXPECT_EQ(p.passes, 1);
  ASSERT_FALSE(p.conditions.empty());
  EXPECT_EQ(p.conditions[0].rfind("maximum allowable deflection exceeded at ", 0), 0U)
      << p.conditions[0];
  ASSERT_EQ(p.tiebacks.size(), 1U);
  EXPECT_EQ(p.tiebacks[0].station, 8);
  // Tension positive in the summary data; the engine's columns give it negative.
  const auto& engine_tieback = a.problems[0].tiebacks[0];
  ASSERT_LT(engine_tieback.per_tieback, 0.0);
  EXPECT_EQ(p.tiebacks[0].per_tieback, -engine_tieback.per_tieback);
  EXPECT_EQ(p.tiebacks[0].horizontal_per_station, -engine_tieback.horizontal_per_station);
  EXPECT_EQ(p.tiebacks[0].along_per_station, -engine_tieback.along_per_station);
  EXPECT_EQ(p.unit_system, 2);
  // The largest deflection is the one of largest magnitude, with its sign.
  ASSERT_TRUE(p.deflection.has_value());
  double largest = 0.0;
  for (double y : a.problems[0].deflection)
    if (std::fabs(y) > std::fabs(largest)) largest = y;
  EXPECT_EQ(p.deflection->value, largest);
}

// A warning is one text, its report lines joined, and not the table row
// printed below it.
TEST(Summary, WarningsKeepTheirTextAndNotTheTableBelow) {
  const auto a = korvex::engine::analyse(
      read_file(fs::path(KORVEX_SOURCE_DIR) / "tests/golden/ep-si-sloping-layers/si-sloping.kv5d"));
  const auto s = korvex::run::summary_of(a);
  ASSERT_EQ(s.problems.size(), 1U);
  // The tieback at 1.5 m sits on the station at 1.6 m (increments of 0.2 m).
  ASSERT_EQ(s.problems[0].warnings.size(), 2U);
  EXPECT_EQ(s.problems[0].warnings[0],
            "WARNING -- TIEBACK 1 AT DEPTH 1.5 M IS PLACED AT THE NEAREST STATION, 8, AT DEPTH "
            "1.6 M");
  EXPECT_EQ(s.problems[0].warnings[1],
            "**** WARNING ****** THE BACKFILL SLOPE ANGLE SHOULD BE LESS THAN THE 'INTERNAL "
            "FRICTION ANGLE OF SAND.");
}
