// The project document: every edit a command that undoes to the saved file
// it came from and redoes to the one it made, in both unit systems and in a
// staged project; observers, history texts, the clean state, stages held in
// memory.
#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <locale>

#include "engine_harness.h"
#include "korvex/document/project_document.h"
#include "korvex/files/data_file_reader.h"
#include "korvex/files/project_files.h"
#include "korvex/files/project_stages.h"
#include "korvex/numeric/numeric_error.h"
#include "korvex/tables/table_error.h"
#include "project_fixture.h"

namespace korvex::project::testing {
namespace {

// Every change told, and how often the history changed.
class Recorder : public DocumentObserver {
 public:
  // Each DocumentChange is appended in the order it arrives, so tests can index it to check both
  // what was reported and in which order.
  std::vector<DocumentChange> changes;
  // Counts HistoryChanged calls. In the observer test, two edits and one undo give 3, one for each
  // of those steps.
  int history_changes = 0;
  void DocumentChanged(const DocumentChange& change) override { changes.push_back(change); }
  void HistoryChanged() override { ++history_changes; }
};

// Gives each test a document built on tables read from the definitions file, plus its own scratch
// folder. The folder is removed with everything written into it when the fixture is destroyed.
class DocumentFixture {
 public:
  // tables_ is declared before doc, so it is constructed first and `*tables_` is ready when doc is
  // built from it in the initializer list. It is also destroyed after doc.
  DocumentFixture()
      : tables_(ProjectTables::FromFile(kSourceDir / "core" / "tables" / "definitions" /
                                        "project_tables.ktd")),
        doc(*tables_) {
    // The random suffix keeps the scratch folders of different fixture instances apart.
    dir = fs::temp_directory_path() / ("korvex-document-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
  }
  // remove_all deletes the folder recursively, including example copies, saved files and stage
  // files written beside them.
  ~DocumentFixture() { fs::remove_all(dir); }

  // Opens a copy of a bundled example in the scratch folder.
  void OpenExample(const std::string& relative) {
    // The copy keeps only the example's file name, so later Save calls write into the scratch
    // folder and not over the bundled example. overwrite_existing lets one test open the same
    // example more than once.
    const fs::path copy = dir / fs::path(relative).filename();
    fs::copy_file(kSourceDir / "examples" / relative, copy, fs::copy_options::overwrite_existing);
    // Every example is opened with the k2015 layout, whatever its extension.
    doc.Open(copy.string(), FileVersion::k2015, dialogs);
  }
  // These are the same tables the document edits, so a test can reach the very grids the document
  // changes.
  ProjectTables& tables() const { return *tables_; }
  // Only joins the name onto the scratch folder; the file need not exist.
  std::string Path(const std::string& name) const { return (dir / name).string(); }

 private:
  // Owned by the fixture and constructed before doc, which is built on it. It is also destroyed
  // after doc.
  std::unique_ptr<ProjectTables> tables_;

 public:
  ProjectDocument doc;
  // The dialogs are passed to Open. Tests read `shown` to check that no question was asked, and
  // set `answers` to script replies.
  ScriptedDialogs dialogs;
  fs::path dir;
};

// ---------------------------------------------------------------------------
// The table of commands

enum class Setting { kEnglish, kSI, kStaged };

// One row of the command table. The test runs `apply` on an opened example and checks that it
// makes exactly one undoable command whose undo and redo give back the file texts before and after
// it.
struct CommandCase {
  // Becomes part of the gtest parameter name through CaseName, so it holds only letters.
  const char* name;
  // The Edit menu's text after "Undo ".
  std::string text;
  // Must change the written file text, or the first check of the test fails. For that reason some
  // rows need a `prepare` step.
  std::function<void(ProjectDocument&)> apply;
  // Made ready before the state the command starts from (no command).
  std::function<void(ProjectDocument&)> prepare = {};
  // When true, the command runs only in the staged setting.
  bool staged_only = false;
  // When true, the command is left out of the staged setting. If both flags are false, the command
  // runs in all three settings.
  bool unstaged_only = false;
};

// The sub-table is fetched again on each call, because changing a layer's type gives the row a
// sub-table with another caption. A reference kept from before such a change would not point at
// the table shown afterwards.
TGridTable& FirstLayerParameters(ProjectDocument& d) {
  return *d.Tables().SoilLayers().Cell(kLayerParametersColumn, 0).GetSubTable();
}

// Two layers of different types and depths.
void TwoLayers(ProjectDocument& d) {
  // Writes the grid directly, not through the document, so no command is recorded and the state
  // counts as the starting point.
  TGridTable& layers = d.Tables().SoilLayers();
  // The table only grows here; if it already has two or more rows, they are kept.
  if (layers.RowCount() < 2) layers.SetRowCount(2);
  // Picks a type unlike the one read from cell (0, 0). If that cell holds 4, row 1 gets 1;
  // otherwise it gets 4. Moving or deleting a row therefore changes the file.
  layers.Cell(kLayerTypeColumn, 1).SetInteger(layers.Cell(0, 0).GetInteger() == 4 ? 1 : 4);
  // Row 1 lies 10 deeper than row 0: with row 0 at 20, row 1 ends at 30.
  layers.Cell(kLayerDepthColumn, 1).SetReal(layers.Cell(kLayerDepthColumn, 0).GetReal() + 10);
  // Sets a nonzero first parameter, so the second layer's own table holds a value that undo must
  // bring back.
  layers.Cell(kLayerParametersColumn, 1).GetSubTable()->Cell(0, 0).SetReal(120);
}

// Sets the project up as a file would have it: through an edit, with the
// history cleared after it.
void SetUpProject(ProjectDocument& d, const std::function<void(TProgramData&)>& change) {
  // The change goes through Edit so it is applied as a real edit would apply it.
  d.Edit("Set-up", change);
  // Clearing afterwards leaves nothing to undo. The command under test is then the only history
  // entry, and the refused-edit test's CanUndo check holds.
  d.GetHistory().Clear();
}

void TwoTiebacks(ProjectDocument& d) {
  // The option is switched on first. When its flag is off, writing empties the tiebacks table, so
  // rows added before the switch would not reach the file.
  SetUpProject(d, [](TProgramData& p) { p.ApplyTiebacks = true; });
  TGridTable& t = d.Tables().Tiebacks();
  t.SetRowCount(2);
  // Each cell gets 1 + row + column; for example, row 1, column 3 holds 5, the value the option
  // test checks after undo.
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < t.ColumnCount(); ++c) t.Cell(c, r).SetReal(1 + r + c);
}

// Rows typed as SetRows takes them.
TypedCell Typed(std::string text) {
  // A single value given as text; `missing` and `table` stay at their defaults.
  TypedCell cell;
  cell.text = std::move(text);
  return cell;
}
// A cell that holds a table of its own, given as rows of typed cells. `table` marks it even when
// `rows` is empty, which is how the RowsForAValue case is built.
TypedCell TypedTable(std::vector<TypedRow> rows) {
  TypedCell cell;
  cell.rows = std::move(rows);
  cell.table = true;
  return cell;
}
// A cell explicitly given no value; SetRows refuses it with a message naming the cell.
TypedCell NoValue() {
  TypedCell cell;
  cell.missing = true;
  return cell;
}
// One sand layer to `depth`, friction angle `friction` at its top.
std::vector<TypedRow> SandLayer(const std::string& depth, const std::string& friction) {
  // Unit weights a soil can have in lbs/ft^3 and in kN/m^3 alike.
  return {{Typed("4"), Typed(depth),
           TypedTable({{Typed("45"), Typed(friction), Typed("90"), Typed("0")},
                       {Typed("48"), Typed("36"), Typed("125"), Typed("0")}})}};
}

// Every entry is crossed with the settings by CommandsAndSettings. Expected texts are the Edit
// menu captions and must match UndoText exactly.
std::vector<CommandCase> Commands() {
  return {
      {"Field", "Free Height of Wall",
       [](ProjectDocument& d) { d.SetField("FreeHeight", d.Data().FreeHeight + 12); }},
      {"IntegerField", "Increments (nodes)",
       [](ProjectDocument& d) { d.SetField("NodeCount", d.Data().NodeCount + 10); }},
      {"Title", "Title", [](ProjectDocument& d) { d.SetTitle("Another wall"); }},
      {"Cell", "Depth at Bottom of Layer, layer 1",
       [](ProjectDocument& d) {
         // The cell takes an expression: "1.25+2" evaluates to 3.25, a depth no example has.
         d.SetCell(d.Tables().SoilLayers(), kLayerDepthColumn, 0, "1.25+2");
       }},
      {"ChoiceDiscardingASubTable", "Soil Type, layer 1",
       [](ProjectDocument& d) {
         // Toggles between 7 and 6, so the new type always differs from the current one and the
         // row's parameter table is replaced.
         TGridTable& layers = d.Tables().SoilLayers();
         // The parameter cell set in `prepare` lives in the old sub-table, so undo has to restore
         // that table's value and not just its type.
         d.SetCell(layers, kLayerTypeColumn, 0,
                   layers.Cell(kLayerTypeColumn, 0).GetInteger() == 7 ? "6" : "7");
       },
       [](ProjectDocument& d) { FirstLayerParameters(d).Cell(1, 1).SetReal(77); }},
      {"SubTableCell", "Total Unit Weight, layer 1",
       [](ProjectDocument& d) { d.SetCell(FirstLayerParameters(d), 0, 1, "45.5"); }},
      {"Paste", "Paste",
       [](ProjectDocument& d) {
         // The paste starts on the last row. The second pasted row therefore lies past the table's
         // current end.
         TGridTable& stiffness = d.Tables().WallStiffness();
         // Two rows of two values each, written as one command captioned "Paste".
         d.SetCells(stiffness, stiffness.RowCount() - 1, 0, {{"0", "30"}, {"30", "60"}});
       }},
      {"Rows", "Soil Layers",
       [](ProjectDocument& d) { d.SetRows(d.Tables().SoilLayers(), SandLayer("61.5", "33")); }},
      {"RowsEmptied", "Tieback (ground anchor) Table",
       [](ProjectDocument& d) { d.SetRows(d.Tables().Tiebacks(), {}); }, TwoTiebacks},
      {"InsertRows", "Insert Rows",
       [](ProjectDocument& d) { d.InsertRows(d.Tables().SoilLayers(), 0, 1); }},
      {"DeleteRows", "Delete Rows",
       [](ProjectDocument& d) { d.DeleteRows(d.Tables().SoilLayers(), 0, 1); }, TwoLayers},
      {"MoveRow", "Move Row", [](ProjectDocument& d) { d.MoveRow(d.Tables().SoilLayers(), 1, 0); },
       TwoLayers},
      {"OptionDroppingRows", "Apply Tieback (Ground  Anchor)",
       [](ProjectDocument& d) { d.SetOption("ApplyTiebacks", false); }, TwoTiebacks},
      {"Option", "Generate p-y Curves",
       [](ProjectDocument& d) { d.SetOption("GeneratePYCurves", !d.Data().GeneratePYCurves); }},
      {"LongTermOption",
       "Conduct Short-Term and Long-Term Analyses",
       [](ProjectDocument& d) { d.SetOption("LongTermAnalysis", true); },
       {},
       false,
       true},
      {"EarthPressureOption", "Generate Trapezoidal-Distribution Pressure (Anchored Walls)",
       [](ProjectDocument& d) { d.SetEarthPressureOption(3); },
       [](ProjectDocument& d) {
         // The earth pressure option is set to 2 with p-y curves on, so setting 3 is a change. The
         // history is cleared after this step.
         SetUpProject(d, [](TProgramData& p) {
           p.EarthPressureOption = 2;
           p.GeneratePYCurves = true;
         });
       }},
      {"Units", "Units",
       [](ProjectDocument& d) { d.SetUnitSystem(d.Data().UnitSystem() == 1 ? 2 : 1); }},
      {"StageCount", "Stages",
       [](ProjectDocument& d) {
         // The count read here is the stage count of the example opened.
         const int n = d.Data().StageCount;
         // Never keeps the count. For example, 3 stages become 2, and 1 stage becomes 3.
         d.SetStageCount(n == 1 ? 3 : n - 1);
       }},
      {"CopyPreviousStage",
       "Copy Previous Stage",
       [](ProjectDocument& d) { d.CopyPreviousStage(); },
       {},
       true},
      {"Edit", "Wall Properties",
       [](ProjectDocument& d) {
         // Two fields changed inside one Edit make a single command, named by the first argument.
         d.Edit("Wall Properties", [](TProgramData& p) {
           p.NodeCount *= 2;
           p.IncrementLength /= 2;
         });
       }},
  };
}

// Lets gtest print a parameter by its name instead of dumping the struct's bytes.
void PrintTo(const CommandCase& c, std::ostream* out) {
  *out << c.name;
}

// A fresh fixture, and so a fresh document and scratch folder, for each command and setting.
class CommandTest : public ::testing::TestWithParam<std::tuple<CommandCase, Setting>>,
                    public DocumentFixture {};

TEST_P(CommandTest, UndoGivesBackTheFileBeforeAndRedoTheFileAfter) {
  // Structured bindings into GetParam's tuple; the references stay valid for the whole test.
  const auto& [c, setting] = GetParam();
  switch (setting) {
    case Setting::kEnglish:
      OpenExample("sheet-pile-sand-generated/sheet-pile-sand.kv5d");
      break;
    case Setting::kSI:
      OpenExample("soldier-pile-stiff-clay-si/soldier-pile-clay.kv5d");
      ASSERT_EQ(doc.Data().UnitSystem(), 2);
      break;
    case Setting::kStaged:
      OpenExample("three-stage-excavation/excavation.kv5d");
      ASSERT_EQ(doc.Data().StageCount, 3);
      // Stage 2 is shown so commands act on a stage other than the first.
      doc.ShowStage(2);
      // Its soil layers are written only while p-y curves are generated.
      SetUpProject(doc, [](TProgramData& p) { p.GeneratePYCurves = true; });
      break;
  }
  // Runs before `before` is captured, so anything `prepare` changes is part of the expected undo
  // result.
  if (c.prepare) c.prepare(doc);
  const std::string before = doc.DataText();
  // The stage shown at the start; undo must return to it even if the command moved the view.
  const int stage = doc.Data().CurrentStage;

  c.apply(doc);
  const std::string after = doc.DataText();
  // A command that changes nothing in the text could pass the undo and redo checks trivially, so
  // this is checked first.
  EXPECT_NE(after, before) << "the command changed nothing in the file";
  EXPECT_TRUE(doc.CanUndo());
  EXPECT_EQ(doc.UndoText(), c.text);
  EXPECT_TRUE(doc.IsModified());

  // Two rounds show that a redone command still undoes, and that undo and redo do not drift over
  // repeats.
  for (int pass = 0; pass < 2; ++pass) {
    doc.Undo();
    EXPECT_EQ(doc.DataText(), before) << "undo, pass " << pass;
    EXPECT_EQ(doc.Data().CurrentStage, stage);
    // Undoing back to the state after opening or SetUpProject counts as unmodified, because that
    // is where the history starts.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.RedoText(), c.text);
    doc.Redo();
    EXPECT_EQ(doc.DataText(), after) << "redo, pass " << pass;
  }
}

// Builds names such as "Paste_SI" from the case name and the setting.
std::string CaseName(const ::testing::TestParamInfo<std::tuple<CommandCase, Setting>>& info) {
  // Indexed by the enum's value, so its order must follow Setting: kEnglish, kSI, kStaged.
  static const char* const kSettings[] = {"English", "SI", "Staged"};
  return std::string(std::get<0>(info.param).name) + "_" +
         kSettings[static_cast<int>(std::get<1>(info.param))];
}

// Every command in every setting it is an edit of.
std::vector<std::tuple<CommandCase, Setting>> CommandsAndSettings() {
  // Keeps a pair unless staged_only excludes a non-staged setting or unstaged_only excludes the
  // staged one. Most commands give three pairs.
  std::vector<std::tuple<CommandCase, Setting>> all;
  for (const CommandCase& c : Commands())
    for (Setting s : {Setting::kEnglish, Setting::kSI, Setting::kStaged})
      if (!(c.staged_only && s != Setting::kStaged) && !(c.unstaged_only && s == Setting::kStaged))
        all.emplace_back(c, s);
  return all;
}

// CaseName turns each tuple into a readable test name.
INSTANTIATE_TEST_SUITE_P(Commands, CommandTest, ::testing::ValuesIn(CommandsAndSettings()),
                         CaseName);

// ---------------------------------------------------------------------------
// Refused edits

struct RefusedCase {
  // Becomes the test name through the lambda at the end of the instantiation.
  const char* name;
  std::function<void(ProjectDocument&)> edit;
  // Compared exactly with the exception's what(), so punctuation and line breaks count.
  std::string message;
  // Runs before the "before" text is taken. Each prepare here either writes tables directly or
  // clears the history, so CanUndo is still false before the refused edit.
  std::function<void(ProjectDocument&)> prepare = {};
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
  *out << c.name;
}

class RefusedEditTest : public ::testing::TestWithParam<RefusedCase>, public DocumentFixture {};

// Runs against the document as the fixture builds it, with no example opened.
TEST_P(RefusedEditTest, ChangesNothingAndSaysWhy) {
  const RefusedCase& c = GetParam();
  // The prepare step leaves no history, so any undo entry found later would come from the refused
  // edit.
  if (c.prepare) c.prepare(doc);
  const std::string before = doc.DataText();
  try {
    // A refused edit throws. If it returns normally, the test fails, but the text checks below
    // still run.
    c.edit(doc);
    ADD_FAILURE() << "the edit was taken";
  } catch (const std::exception& e) {
    EXPECT_EQ(e.what(), c.message);
  }
  // The text must be unchanged even when part of an edit, such as the first value of a paste, was
  // acceptable.
  EXPECT_EQ(doc.DataText(), before);
  // A refused edit leaves no history entry and no modified flag.
  EXPECT_FALSE(doc.CanUndo());
  EXPECT_FALSE(doc.IsModified());
}

// Each row is an edit the document must reject, with the exact message the user would see.
INSTANTIATE_TEST_SUITE_P(
    Edits, RefusedEditTest,
    ::testing::Values(
        // Free Height is limited to a thousand feet, shown in feet in English.
        RefusedCase{"AboveTheLimitInFeet",
                    [](ProjectDocument& d) { d.SetField("FreeHeight", 1000 * 12.0 + 12); },
                    "Free Height of Wall (ft): Entry must be less than or equal to 1000"},
        RefusedCase{"BelowTheLimit", [](ProjectDocument& d) { d.SetField("ActiveWidth", -1); },
                    "Width for Active Earth Press. Calculation, Wa (in): Entry must be greater "
                    "than or equal to 0"},
        RefusedCase{"NegativeWaterDepth",
                    [](ProjectDocument& d) { d.SetField("WaterDepthBackfill", -5 * 12.0); },
                    "Depth to the Water Table in backfill side, DWb (ft): Entry must be greater "
                    "than or equal to 0"},
        RefusedCase{"NotAnInteger", [](ProjectDocument& d) { d.SetField("NodeCount", 2.5); },
                    "Increments (nodes): Entry must be an integer."},
        RefusedCase{"TooManyNodes", [](ProjectDocument& d) { d.SetField("NodeCount", 301); },
                    "Increments (nodes): Entry must be less than or equal to 300"},
        RefusedCase{"TwoLineTitle", [](ProjectDocument& d) { d.SetTitle("one\ntwo"); },
                    "The title is one line of text."},
        RefusedCase{"LongTitle",
                    [](ProjectDocument& d) { d.SetTitle(std::string(80, 'x') + "\xC3\xA9"); },
                    "The title has at most 80 characters."},
        RefusedCase{"TextInANumberCell",
                    [](ProjectDocument& d) { d.SetCell(d.Tables().SoilLayers(), 1, 0, "deep"); },
                    "Entry could not be evaluated:\ninvalid character(s) in expression"},
        RefusedCase{"NegativeDepth",
                    [](ProjectDocument& d) { d.SetCell(d.Tables().SoilLayers(), 1, 0, "-1"); },
                    "Entry must be between 0 and 1000."},
        RefusedCase{"CohesionNoClayHas",
                    [](ProjectDocument& d) { d.SetCell(FirstLayerParameters(d), 1, 0, "1e300"); },
                    "Entry must be between 0 and 100000."},
        RefusedCase{"PasteWithOneBadText",
                    [](ProjectDocument& d) {
                      // The first text evaluates but the second does not, so the whole two-row
                      // paste is rejected and the "10" must not remain in the table.
                      d.SetCells(d.Tables().SoilLayers(), 0, 1, {{"10"}, {"x"}});
                    },
                    "Entry could not be evaluated:\ninvalid character(s) in expression"},
        RefusedCase{"DeletingTheLastLayer",
                    [](ProjectDocument& d) { d.DeleteRows(d.Tables().SoilLayers(), 0, 1); },
                    "Soil Layers needs at least 1 rows."},
        RefusedCase{"MovingARowOfAGroup",
                    [](ProjectDocument& d) { d.MoveRow(d.Tables().DistributedLoads(), 0, 1); },
                    "The rows of Distributed Loads go in groups of 2; they are not moved one by "
                    "one.",
                    [](ProjectDocument& d) { d.Tables().DistributedLoads().SetRowGroup(2); }},
        RefusedCase{
            "ARowShortOfAColumn",
            [](ProjectDocument& d) {
              // Three values for a four-column table; the message names the first column with no
              // value.
              d.SetRows(d.Tables().WallStiffness(), {{Typed("0"), Typed("60"), Typed("1")}});
            },
            "Wall Stiffness, row 1 has no value for Flexural Rigidity, EI (column 4)."},
        RefusedCase{"ARowLongerThanTheTable",
                    [](ProjectDocument& d) {
                      // Five values against four columns; the count is checked before any value is
                      // read.
                      d.SetRows(d.Tables().WallStiffness(),
                                {{Typed("0"), Typed("60"), Typed("1"), Typed("5e9"), Typed("1")}});
                    },
                    "Wall Stiffness, row 1 has 5 values; the table has 4 columns."},
        RefusedCase{"NoValueInACell",
                    [](ProjectDocument& d) {
                      // All four columns are present, but the last cell is marked as having no
                      // value.
                      d.SetRows(d.Tables().WallStiffness(),
                                {{Typed("0"), Typed("60"), Typed("1"), NoValue()}});
                    },
                    "Wall Stiffness, row 1, Flexural Rigidity, EI: no value."},
        RefusedCase{"RowsForAValue",
                    [](ProjectDocument& d) {
                      // An empty table given where the column takes a single number; an empty row
                      // list is enough to be refused.
                      d.SetRows(d.Tables().WallStiffness(),
                                {{Typed("0"), Typed("60"), Typed("1"), TypedTable({})}});
                    },
                    "Wall Stiffness, row 1, Flexural Rigidity, EI: the cell takes one value, not "
                    "rows."},
        RefusedCase{"AValueForALayersParameters",
                    [](ProjectDocument& d) {
                      // The third value is plain text where the layer's parameter table is
                      // expected.
                      d.SetRows(d.Tables().SoilLayers(), {{Typed("4"), Typed("20"), Typed("1")}});
                    },
                    "Soil Layers, row 1, Soil Parameters: the cell holds a table of its own: give "
                    "its rows."},
        RefusedCase{"AParameterTheWindowRefuses",
                    [](ProjectDocument& d) {
                      // The nested parameter text is checked by the same evaluator as a typed
                      // cell. The message names the path down to the sub-table's column.
                      d.SetRows(d.Tables().SoilLayers(), SandLayer("20", "steep"));
                    },
                    "Soil Layers, row 1, Sand, row 1, Friction Angle: Entry could not be "
                    "evaluated:\ninvalid character(s) in expression"},
        RefusedCase{"MoreRowsThanTheTableTakes",
                    [](ProjectDocument& d) {
                      // Eleven copies of one sand row, one more than the table's limit of 10.
                      std::vector<TypedRow> rows(11, SandLayer("20", "30")[0]);
                      d.SetRows(d.Tables().SoilLayers(), rows);
                    },
                    "Soil Layers takes at most 10 rows."},
        RefusedCase{"SixStages", [](ProjectDocument& d) { d.SetStageCount(6); },
                    "Entry must be between 1 and 5."},
        RefusedCase{"StagesWithALongTermAnalysis", [](ProjectDocument& d) { d.SetStageCount(2); },
                    "A project with a long-term analysis has no stages. Switch the short-term "
                    "and long-term analyses off first.",
                    [](ProjectDocument& d) {
                      // Long-term analysis is set on through SetUpProject, so the refused stage
                      // change is the first history entry.
                      SetUpProject(d, [](TProgramData& p) { p.LongTermAnalysis = true; });
                    }},
        RefusedCase{"ALongTermAnalysisWithStages",
                    [](ProjectDocument& d) { d.SetOption("LongTermAnalysis", true); },
                    "A staged project has no long-term analysis. Set the number of stages to 1 "
                    "first.",
                    [](ProjectDocument& d) {
                      // Two stages are made through the document; the history is then cleared so
                      // the refused option is the only thing tested.
                      d.SetStageCount(2);
                      d.GetHistory().Clear();
                    }}),
    [](const auto& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------
// The field registry

TEST(ProjectFieldsTest, LimitsApplyToTheValueAsShown) {
  // Looks the field up by key in the registry; a null result fails the test at once.
  const ProjectField* free_height = FindField("FreeHeight");
  ASSERT_NE(free_height, nullptr);
  EXPECT_EQ(free_height->caption, "Free Height of Wall");
  EXPECT_EQ(free_height->units, "L2");
  // A thousand feet is twelve thousand inches as held in English; SI has
  // its own limit, 300 m, and the other units the wider of the two.
  EXPECT_NO_THROW(free_height->Check(12.0e3, 1));
  EXPECT_NO_THROW(free_height->Check(0, 1));
  EXPECT_THROW(free_height->Check(-1e-9, 1), FieldError);
  EXPECT_THROW(free_height->Check(12.0e3 + 1, 1), FieldError);
  // In unit system 2 the limit is the held value 300 itself, so 300.001 fails.
  EXPECT_NO_THROW(free_height->Check(300, 2));
  EXPECT_THROW(free_height->Check(300.001, 2), FieldError);
  // Unit system 3 takes 1000 as its limit and refuses anything above it.
  EXPECT_NO_THROW(free_height->Check(1000, 3));
  EXPECT_THROW(free_height->Check(1000.001, 3), FieldError);
  // Label adds the shown unit for the given unit system in brackets after the caption.
  EXPECT_EQ(free_height->Label(1), "Free Height of Wall (ft)");
  EXPECT_EQ(free_height->Label(2), "Free Height of Wall (m)");
  // A field with no unit gets its bare caption.
  EXPECT_EQ(FindField("ActivePressureFactor")->Label(1),
            "Modification Factor for Active Earth Pressure");
  // A surcharge is held in psi and shown in psf in English.
  EXPECT_DOUBLE_EQ(FindField("SurchargeAtTop")->ShownPerHeld(1), 144);
  EXPECT_DOUBLE_EQ(FindField("SurchargeAtTop")->ShownPerHeld(2), 1);
  // An unknown key gives nullptr and does not throw.
  EXPECT_EQ(FindField("Nothing"), nullptr);
  // Options are found by their member pointer into TProgramData.
  EXPECT_EQ(FindOption(&TProgramData::ApplyTiebacks)->key, "ApplyTiebacks");
  // A flag with no option entry gives nullptr.
  EXPECT_EQ(FindOption(&TProgramData::UserEarthPressure), nullptr);
  // FindField must return this very entry for each key. If a key were listed twice, the later
  // entry would find the earlier one and fail here.
  for (const ProjectField& f : ProjectFields()) EXPECT_EQ(FindField(f.key), &f);
}

// For each option tied to a table, the option is switched off with one row in the table. Writing
// must then empty that table, so the option test's dropped rows match what the writer leaves out.
TEST(ProjectFieldsTest, EveryOptionThatDropsATableNamesTheOneTheWriterEmpties) {
  const auto tables = ProjectTables::FromFile(kSourceDir / "core" / "tables" / "definitions" /
                                              "project_tables.ktd");
  TProgramData p(*tables);
  for (const ProjectOption& o : ProjectOptions()) {
    if (o.table == nullptr) continue;
    // `o.table` is a member-function pointer on ProjectTables and is called on the loaded tables
    // to reach the option's grid.
    TGridTable& t = ((*tables).*(o.table))();
    // Flags switched off in earlier rounds stay off. Each round checks only its own table.
    p.*(o.flag) = false;
    t.SetRowCount(1);
    // NormalizeForWrite is the step that empties tables whose option is off; the row count is read
    // right after it.
    NormalizeForWrite(p);
    EXPECT_EQ(t.RowCount(), 0) << o.key;
  }
}

TEST(ProjectTablesTest, ReadableNamesAreTheSameTables) {
  const auto t = ProjectTables::FromFile(kSourceDir / "core" / "tables" / "definitions" /
                                         "project_tables.ktd");
  // Each accessor must hand back the same object on each call, not a copy, since the document
  // compares table addresses.
  EXPECT_EQ(&t->Restraints(), &t->Restraints());
  EXPECT_EQ(&t->ConcentratedLoads(), &t->ConcentratedLoads());
  EXPECT_EQ(&t->Springs(), &t->Springs());
  EXPECT_EQ(&t->WallStiffness(), &t->WallStiffness());
  // The accessor's readable name differs from the stored name, which is kept as it stands.
  EXPECT_EQ(t->Restraints().Name(), "Soillayer");  // the stored name stays
}

// ---------------------------------------------------------------------------
// Observers and the history

class DocumentTest : public ::testing::Test, public DocumentFixture {};

// Two observers see the first two edits. The second is removed before the undo, so only the first
// hears it.
TEST_F(DocumentTest, EveryObserverIsToldWhatChangedByAnEditAndByItsUndo) {
  Recorder first, second;
  doc.AddObserver(&first);
  doc.AddObserver(&second);
  TGridTable& layers = tables().SoilLayers();
  // Through the document, so observers hear of it; writing the grid directly would tell no one.
  doc.SetCell(layers, kLayerDepthColumn, 0, "20");
  doc.SetField("PYWidth", 24);
  // Removing an observer must leave the first one registered and still notified.
  doc.RemoveObserver(&second);
  doc.Undo();

  // The three changes are the cell, the field, and the field again from the undo.
  ASSERT_EQ(first.changes.size(), 3u);
  EXPECT_EQ(first.changes[0].what, DocumentChange::What::kCells);
  EXPECT_EQ(first.changes[0].table, &layers);
  EXPECT_EQ(first.changes[0].column, kLayerDepthColumn);
  EXPECT_EQ(first.changes[0].first_row, 0);
  EXPECT_EQ(first.changes[1].what, DocumentChange::What::kField);
  EXPECT_EQ(first.changes[1].field, "PYWidth");
  EXPECT_EQ(first.changes[2].field, "PYWidth");
  // Undo restores PYWidth to the new document's value, which is 0.
  EXPECT_EQ(doc.Data().PYWidth, 0);
  // One history notification for each edit and one for the undo.
  EXPECT_EQ(first.history_changes, 3);
  EXPECT_EQ(second.changes.size(), 2u);
  // Both recorders are locals, while doc is a fixture member that outlives the test body. Removing
  // them keeps doc from holding their addresses afterwards.
  doc.RemoveObserver(&first);
}

TEST_F(DocumentTest, AnEditThatChangesNothingIsNoCommand) {
  // The value already held is written back.
  doc.SetField("FreeHeight", doc.Data().FreeHeight);
  // Writing the values a new document already holds: a depth of 0, p-y curves on and unit system
  // 1. None of these records a command.
  doc.SetCell(tables().SoilLayers(), kLayerDepthColumn, 0, "0");
  doc.SetOption("GeneratePYCurves", true);
  doc.SetUnitSystem(1);
  // Edits that leave the data as it was make no history entry.
  EXPECT_FALSE(doc.CanUndo());
}

TEST_F(DocumentTest, HistoryTextsNameTheCellByItsColumnAndLayer) {
  TGridTable& layers = tables().SoilLayers();
  // Inserting at row 1 makes the new row "layer 2" in history texts.
  doc.InsertRows(layers, 1, 1);
  doc.SetCell(layers, kLayerTypeColumn, 1, "4");  // sand
  // The sub-table is taken after the type is set, so it is the sand table.
  TGridTable& sand = *layers.Cell(kLayerParametersColumn, 1).GetSubTable();
  doc.SetCell(sand, 1, 0, "35");
  EXPECT_EQ(doc.UndoText(), "Friction Angle, layer 2");
  doc.Undo();
  EXPECT_EQ(doc.RedoText(), "Friction Angle, layer 2");
  // After one undo, the previous command, the type change, is next in line.
  EXPECT_EQ(doc.UndoText(), "Soil Type, layer 2");
  // The first undo reverts the type change and the second reverts the insert, leaving nothing to
  // undo.
  doc.Undo();
  doc.Undo();
  EXPECT_FALSE(doc.CanUndo());
  // With nothing to undo, UndoText is empty, not a placeholder.
  EXPECT_EQ(doc.UndoText(), "");
  // A new edit drops what was undone.
  doc.SetTitle("T");
  EXPECT_FALSE(doc.CanRedo());
}

// The clay parameter table is replaced when the type changes. Undo must bring back the old table
// with its values, not a fresh clay table.
TEST_F(DocumentTest, TheSubTableOfARowTurnsBackWithItsValuesAfterAnotherTypeIsUndone) {
  TGridTable& layers = tables().SoilLayers();
  // Column 1, row 1 of the first layer's clay table.
  doc.SetCell(*layers.Cell(kLayerParametersColumn, 0).GetSubTable(), 1, 1, "2500");
  // The value as it reads back after entry, taken before the type change.
  const long double cohesion =
      layers.Cell(kLayerParametersColumn, 0).GetSubTable()->Cell(1, 1).GetReal();
  doc.SetCell(layers, kLayerTypeColumn, 0, "4");
  // Type 4 gives the layer a table captioned "Sand".
  EXPECT_EQ(layers.Cell(kLayerParametersColumn, 0).GetSubTable()->Caption(), "Sand");
  doc.Undo();
  TGridTable& clay = *layers.Cell(kLayerParametersColumn, 0).GetSubTable();
  EXPECT_EQ(clay.Caption(), "Clay");
  // Exact equality: undo restores the stored number, not a value converted or parsed again.
  EXPECT_EQ(clay.Cell(1, 1).GetReal(), cohesion);
  // 2500 psf is kept as the file holds it: 17.361111 psi.
  EXPECT_NEAR(static_cast<double>(cohesion), 17.361111 * 144, 1e-9);
}

// SetOption false empties the tiebacks, and the same command carries the rows so undo can restore
// them.
TEST_F(DocumentTest, SwitchingAnOptionOffDropsItsRowsAndUndoGivesThemBack) {
  TwoTiebacks(doc);
  doc.SetOption("ApplyTiebacks", false);
  EXPECT_EQ(tables().Tiebacks().RowCount(), 0);
  doc.Undo();
  ASSERT_EQ(tables().Tiebacks().RowCount(), 2);
  // Row 1, column 3 was filled by TwoTiebacks with 1 + 1 + 3 = 5.
  EXPECT_EQ(tables().Tiebacks().Cell(3, 1).GetReal(), 5);
  EXPECT_TRUE(doc.Data().ApplyTiebacks);
}

// A unit switch converts stored values. Undo must restore the values from before the switch, not
// convert them back.
TEST_F(DocumentTest, UnitSwitchesUndoBitForBit) {
  doc.SetField("IncrementLength", 7.3);
  doc.SetCell(tables().SoilLayers(), kLayerDepthColumn, 0, "33.3");
  const long double depth = tables().SoilLayers().Cell(kLayerDepthColumn, 0).GetReal();
  // Added only around the switch, so only the switch's notices are counted.
  Recorder recorder;
  doc.AddObserver(&recorder);
  doc.SetUnitSystem(2);
  doc.RemoveObserver(&recorder);
  // The switch is reported as one kUnits change, not one change per converted value.
  ASSERT_EQ(recorder.changes.size(), 1u);
  EXPECT_EQ(recorder.changes[0].what, DocumentChange::What::kUnits);
  EXPECT_DOUBLE_EQ(doc.Data().IncrementLength, 7.3 * 0.0254);
  doc.Undo();
  // Exactly 7.3 after undo, although converting back could lose bits.
  EXPECT_EQ(doc.Data().IncrementLength, 7.3);
  EXPECT_EQ(tables().SoilLayers().Cell(kLayerDepthColumn, 0).GetReal(), depth);
  doc.Redo();
  // A new switch back to unit system 1 is its own command, and it too gives exactly 7.3.
  doc.SetUnitSystem(1);
  EXPECT_EQ(doc.Data().IncrementLength, 7.3);
}

// The clean state is the history position at the last save, not a flag cleared by undo.
TEST_F(DocumentTest, SavingMakesTheHistoryCleanAndUndoingPastItModified) {
  Recorder recorder;
  doc.AddObserver(&recorder);
  doc.SetField("FreeHeight", 120);
  EXPECT_TRUE(doc.IsModified());
  doc.SaveAs(Path("wall.kv5d"));
  EXPECT_FALSE(doc.IsModified());
  // SaveAs writes exactly the text DataText returns.
  EXPECT_EQ(ReadText(Path("wall.kv5d")), doc.DataText());
  doc.Undo();
  // Undoing past the save leaves the saved state, so the document counts as modified again.
  EXPECT_TRUE(doc.IsModified());
  doc.Redo();
  EXPECT_FALSE(doc.IsModified());
  // The saved state cannot be reached again once an undone edit is dropped.
  doc.Undo();
  doc.SetField("FreeHeight", 60);
  doc.Undo();
  // With the saved state dropped from the history, no undo or redo can make the document clean
  // again.
  EXPECT_TRUE(doc.IsModified());
  // Six history steps come after the observer was added: two edits, three undos and one redo. GE
  // leaves room for other notices.
  EXPECT_GE(recorder.history_changes, 6);
  doc.RemoveObserver(&recorder);
}

// Undo reverts the data, but the file name and save target stay where the last SaveAs put them.
TEST_F(DocumentTest, UndoKeepsWhereTheProjectIsSaved) {
  doc.SaveAs(Path("first.kv5d"));
  doc.SetOption("GeneratePYCurves", false);
  doc.SaveAs(Path("second.kv5d"));
  doc.Undo();
  // The name stays at second.kv5d after the undo.
  EXPECT_EQ(doc.Data().DataFileName, Path("second.kv5d"));
  EXPECT_TRUE(doc.Data().GeneratePYCurves);
  doc.Save();
  // The option undo restored first's content, and Save wrote it to the second name, so both files
  // match.
  EXPECT_EQ(ReadText(Path("second.kv5d")), ReadText(Path("first.kv5d")));
}

// The title limit counts characters, not bytes: 79 plus one character of two bytes is 81 bytes and
// is accepted.
TEST_F(DocumentTest, ATitleOfEightyCharactersIsTaken) {
  // 80 characters, one of them written in two bytes.
  const std::string title = std::string(79, 'x') + "\xC3\xA9";
  doc.SetTitle(title);
  // The title is the file's first line, ended by a newline.
  EXPECT_EQ(doc.DataText().substr(0, title.size() + 1), title + "\n");
}

// Both New and Open reset the history and the clean state, dropping unsaved edits without undo.
TEST_F(DocumentTest, NewAndOpenClearTheHistory) {
  doc.SetField("FreeHeight", 120);
  doc.New();
  EXPECT_FALSE(doc.CanUndo());
  EXPECT_FALSE(doc.IsModified());
  // A new document holds FreeHeight 0.
  EXPECT_EQ(doc.Data().FreeHeight, 0);

  doc.SetTitle("Changed");
  // The title edit before the open is dropped along with the history.
  OpenExample("cantilever-sheet-pile/cantilever.kv5d");
  EXPECT_FALSE(doc.CanUndo());
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.Data().Title, "Cantilever sheet-pile wall, 12 ft of dry sand retained, PZ 27");
}

// The open throws before replacing anything, so the earlier edit and its history survive.
TEST_F(DocumentTest, AFileThatCannotBeReadChangesNothing) {
  doc.SetField("FreeHeight", 120);
  // A title line followed by a line the reader rejects.
  WriteText(Path("bad.kv5d"), "Title\n1 0 1 x\n");
  EXPECT_THROW(doc.Open(Path("bad.kv5d"), FileVersion::k2015, dialogs), DataFileError);
  EXPECT_EQ(doc.Data().FreeHeight, 120);
  EXPECT_TRUE(doc.CanUndo());
}

// Random edits, stage switches among them, then every edit undone and redone
// again: each step gives back the file it had (a fixed seed: the same steps
// every run).
TEST_F(DocumentTest, AnyRunOfEditsUndoesAndRedoesStepByStep) {
  OpenExample("three-stage-excavation/excavation.kv5d");
  // The fixed seed replays the same steps in each run, so a failure can be reproduced.
  std::mt19937 random(23);
  // Gives a number from 0 to n - 1; n must be above 0 or the modulo divides by zero.
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  // The text after opening, plus each distinct text an edit produces after it.
  std::vector<std::string> files = {doc.DataText()};
  const char* const options[] = {"ApplyTiebacks", "ApplyConcentratedLoads", "GeneratePYCurves",
                                 "ApplyPYModification", "ApplyRestraints"};
  for (int step = 0; step < 120; ++step) {
    SCOPED_TRACE(step);
    // A reference into the document's data, read by several cases for current values.
    const TProgramData& p = doc.Data();
    const std::string before = doc.DataText();
    TGridTable& layers = tables().SoilLayers();
    TGridTable& stiffness = tables().WallStiffness();
    switch (pick(11)) {
      case 0:
        // max(1, …) keeps pick away from 0 even if StageCount were 0. A stage switch is no edit
        // and adds nothing to `files`.
        doc.ShowStage(1 + pick(std::max(1, p.StageCount)));
        EXPECT_EQ(doc.DataText(), before) << "showing a stage is no edit";
        continue;
      case 1:
        doc.SetField("FreeHeight", 12.0 * (1 + pick(20)));
        break;
      case 2:
        // Row and type are both random: rows within the table and types 1 to 7.
        doc.SetCell(layers, kLayerTypeColumn, pick(layers.RowCount()), std::to_string(1 + pick(7)));
        break;
      case 3:
        doc.SetCell(*layers.Cell(kLayerParametersColumn, 0).GetSubTable(), 0, pick(2),
                    std::to_string(10 + pick(40)));
        break;
      case 4:
        // The guards keep the random run within the table's row limits, so it does not throw.
        if (layers.CanAddRows()) doc.InsertRows(layers, pick(layers.RowCount() + 1), 1);
        break;
      case 5:
        if (layers.CanDeleteRows()) doc.DeleteRows(layers, pick(layers.RowCount()), 1);
        break;
      case 6:
        // A single value from 1e9 to 1e9 + 999, written as a one-cell paste.
        doc.SetCells(stiffness, 0, 3, {{std::to_string(1e9 + pick(1000))}});
        break;
      case 7: {
        const char* key = options[pick(5)];
        // The option's current flag is read through its member pointer, and the opposite is set.
        doc.SetOption(key, !(p.*(FindOption(key)->flag)));
        break;
      }
      case 8:
        doc.SetUnitSystem(p.UnitSystem() == 1 ? 2 : 1);
        break;
      case 9:
        // Any count from 1 to kMaxStages, including the current one, which is no command.
        doc.SetStageCount(1 + pick(kMaxStages));
        break;
      case 10:
        doc.CopyPreviousStage();
        break;
    }
    const std::string after = doc.DataText();
    // Only a text unlike the last one is kept, so edits that leave the file as it was add no
    // entry.
    if (after != files.back()) files.push_back(after);
  }
  // The 120 steps must make enough distinct files to make the check meaningful.
  ASSERT_GT(files.size(), 40u);
  // An edit that changed nothing in the file (a value written only in a
  // table that is not saved) still undoes: compare at every distinct file.
  std::vector<std::string> seen = {doc.DataText()};
  while (doc.CanUndo()) {
    doc.Undo();
    if (doc.DataText() != seen.back()) seen.push_back(doc.DataText());
  }
  // Undoing walks the distinct texts backwards and ends on the text the example opened with.
  std::vector<std::string> reversed(files.rbegin(), files.rend());
  EXPECT_EQ(seen, reversed);
  seen = {doc.DataText()};
  // Redo then walks them forwards again to the last edit.
  while (doc.CanRedo()) {
    doc.Redo();
    if (doc.DataText() != seen.back()) seen.push_back(doc.DataText());
  }
  EXPECT_EQ(seen, files);
}

// ---------------------------------------------------------------------------
// Stages in memory

TEST_F(DocumentTest, UndoingAnEditOfAnotherStageShowsThatStage) {
  // An undo of an edit made in another stage first shows that stage, then reverts the edit there.
  OpenExample("three-stage-excavation/excavation.kv5d");
  const std::string opened = doc.DataText();
  doc.ShowStage(2);
  const double height = doc.Data().FreeHeight;
  doc.SetField("FreeHeight", height + 24);
  doc.ShowStage(3);
  Recorder recorder;
  doc.AddObserver(&recorder);
  // Stage 3 is shown at this moment, while the edit being undone was made in stage 2.
  doc.Undo();
  EXPECT_EQ(doc.Data().CurrentStage, 2);
  EXPECT_EQ(doc.Data().FreeHeight, height);
  ASSERT_EQ(recorder.changes.size(), 2u);
  // The stage switch is reported before the field change it enables.
  EXPECT_EQ(recorder.changes[0].what, DocumentChange::What::kStage);
  EXPECT_EQ(recorder.changes[1].field, "FreeHeight");
  // The text after the undo equals the opened file.
  EXPECT_EQ(doc.DataText(), opened);
  doc.Redo();
  doc.ShowStage(1);
  // After the redo, the stage 2 edit is held in memory even while stage 1 is shown.
  EXPECT_NE(doc.DataText(), opened);
  doc.RemoveObserver(&recorder);
}

// Every stage of a staged project switches units and back bit for bit,
// shown or not, however often: the file after the switches is the file
// before them. A stage edited in between starts a new way.
TEST_F(DocumentTest, StagedUnitSwitchesComeBackBitForBit) {
  OpenExample("three-stage-excavation/excavation.kv5d");
  const std::string opened = doc.DataText();
  for (int round = 0; round < 3; ++round) {
    doc.SetUnitSystem(2);
    // The shown stage runs 1, 2, 3 before the switch back and 3, 2, 1 after it, so each stage is
    // both shown and hidden during switches.
    doc.ShowStage(1 + round % 3);  // the stage shown changes in between
    doc.SetUnitSystem(1);
    doc.ShowStage(3 - round % 3);
  }
  // After three rounds the file text equals the one opened.
  EXPECT_EQ(doc.DataText(), opened);
  doc.SetUnitSystem(2);
  doc.ShowStage(2);
  const double height = doc.Data().FreeHeight;
  // Stage 2 is edited while in unit system 2, so its values no longer round-trip to the opened
  // bits.
  doc.SetField("FreeHeight", height + 1);
  doc.SetUnitSystem(1);
  doc.ShowStage(2);
  // The stage edited is converted (its value in feet from metres); the
  // others are as they were.
  EXPECT_NEAR(doc.Data().FreeHeight, (height + 1) / 0.0254, 1e-4);
  // Blank tables for a second document, so it edits grids of its own and not the fixture's.
  const auto blank = tables().Blank();
  ProjectDocument before(*blank);
  // No save has happened, so the file on disk is still the opened copy and serves as reference.
  before.Open(doc.Data().DataFileName, FileVersion::k2015, dialogs);
  // Stages 1 and 3 must match the opened file exactly; stage 2 must differ.
  for (int k : {1, 3}) EXPECT_EQ(doc.StageText(k), before.StageText(k)) << k;
  EXPECT_NE(doc.StageText(2), before.StageText(2));
}

// Stage changes stay in memory until Save, which writes one stage file per stage and removes them
// when a single stage remains.
TEST_F(DocumentTest, StageFilesAreWrittenOnlyBySave) {
  OpenExample("three-stage-excavation/excavation.kv5d");
  const std::string data_file = doc.Data().DataFileName;
  auto stage_files = [&] {
    int n = 0;
    // Counts existing stage files over all possible stage numbers, not just the current count.
    for (int k = 1; k <= kMaxStages; ++k) n += fs::exists(StageFilePath(data_file, k));
    return n;
  };
  // Opening the example creates no stage files.
  EXPECT_EQ(stage_files(), 0);
  doc.ShowStage(3);
  doc.SetStageCount(4);
  doc.ShowStage(4);
  // Copy, stage count change and unit switch all stay in memory.
  doc.CopyPreviousStage();
  doc.SetUnitSystem(2);
  EXPECT_EQ(stage_files(), 0);
  doc.Save();
  // Four stages give four files after the save.
  EXPECT_EQ(stage_files(), 4);
  EXPECT_EQ(ReadText(data_file), doc.DataText());
  for (int k = 1; k <= 4; ++k)
    EXPECT_EQ(ReadText(StageFilePath(data_file, k)), doc.StageText(k)) << k;
  // Back to one stage: the stage files go with the next save.
  doc.SetStageCount(1);
  // The files stay on disk until the next save.
  EXPECT_EQ(stage_files(), 4);
  doc.Save();
  // The save of a one-stage project removes the stage files.
  EXPECT_EQ(stage_files(), 0);
}

// Staged files of the older layouts are converted in memory as they were
// through their stage files.
TEST_F(DocumentTest, OpensStagedFilesOfOlderLayouts) {
  // Older staged layouts are read into memory without writing stage files. Their text must match
  // the expected k5 file.
  for (const char* name : {"staged-2013.kv4d", "staged-30.kvd"}) {
    SCOPED_TRACE(name);
    const fs::path copy = dir / name;
    fs::copy_file(kDataDir / name, copy, fs::copy_options::overwrite_existing);
    // The layout is taken from the file's extension.
    doc.Open(copy.string(), FileVersionForPath(copy.string()), dialogs);
    EXPECT_GT(doc.Data().StageCount, 1);
    // No stage file is created beside the copy while converting.
    EXPECT_FALSE(fs::exists(StageFilePath(copy.string(), 1)));
    const fs::path expected = kDataDir / fs::path(name).replace_extension(".expected.kv5d");
    EXPECT_EQ(doc.DataText(), ReadText(expected));
  }
  // Converting asks the user nothing.
  EXPECT_TRUE(dialogs.shown.empty());
}

// Save first writes stage files under the old name; SaveAs must move them, not copy them.
TEST_F(DocumentTest, SaveAsTakesTheStageFilesToTheNewName) {
  OpenExample("three-stage-excavation/excavation.kv5d");
  const std::string old_name = doc.Data().DataFileName;
  doc.Save();
  doc.SaveAs(Path("renamed.kv5d"));
  for (int k = 1; k <= 3; ++k) {
    // The old stage files are gone after the SaveAs.
    EXPECT_FALSE(fs::exists(StageFilePath(old_name, k))) << k;
    EXPECT_TRUE(fs::exists(StageFilePath(Path("renamed.kv5d"), k))) << k;
  }
  // The main file is written with the same text under the new name.
  EXPECT_EQ(ReadText(Path("renamed.kv5d")), ReadText(old_name));
}

// A Save As that cannot write leaves the project where it was saved: the
// old name, its save target and its stage files, and Save writes there.
TEST_F(DocumentTest, ASaveAsThatFailsKeepsTheOldName) {
  OpenExample("three-stage-excavation/excavation.kv5d");
  const std::string old_name = doc.Data().DataFileName;
  doc.Save();
  const std::string target = doc.Data().SaveTargetName;
  const std::string source = doc.Data().StageSourceName;
  doc.SetTitle("Edited");
  const std::string nowhere = Path("no-such-folder/other.kv5d");
  // The folder does not exist, so the write fails and throws ProjectFileError.
  EXPECT_THROW(doc.SaveAs(nowhere), ProjectFileError);
  EXPECT_EQ(doc.Data().DataFileName, old_name);
  EXPECT_EQ(doc.Data().SaveTargetName, target);
  EXPECT_EQ(doc.Data().StageSourceName, source);
  // The edit is still unsaved after the failed SaveAs.
  EXPECT_TRUE(doc.IsModified());
  EXPECT_FALSE(fs::exists(nowhere));
  for (int k = 1; k <= 3; ++k) EXPECT_TRUE(fs::exists(StageFilePath(old_name, k))) << k;
  doc.Save();
  // rfind with position 0 matches only at the start, so this checks that the saved file begins
  // with the edited title line.
  EXPECT_EQ(ReadText(old_name).rfind("Edited\n", 0), 0u);
  EXPECT_FALSE(doc.IsModified());
}

// A text that is no file opens under the default name; the messages name
// the text as given.
TEST_F(DocumentTest, ATextOpenedUnnamedKeepsTheDefaultName) {
  const std::string text =
      ReadText(kSourceDir / "examples" / "cantilever-sheet-pile" / "cantilever.kv5d");
  doc.SetTitle("Changed");
  // The brace list gives, in order, a label, the layout and the text itself.
  doc.OpenUnnamed({"the text given", FileVersion::k2015, text}, dialogs);
  EXPECT_EQ(doc.Data().DataFileName, kDefaultDataFileName);
  EXPECT_EQ(doc.DataText(), text);
  // Opening a text resets the history just as Open does.
  EXPECT_FALSE(doc.CanUndo());
  try {
    // The same failing text as in the file test; its error must carry the label.
    doc.OpenUnnamed({"the text given", FileVersion::k2015, "Title\n1 0 1 x\n"}, dialogs);
    ADD_FAILURE() << "a text that cannot be read was opened";
  } catch (const DataFileError& e) {
    EXPECT_NE(std::string(e.what()).find("the text given"), std::string::npos) << e.what();
  }
  // The failed open leaves the text opened before it.
  EXPECT_EQ(doc.DataText(), text);
}

// A copy holds every stage as the source does, under its name, with a
// history of its own; editing one leaves the other as it was.
TEST_F(DocumentTest, ACopyHoldsEveryStageUnderTheSameName) {
  OpenExample("three-stage-excavation/excavation.kv5d");
  doc.ShowStage(2);
  doc.SetField("FreeHeight", 150);
  // The copy gets tables of its own, so its grids are not the ones doc edits.
  const auto tables = ProjectTables::FromFile(kSourceDir / "core" / "tables" / "definitions" /
                                              "project_tables.ktd");
  ProjectDocument copy(*tables);
  copy.CopyFrom(doc);
  EXPECT_EQ(copy.DataText(), doc.DataText());
  EXPECT_EQ(copy.Data().DataFileName, doc.Data().DataFileName);
  EXPECT_EQ(copy.Data().CurrentStage, 2);
  // The copy starts with nothing to undo.
  EXPECT_FALSE(copy.CanUndo());
  const std::string before = doc.DataText();
  copy.SetField("FreeHeight", 180);
  copy.ShowStage(3);
  // Edits and stage switches in the copy leave doc's text unchanged.
  EXPECT_EQ(doc.DataText(), before);
  EXPECT_NE(copy.DataText(), before);
}

// The document in memory saves what the project saved through its stage
// files: every bundled example, opened, edited in stage 2 and saved.
TEST_F(DocumentTest, SavesStagedProjectsAsTheStageFilesDid) {
  for (const std::string& example : Examples()) {
    SCOPED_TRACE(example);
    OpenExample(example);
    // Only a staged example needs SwitchStage on the old path; the document's ShowStage(2) must
    // also work on an example with a single stage.
    const bool staged = doc.Data().StageCount > 1;
    doc.ShowStage(2);
    doc.SetField("FreeHeight", 150);
    doc.SaveAs(Path("document.kv5d"));

    // Fresh blank tables for the old path, so it shares no grids with the document.
    const auto old_tables = tables().Blank();
    TProgramData old(*old_tables);
    // Opens the scratch copy of the example; doc saved to document.kv5d, so that copy is still as
    // opened.
    OpenProject(old, (dir / fs::path(example).filename()).string(), FileVersion::k2015, dialogs);
    if (staged) SwitchStage(old, 2, dialogs);
    // The height is set directly, with no command and no check, as the stage-file path does.
    old.FreeHeight = 150;
    SaveProjectAs(old, Path("stage-files.kv5d"));
    EXPECT_EQ(ReadText(Path("document.kv5d")), ReadText(Path("stage-files.kv5d")));
  }
  // Neither path may ask the user a question for any example.
  EXPECT_TRUE(dialogs.shown.empty());
}

// The stage commands in memory against the same steps through the stage
// files: the saved files are the same.
struct StageSteps {
  const char* name;
  std::function<void(ProjectDocument&)> in_memory;
  // Gets the scripted dialogs, since stage functions may ask questions.
  std::function<void(TProgramData&, UserDialogs&)> through_files;
};

void PrintTo(const StageSteps& s, std::ostream* out) {
  *out << s.name;
}

class StageStepsTest : public ::testing::TestWithParam<StageSteps>, public DocumentFixture {};

// Both sides start from the scratch copy of the example; only the main files and the presence of
// stage files are compared.
TEST_P(StageStepsTest, SaveTheFilesTheStageFilesGave) {
  const StageSteps& steps = GetParam();
  OpenExample("three-stage-excavation/excavation.kv5d");
  steps.in_memory(doc);
  doc.SaveAs(Path("document.kv5d"));

  const auto old_tables = tables().Blank();
  TProgramData old(*old_tables);
  // The same scratch copy the document opened, read again into separate tables.
  OpenProject(old, Path("excavation.kv5d"), FileVersion::k2015, dialogs);
  // One scripted yes for any question the stage-file functions ask.
  dialogs.answers = {Answer::kYes};
  steps.through_files(old, dialogs);
  SaveProjectAs(old, Path("stage-files.kv5d"));
  EXPECT_EQ(ReadText(Path("document.kv5d")), ReadText(Path("stage-files.kv5d")));
  // The same stage numbers must have files for both saves, however many stages remain.
  for (int k = 1; k <= kMaxStages; ++k)
    EXPECT_EQ(fs::exists(StageFilePath(Path("document.kv5d"), k)),
              fs::exists(StageFilePath(Path("stage-files.kv5d"), k)))
        << k;
}

// Five cases: more and fewer stages, one stage, a copied previous stage, and a unit switch in a
// stage.
INSTANTIATE_TEST_SUITE_P(
    Stages, StageStepsTest,
    ::testing::Values(StageSteps{"MoreStages",
                                 [](ProjectDocument& d) {
                                   d.ShowStage(3);
                                   d.SetField("FreeHeight", 200);
                                   // Five stages after editing stage 3; the stage-file side does
                                   // the same in the same order.
                                   d.SetStageCount(5);
                                 },
                                 [](TProgramData& p, UserDialogs& u) {
                                   SwitchStage(p, 3, u);
                                   p.FreeHeight = 200;
                                   ChangeStageCount(p, 5, u);
                                 }},
                      StageSteps{"FewerStages",
                                 [](ProjectDocument& d) {
                                   d.ShowStage(2);
                                   d.SetStageCount(2);
                                 },
                                 [](TProgramData& p, UserDialogs& u) {
                                   SwitchStage(p, 2, u);
                                   ChangeStageCount(p, 2, u);
                                 }},
                      StageSteps{
                          "OneStage", [](ProjectDocument& d) { d.SetStageCount(1); },
                          [](TProgramData& p, UserDialogs& u) { ChangeStageCount(p, 1, u); }},
                      StageSteps{"CopyPrevious",
                                 [](ProjectDocument& d) {
                                   d.ShowStage(3);
                                   d.CopyPreviousStage();
                                 },
                                 [](TProgramData& p, UserDialogs& u) {
                                   SwitchStage(p, 3, u);
                                   CopyStageFromPrevious(p, u);
                                 }},
                      StageSteps{"SI",
                                 [](ProjectDocument& d) {
                                   d.ShowStage(2);
                                   d.SetUnitSystem(2);
                                 },
                                 [](TProgramData& p, UserDialogs& u) {
                                   SwitchStage(p, 2, u);
                                   SwitchUnitSystem(p, 2, u);
                                 }}),
    [](const auto& p) { return std::string(p.param.name); });

// Numbers are written with a point under a locale that uses a decimal comma.
TEST_F(DocumentTest, NumbersInTheFileKeepTheirPointUnderADecimalCommaLocale) {
  doc.SetField("IncrementLength", 2.5);
  const std::string point = doc.DataText();
  std::string text;
  // The helper runs the lambda under the comma locale. It returns false when that locale is
  // missing, and the test is then skipped.
  if (!test::in_decimal_comma_locale([&] { text = doc.DataText(); }))
    GTEST_SKIP() << "no de_DE.UTF-8 locale";
  // Same text as under the default locale, with 2.5 still written with a point.
  EXPECT_EQ(text, point);
  EXPECT_NE(text.find("2.5"), std::string::npos);
}

}  // namespace
}  // namespace korvex::project::testing
