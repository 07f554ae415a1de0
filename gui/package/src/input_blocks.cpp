#include <algorithm>
#include <string_view>

#include "blocks.h"
#include "korvex/numeric/number_text.h"
#include "korvex/project/program_data.h"
#include "korvex/project/project_tables.h"
#include "korvex/tables/column.h"
#include "korvex/tables/enum_column.h"
#include "korvex/tables/float_column.h"
#include "korvex/tables/table_column.h"
#include "korvex/tables/units_code.h"

namespace korvex::package::blocks {
namespace {

using project::TProgramData;
using tables::TGridTable;

std::string Label(std::string_view code, int system) {
  return tables::UnitsLabel(code, system);
}

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// An input number as it was typed: seven significant digits, enough for
// any typed value and few enough to drop the noise of a unit conversion
// (999.99999 lbs/ft^2 held for 1000).
std::string InputNumber(double value) {
  return numeric::FormatGeneral(value, 7);
}

// A column's header: its caption lines with the unit label, joined. The
// table window's "(*)" mark is no unit and is left out.
std::string ColumnHeader(const tables::TColumn& c) {
  std::string out;
  for (int i = 0; i < c.CaptionLineCount(); ++i) {
    std::string line = Trim(c.GetCaptionLine(i));
    for (std::size_t at; (at = line.find(" (*)")) != std::string::npos;) line.erase(at, 4);
    if (line.empty()) continue;
    if (!out.empty()) out += ' ';
    out += line;
  }
  return out;
}

bool IsSubTableColumn(const tables::TColumn& c) {
  return c.TypeCode() == tables::TTableColumn::kTypeCode;
}

// A cell as the table window shows it: a choice by its item's text, a
// number as it was typed.
std::string CellText(const tables::TColumn& c, int row) {
  if (const auto* choice = dynamic_cast<const tables::TEnumColumn*>(&c)) {
    const int n = choice->GetInteger(row);
    if (n >= 1 && n <= static_cast<int>(choice->Items().size()))
      return choice->Items()[static_cast<std::size_t>(n - 1)];
  }
  if (dynamic_cast<const tables::TFloatColumn*>(&c))
    return InputNumber(static_cast<double>(c.GetReal(row)));
  return Trim(c.GetText(row));
}

// The surcharge magnitude's unit follows the load's type: the engine takes
// a point load as a force, a line load per length along the wall and a
// strip load as a pressure. The table's column says "SEE NOTES"; the
// package names the unit of each row instead.
void NameSurchargeUnits(TextTable& t, int unit_system) {
  const auto magnitude = std::find_if(t.header.begin(), t.header.end(), [](const std::string& h) {
    return h.find("SEE NOTES") != std::string::npos;
  });
  if (magnitude == t.header.end()) return;
  const auto column = static_cast<std::size_t>(magnitude - t.header.begin());
  *magnitude = "Load Magnitude";
  t.header.insert(t.header.begin() + static_cast<std::ptrdiff_t>(column) + 1, "Unit");
  for (auto& row : t.rows) {
    const std::string type = row.empty() ? std::string() : row.front();
    const char* unit = "";
    if (type.find("Point") != std::string::npos)
      unit = unit_system == 1 ? "lbs" : unit_system == 2 ? "kN" : "F";
    else if (type.find("Line") != std::string::npos)
      unit = unit_system == 1 ? "lbs/in" : unit_system == 2 ? "kN/m" : "F/L";
    else if (type.find("Strip") != std::string::npos)
      unit = unit_system == 1 ? "lbs/in^2" : unit_system == 2 ? "kPa" : "F/L^2";
    row.insert(row.begin() + static_cast<std::ptrdiff_t>(std::min(column + 1, row.size())), unit);
  }
}

// A table of the project as the table window shows it (display units); the
// rows' sub-tables (soil parameters, curve points) follow it, each as a
// table of its own.
void AddProjectTable(std::vector<Block>& out, const TGridTable& t, const std::string& caption,
                     int unit_system) {
  TextTable table;
  table.caption = caption;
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
    for (int c = 0; c < t.ColumnCount(); ++c)
      if (IsSubTableColumn(t.Column(c)))
        if (const TGridTable* sub = t.Column(c).GetSubTable(r)) subtables.push_back(sub);
  }
  if (table.rows.empty()) {
    out.push_back(Text(caption + ": none."));
    return;
  }
  NameSurchargeUnits(table, unit_system);
  if (!columns.empty()) out.push_back(TableBlock(std::move(table)));
  for (const TGridTable* sub : subtables) {
    const std::string sub_caption =
        caption + ", row " + std::to_string(sub->Number()) + ": " + sub->Caption();
    AddProjectTable(out, *sub, sub_caption, unit_system);
  }
}

std::string YesNo(bool on) {
  return on ? "yes" : "no";
}

std::string EarthPressureText(const TProgramData& p) {
  switch (EarthPressureCode(p)) {
    case 1:
      return "user-specified distributed loads";
    case 2:
      return "generated, triangular distribution";
    case 3:
      return "generated, trapezoidal distribution";
    default:
      return "none";
  }
}

}  // namespace

void AddStageInput(std::vector<Block>& out, const TProgramData& p) {
  const int u = p.UnitSystem();
  const double held_per_shown_length = u == 1 ? 12.0 : 1.0;
  const double shown_per_held_pressure = u == 1 ? 144.0 : 1.0;
  const double wall_length = p.NodeCount * p.IncrementLength;
  const bool generated_pressure = EarthPressureCode(p) >= 2;
  const bool layers = UsesSoilLayers(p);
  const bool tiebacks = p.ApplyTiebacks && p.Tables().Tiebacks().RowCount() > 0;
  const bool surcharges = p.ApplyAdditionalSurcharge && p.Tables().Surcharges().RowCount() > 0;
  // Inputs an analysis does not use are left out (and named, so a checker
  // knows they were not forgotten): Wa loads the generated pressure, the
  // tiebacks and the surcharges and sets the springs' rule; Wp the curves
  // and the pressure below the excavation level; the water tables, the
  // backfill and its surcharge the soil's pressure and springs.
  const bool uses_wa = layers || tiebacks || surcharges;
  const bool uses_wp = layers;
  std::vector<std::string> unused;

  TextTable wall;
  wall.caption = "Wall";
  wall.header = {"Quantity", "Value", "Unit"};
  wall.rows = {
      Fact("Number of increments", std::to_string(p.NodeCount)),
      Fact("Increment length", InputNumber(p.IncrementLength), Label("L", u)),
      Fact("Wall length", InputNumber(wall_length / held_per_shown_length), Label("L2", u)),
      Fact("Free height of wall", InputNumber(p.FreeHeight / held_per_shown_length),
           Label("L2", u)),
  };
  if (uses_wa)
    wall.rows.push_back(
        Fact("Width for active earth pressure, Wa", InputNumber(p.ActiveWidth), Label("L", u)));
  else
    unused.emplace_back("the width for active earth pressure Wa");
  if (uses_wp)
    wall.rows.push_back(
        Fact("Width for p-y soil resistance, Wp", InputNumber(p.PYWidth), Label("L", u)));
  else
    unused.emplace_back("the width for p-y soil resistance Wp");
  wall.rows.push_back(
      Fact("Maximum allowable deflection", InputNumber(p.MaxDeflection), Label("L", u)));
  wall.rows.push_back(
      Fact("Deflection closure tolerance", InputNumber(p.ClosureTolerance), Label("L", u)));
  out.push_back(TableBlock(std::move(wall)));

  TextTable ground;
  ground.caption = "Water, backfill and surcharge";
  ground.header = {"Quantity", "Value", "Unit"};
  if (layers) {
    ground.rows.push_back(Fact("Depth to the water table, backfill side",
                               InputNumber(p.WaterDepthBackfill / held_per_shown_length),
                               Label("L2", u)));
    ground.rows.push_back(Fact("Depth to the water table, excavation side",
                               InputNumber(p.WaterDepthExcavation / held_per_shown_length),
                               Label("L2", u)));
  } else {
    unused.emplace_back("the water tables");
  }
  if (generated_pressure) {
    ground.rows.push_back(
        Fact("Modification factor for active earth pressure", InputNumber(p.ActivePressureFactor)));
    ground.rows.push_back(Fact("Slope of the backfill", InputNumber(p.BackfillSlope), "deg."));
    ground.rows.push_back(Fact("Uniform load at the top of the backfill",
                               InputNumber(p.SurchargeAtTop * shown_per_held_pressure),
                               Label("F/L2^2", u)));
  } else {
    unused.emplace_back(
        "the active-pressure factor, the backfill slope and the uniform load on the backfill "
        "(no generated earth pressure)");
  }
  if (!ground.rows.empty()) out.push_back(TableBlock(std::move(ground)));
  if (!unused.empty()) {
    std::string line = "Not used by this analysis, and so not shown: ";
    for (std::size_t i = 0; i < unused.size(); ++i)
      line += (i == 0 ? "" : i + 1 == unused.size() ? " and " : ", ") + unused[i];
    out.push_back(Text(line + "."));
  }

  TextTable options;
  options.caption = "Curve and pressure options";
  options.header = {"Option", "Setting"};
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
  AddProjectTable(out, t.WallStiffness(),
                  p.ApplyMEICurves ? "Wall stiffness (moment-EI curves apply)" : "Wall stiffness",
                  u);
  if (p.ApplyMEICurves) AddProjectTable(out, t.MEICurves(), "Moment-EI curves", u);
  if (layers) AddProjectTable(out, t.SoilLayers(), "Soil layers", u);
  if (p.UserEarthPressure) AddProjectTable(out, t.DistributedLoads(), "Distributed loads", u);
  if (p.LongTermAnalysis) {
    if (layers) AddProjectTable(out, t.LongTermSoilLayers(), "Soil layers (long-term)", u);
    if (p.UserEarthPressure)
      AddProjectTable(out, t.LongTermDistributedLoads(), "Distributed loads (long-term)", u);
  }
  if (p.ApplyAdditionalSurcharge) AddProjectTable(out, t.Surcharges(), "Surcharge loads", u);
  if (p.ApplyConcentratedLoads)
    AddProjectTable(out, t.ConcentratedLoads(), "Concentrated loads", u);
  if (p.ApplyLateralSprings) AddProjectTable(out, t.Springs(), "Lateral and rotational springs", u);
  if (p.ApplyTiebacks) AddProjectTable(out, t.Tiebacks(), "Tiebacks", u);
  if (p.ApplyRestraints)
    AddProjectTable(out, t.Restraints(), "Specified deflections and slopes", u);
  if (p.ApplyPYModification)
    AddProjectTable(out, t.PYModificationFactors(), "p-y modification factors", u);
  if (p.ApplyExternalPYCurves) AddProjectTable(out, t.ExternalPYCurves(), "External p-y curves", u);
}

}  // namespace korvex::package::blocks
