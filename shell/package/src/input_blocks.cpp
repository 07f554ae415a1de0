/*
 * Turns the data of one stage into package blocks: three fact tables (wall; water, backfill and
 * surcharge; options), then each project table that the data's switches put in use. AddStageInput
 * reads fields of TProgramData, rescales some held values for display, and calls AddProjectTable
 * for each selected grid table. AddProjectTable copies the visible columns into a TextTable and
 * then recurses into the rows' sub-tables, so each one follows its parent with a caption of its
 * own. Choice cells show their item's text; other cells show trimmed text.
 */
#include <string_view>

#include "blocks.h"
#include "korvex/project/program_data.h"
#include "korvex/project/project_tables.h"
#include "korvex/tables/column.h"
#include "korvex/tables/enum_column.h"
#include "korvex/tables/table_column.h"
#include "korvex/tables/units_code.h"

namespace korvex::package::blocks {
namespace {

using project::TProgramData;
using tables::TGridTable;

std::string Label(std::string_view code, int system) {
  return tables::UnitsLabel(code, system);
}

// Only spaces and tabs are stripped; an empty or all-blank string gives an empty string, e.g. "
// ab\t" gives b=2, e=3 and "ab".
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// A column's header: its caption lines with the unit label, joined.
std::string ColumnHeader(const tables::TColumn& c) {
  std::string out;
  for (int i = 0; i < c.CaptionLineCount(); ++i) {
    const std::string line = Trim(c.GetCaptionLine(i));
    // Blank caption lines are skipped and the rest are joined by one space, e.g. "Depth", "" and
    // "(ft)" give "Depth (ft)".
    if (line.empty()) continue;
    if (!out.empty()) out += ' ';
    out += line;
  }
  return out;
}

// A column of this type holds a sub-table per row rather than a cell value.
bool IsSubTableColumn(const tables::TColumn& c) {
  return c.TypeCode() == tables::TTableColumn::kTypeCode;
}

// A cell as the table window shows it: a choice by its item's text.
std::string CellText(const tables::TColumn& c, int row) {
  if (const auto* choice = dynamic_cast<const tables::TEnumColumn*>(&c)) {
    // The stored integer is a 1-based item number: 2 with items {a, b, c} gives "b"; 0 or a number
    // past the list falls through to the column's own text.
    const int n = choice->GetInteger(row);
    if (n >= 1 && n <= static_cast<int>(choice->Items().size()))
      return choice->Items()[static_cast<std::size_t>(n - 1)];
  }
  return Trim(c.GetText(row));
}

// A table of the project as the table window shows it (display units); the
// rows' sub-tables (soil parameters, curve points) follow it, each as a
// table of its own.
void AddProjectTable(std::vector<Block>& out, const TGridTable& t, const std::string& caption) {
  TextTable table;
  table.caption = caption;
  // Indices of the shown columns are kept so that every row reads the same columns, in the same
  // order, as the header.
  std::vector<int> columns;
  for (int c = 0; c < t.ColumnCount(); ++c) {
    const tables::TColumn& column = t.Column(c);
    if (!column.Visible() || IsSubTableColumn(column)) continue;
    columns.push_back(c);
    table.header.push_back(ColumnHeader(column));
  }
  std::vector<const TGridTable*> subtables;
  for (int r = 0; r < t.RowCount(); ++r) {
    std::vector<std::string> row;
    for (const int c : columns) row.push_back(CellText(t.Column(c), r));
    table.rows.push_back(std::move(row));
    // Sub-tables are gathered in row order and then column order; rows with a null sub-table add
    // nothing.
    for (int c = 0; c < t.ColumnCount(); ++c)
      if (IsSubTableColumn(t.Column(c)))
        if (const TGridTable* sub = t.Column(c).GetSubTable(r)) subtables.push_back(sub);
  }
  // With no rows, a one-line note such as "Tiebacks: none." replaces the table.
  if (table.rows.empty()) {
    out.push_back(Text(caption + ": none."));
    return;
  }
  // When rows exist but every column is hidden or a sub-table column, no table block is added, yet
  // the sub-tables below still are.
  if (!columns.empty()) out.push_back(TableBlock(std::move(table)));
  for (const TGridTable* sub : subtables) {
    // With caption "Soil layers" and Number() 2, this gives "Soil layers, row 2: " plus the
    // sub-table's caption; deeper sub-tables extend it again.
    const std::string sub_caption =
        caption + ", row " + std::to_string(sub->Number()) + ": " + sub->Caption();
    AddProjectTable(out, *sub, sub_caption);
  }
}

// A three-cell row of quantity, value and unit; the unit cell stays empty for unitless values.
std::vector<std::string> Fact(std::string what, std::string value, std::string unit = {}) {
  return {std::move(what), std::move(value), std::move(unit)};
}

std::string YesNo(bool on) {
  return on ? "yes" : "no";
}

std::string EarthPressureText(const TProgramData& p) {
  // The user-specified flag wins over every other setting; without it, neither generated p-y
  // curves nor pressure from a file gives "none".
  if (p.UserEarthPressure) return "user-specified distributed loads";
  if (!p.GeneratePYCurves && !p.EarthPressureFromFile) return "none";
  switch (p.EarthPressureOption) {
    case 2:
      return "generated, triangular distribution";
    case 3:
      return "generated, trapezoidal distribution";
    case 0:
      return "none";
    // Any option value other than 0, 2 or 3 reads as user-specified loads.
    default:
      return "user-specified distributed loads";
  }
}

}  // namespace

void AddStageInput(std::vector<Block>& out, const TProgramData& p) {
  const int u = p.UnitSystem();
  // In unit system 1, held values shown with an L2 label are divided by 12 and held pressures are
  // multiplied by 144; other systems show held values unchanged.
  const double held_per_shown_length = u == 1 ? 12.0 : 1.0;
  const double shown_per_held_pressure = u == 1 ? 144.0 : 1.0;
  // With 40 increments of 6, the wall length is 240, shown as 20 in unit system 1.
  const double wall_length = p.NodeCount * p.IncrementLength;

  TextTable wall;
  wall.caption = "Wall";
  wall.header = {"Quantity", "Value", "Unit"};
  // Increment length, widths, deflection and tolerance are shown as held with an L label; only the
  // values labelled L2 are divided.
  wall.rows = {
      Fact("Number of increments", std::to_string(p.NodeCount)),
      Fact("Increment length", FormatValue(p.IncrementLength), Label("L", u)),
      Fact("Wall length", FormatValue(wall_length / held_per_shown_length), Label("L2", u)),
      Fact("Free height of wall", FormatValue(p.FreeHeight / held_per_shown_length),
           Label("L2", u)),
      Fact("Width for active earth pressure, Wa", FormatValue(p.ActiveWidth), Label("L", u)),
      Fact("Width for p-y soil resistance, Wp", FormatValue(p.PYWidth), Label("L", u)),
      Fact("Maximum allowable deflection", FormatValue(p.MaxDeflection), Label("L", u)),
      Fact("Deflection closure tolerance", FormatValue(p.ClosureTolerance), Label("L", u)),
  };
  out.push_back(TableBlock(std::move(wall)));

  TextTable ground;
  ground.caption = "Water, backfill and surcharge";
  ground.header = {"Quantity", "Value", "Unit"};
  ground.rows = {
      Fact("Depth to the water table, backfill side",
           FormatValue(p.WaterDepthBackfill / held_per_shown_length), Label("L2", u)),
      Fact("Depth to the water table, excavation side",
           FormatValue(p.WaterDepthExcavation / held_per_shown_length), Label("L2", u)),
      Fact("Modification factor for active earth pressure", FormatValue(p.ActivePressureFactor)),
      Fact("Slope of the backfill", FormatValue(p.BackfillSlope), "deg."),
      Fact("Uniform load at the top of the backfill",
           FormatValue(p.SurchargeAtTop * shown_per_held_pressure), Label("F/L2^2", u)),
  };
  out.push_back(TableBlock(std::move(ground)));

  TextTable options;
  options.caption = "Curve and pressure options";
  options.header = {"Option", "Setting"};
  // These rows have two cells, matching the two-column header.
  options.rows = {
      {"Earth pressure", EarthPressureText(p)},
      {"Generate p-y curves from the soil layers", YesNo(p.GeneratePYCurves)},
      {"External p-y curves", YesNo(p.ApplyExternalPYCurves)},
      {"p-y modification factors", YesNo(p.ApplyPYModification)},
      {"Nonlinear moment-EI curves", YesNo(p.ApplyMEICurves)},
      {"Concentrated loads", YesNo(p.ApplyConcentratedLoads)},
      {"Lateral and rotational springs", YesNo(p.ApplyLateralSprings)},
      {"Tiebacks", YesNo(p.ApplyTiebacks)},
      {"Additional surcharge loads", YesNo(p.ApplyAdditionalSurcharge)},
      {"Specified deflections and slopes", YesNo(p.ApplyRestraints)},
      {"Long-term analysis", YesNo(p.LongTermAnalysis)},
  };
  out.push_back(TableBlock(std::move(options)));

  const project::ProjectTables& t = p.Tables();
  // The wall stiffness table is always added; only its caption changes with the moment-EI switch.
  AddProjectTable(out, t.PileSect(),
                  p.ApplyMEICurves ? "Wall stiffness (moment-EI curves apply)" : "Wall stiffness");
  if (p.ApplyMEICurves) AddProjectTable(out, t.MEICurves2(), "Moment-EI curves");
  // The soil layers are needed when p-y curves are generated, or when earth pressure comes from a
  // file and no user loads are set.
  const bool layers = p.GeneratePYCurves || (!p.UserEarthPressure && p.EarthPressureFromFile);
  if (layers) AddProjectTable(out, t.NewSoil(), "Soil layers");
  if (p.UserEarthPressure) AddProjectTable(out, t.DistLoad(), "Distributed loads");
  // Long-term tables are added only beside their short-term tables, under the same conditions.
  if (p.LongTermAnalysis) {
    if (layers) AddProjectTable(out, t.LongSoil(), "Soil layers (long-term)");
    if (p.UserEarthPressure) AddProjectTable(out, t.LongDist(), "Distributed loads (long-term)");
  }
  // Each remaining table depends on its own switch, and the order of these calls is the order of
  // the tables in the package.
  if (p.ApplyAdditionalSurcharge) AddProjectTable(out, t.SurchargeTable(), "Surcharge loads");
  if (p.ApplyConcentratedLoads) AddProjectTable(out, t.BoundCond(), "Concentrated loads");
  if (p.ApplyLateralSprings)
    AddProjectTable(out, t.SoilStrength(), "Lateral and rotational springs");
  if (p.ApplyTiebacks) AddProjectTable(out, t.TiebackTable1(), "Tiebacks");
  if (p.ApplyRestraints) AddProjectTable(out, t.Soillayer(), "Specified deflections and slopes");
  if (p.ApplyPYModification) AddProjectTable(out, t.PYMod(), "p-y modification factors");
  if (p.ApplyExternalPYCurves) AddProjectTable(out, t.PYCurves2(), "External p-y curves");
}

}  // namespace korvex::package::blocks
