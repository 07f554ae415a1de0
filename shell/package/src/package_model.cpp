#include "korvex/package/package_model.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "korvex/project/program_data.h"
#include "korvex/project/project_tables.h"
#include "korvex/project/run_summary.h"
#include "korvex/tables/column.h"
#include "korvex/tables/enum_column.h"
#include "korvex/tables/table_column.h"
#include "korvex/tables/units_code.h"

namespace korvex::package {
namespace {

using project::TProgramData;
using tables::TGridTable;

Block Heading(std::string text) {
  Block b;
  b.kind = Block::Kind::kHeading;
  b.text = std::move(text);
  return b;
}

Block Subheading(std::string text) {
  Block b;
  b.kind = Block::Kind::kSubheading;
  b.text = std::move(text);
  return b;
}

Block Text(std::string text) {
  Block b;
  b.kind = Block::Kind::kText;
  b.text = std::move(text);
  return b;
}

Block Warning(std::string text) {
  Block b;
  b.kind = Block::Kind::kWarning;
  b.text = std::move(text);
  return b;
}

Block TableBlock(TextTable table) {
  Block b;
  b.kind = Block::Kind::kTable;
  b.table = std::move(table);
  return b;
}

Block PageBreak() {
  Block b;
  b.kind = Block::Kind::kPageBreak;
  return b;
}

Block Figures(std::vector<FigureRef> figures) {
  Block b;
  b.kind = Block::Kind::kFigures;
  b.figures = std::move(figures);
  return b;
}

std::string Label(std::string_view code, int system) {
  return tables::UnitsLabel(code, system);
}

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
    if (line.empty()) continue;
    if (!out.empty()) out += ' ';
    out += line;
  }
  return out;
}

bool IsSubTableColumn(const tables::TColumn& c) {
  return c.TypeCode() == tables::TTableColumn::kTypeCode;
}

// A cell as the table window shows it: a choice by its item's text.
std::string CellText(const tables::TColumn& c, int row) {
  if (const auto* choice = dynamic_cast<const tables::TEnumColumn*>(&c)) {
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
  if (!columns.empty()) out.push_back(TableBlock(std::move(table)));
  for (const TGridTable* sub : subtables) {
    const std::string sub_caption =
        caption + ", row " + std::to_string(sub->Number()) + ": " + sub->Caption();
    AddProjectTable(out, *sub, sub_caption);
  }
}

std::vector<std::string> Fact(std::string what, std::string value, std::string unit = {}) {
  return {std::move(what), std::move(value), std::move(unit)};
}

std::string YesNo(bool on) {
  return on ? "yes" : "no";
}

std::string EarthPressureText(const TProgramData& p) {
  if (p.UserEarthPressure) return "user-specified distributed loads";
  if (!p.GeneratePYCurves && !p.EarthPressureFromFile) return "none";
  switch (p.EarthPressureOption) {
    case 2:
      return "generated, triangular distribution";
    case 3:
      return "generated, trapezoidal distribution";
    case 0:
      return "none";
    default:
      return "user-specified distributed loads";
  }
}

void AddStageInput(std::vector<Block>& out, const TProgramData& p) {
  const int u = p.UnitSystem();
  const double held_per_shown_length = u == 1 ? 12.0 : 1.0;
  const double shown_per_held_pressure = u == 1 ? 144.0 : 1.0;
  const double wall_length = p.NodeCount * p.IncrementLength;

  TextTable wall;
  wall.caption = "Wall";
  wall.header = {"Quantity", "Value", "Unit"};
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
  AddProjectTable(out, t.PileSect(),
                  p.ApplyMEICurves ? "Wall stiffness (moment-EI curves apply)" : "Wall stiffness");
  if (p.ApplyMEICurves) AddProjectTable(out, t.MEICurves2(), "Moment-EI curves");
  const bool layers = p.GeneratePYCurves || (!p.UserEarthPressure && p.EarthPressureFromFile);
  if (layers) AddProjectTable(out, t.NewSoil(), "Soil layers");
  if (p.UserEarthPressure) AddProjectTable(out, t.DistLoad(), "Distributed loads");
  if (p.LongTermAnalysis) {
    if (layers) AddProjectTable(out, t.LongSoil(), "Soil layers (long-term)");
    if (p.UserEarthPressure) AddProjectTable(out, t.LongDist(), "Distributed loads (long-term)");
  }
  if (p.ApplyAdditionalSurcharge) AddProjectTable(out, t.SurchargeTable(), "Surcharge loads");
  if (p.ApplyConcentratedLoads) AddProjectTable(out, t.BoundCond(), "Concentrated loads");
  if (p.ApplyLateralSprings)
    AddProjectTable(out, t.SoilStrength(), "Lateral and rotational springs");
  if (p.ApplyTiebacks) AddProjectTable(out, t.TiebackTable1(), "Tiebacks");
  if (p.ApplyRestraints) AddProjectTable(out, t.Soillayer(), "Specified deflections and slopes");
  if (p.ApplyPYModification) AddProjectTable(out, t.PYMod(), "p-y modification factors");
  if (p.ApplyExternalPYCurves) AddProjectTable(out, t.PYCurves2(), "External p-y curves");
}

std::string PassesText(int passes) {
  return std::to_string(passes) + (passes == 1 ? " pass" : " passes");
}

void AddProblemResults(std::vector<Block>& out, const engine::ProblemResult& r,
                       const project::ProblemSummary& s, const std::string& name, int index) {
  // Later stages carry the stage marker as their title: the name says it.
  const bool own_title = !r.title.empty() && r.title.rfind("Stage No", 0) != 0;
  out.push_back(Subheading(own_title ? name + ": " + r.title : name));
  const project::EngineerUnits u = project::engineer_units(r.unit_system);
  if (s.closed)
    out.push_back(Text("The iteration closed in " + PassesText(r.passes) + "."));
  else
    out.push_back(
        Text("The iteration did not close: it stopped after " + PassesText(r.passes) + "."));
  for (const std::string& c : s.conditions) out.push_back(Warning("Condition: " + c + "."));
  for (const std::string& w : s.warnings) out.push_back(Warning(w));

  TextTable largest;
  largest.caption = "Largest values (signed)";
  largest.header = {"Quantity", "Value", "Unit", "Depth", "Unit"};
  const auto add = [&](const char* what, const std::optional<project::Extreme>& e,
                       const project::EngineerUnit& unit) {
    if (!e) return;
    largest.rows.push_back({what, FormatValue(unit.of(e->value)), unit.name,
                            FormatValue(u.length.of(e->depth)), u.length.name});
  };
  add("Deflection", s.deflection, u.deflection);
  add("Bending moment", s.moment, u.moment);
  add("Shear", s.shear, u.force);
  if (!largest.rows.empty()) out.push_back(TableBlock(std::move(largest)));

  if (!s.tiebacks.empty()) {
    TextTable ties;
    ties.caption = std::string("Tieback forces (") + project::kTiebackForceSign + ")";
    ties.header = {"Tieback",
                   "Station",
                   std::string("Depth (") + u.length.name + ")",
                   std::string("Horizontal per station (") + u.force.name + ")",
                   std::string("Along tieback per station (") + u.force.name + ")",
                   std::string("Per tieback (") + u.force.name + ")"};
    for (const auto& t : s.tiebacks)
      ties.rows.push_back({std::to_string(t.number), std::to_string(t.station),
                           FormatValue(u.printed_depth.of(t.depth)),
                           FormatValue(u.force.of(t.horizontal_per_station)),
                           FormatValue(u.force.of(t.along_per_station)),
                           FormatValue(u.force.of(t.per_tieback))});
    out.push_back(TableBlock(std::move(ties)));
  }

  const auto figure = [&](graphs::GraphKind kind, const std::string& caption) {
    FigureRef f;
    f.kind = FigureRef::Kind::kGraph;
    f.graph = kind;
    f.index = index;
    f.caption = name + ": " + caption;
    return f;
  };
  out.push_back(Figures({figure(graphs::GraphKind::kDeflection, "deflection"),
                         figure(graphs::GraphKind::kMoment, "bending moment")}));
  out.push_back(Figures({figure(graphs::GraphKind::kShear, "shear"),
                         figure(graphs::GraphKind::kNetReaction, "net soil reaction")}));
  std::vector<FigureRef> last;
  if (!r.earth_pressure.empty())
    last.push_back(figure(graphs::GraphKind::kEarthPressure, "earth pressure"));
  if (!r.py_curves.empty()) {
    const int n = static_cast<int>(r.py_curves.size());
    const std::size_t drawn = CurvesDrawn(n).size();
    last.push_back(figure(graphs::GraphKind::kPYCurves,
                          drawn == r.py_curves.size()
                              ? "p-y curves"
                              : "p-y curves, " + std::to_string(drawn) + " of " +
                                    std::to_string(n) + " drawn (all in the report)"));
  }
  if (!last.empty()) out.push_back(Figures(std::move(last)));
}

void AddStationTable(std::vector<Block>& out, const engine::ProblemResult& r,
                     const std::string& name) {
  const project::EngineerUnits u = project::engineer_units(r.unit_system);
  // EI as the wall-stiffness table shows it.
  const std::string ei_unit = Label("F-L^2", r.unit_system);
  TextTable t;
  t.caption = name + ": results at every station";
  t.header = {"Station",
              std::string("Depth (") + u.length.name + ")",
              std::string("Deflection (") + u.deflection.name + ")",
              "Slope (rad)",
              std::string("Moment (") + u.moment.name + ")",
              std::string("Shear (") + u.force.name + ")",
              std::string("Net reaction per station (") + u.force.name + ")",
              "EI (" + ei_unit + ")"};
  for (std::size_t j = 0; j < r.depth.size(); ++j)
    t.rows.push_back({std::to_string(j), FormatValue(u.length.of(r.depth[j])),
                      FormatValue(u.deflection.of(r.deflection[j])), FormatValue(r.slope[j]),
                      FormatValue(u.moment.of(r.moment[j])), FormatValue(u.force.of(r.shear[j])),
                      FormatValue(u.force.of(r.reaction[j])), FormatValue(r.ei[j])});
  out.push_back(TableBlock(std::move(t)));
}

std::string UnitSystemText(int u) {
  if (u == 1) return "English (lengths in ft and in, forces in kips and lbs)";
  if (u == 2) return "SI (lengths in m and mm, forces in kN)";
  return "symbolic (F, L): no conversion";
}

}  // namespace

std::vector<int> CurvesDrawn(int count) {
  std::vector<int> out;
  if (count <= 0) return out;
  // Every k-th curve from the first, with the last added: at most
  // ceil(count / k) + 1 curves.
  int step = 1;
  while ((count + step - 1) / step + ((count - 1) % step != 0 ? 1 : 0) > kMostCurvesDrawn) ++step;
  for (int i = 0; i < count; i += step) out.push_back(i);
  if (out.back() != count - 1) out.push_back(count - 1);
  return out;
}

std::string FormatValue(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
  if (value == 0) value = 0;  // no "-0"
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 4);
  return std::string(buf, r.ptr);
}

std::string ProblemName(const engine::Analysis& analysis, int stage_count, bool long_term,
                        int index) {
  if (stage_count > 1) return "Stage " + std::to_string(index + 1);
  if (long_term) return index == 0 ? "Short-term" : "Long-term";
  if (analysis.problems.size() > 1) return "Problem " + std::to_string(index + 1);
  return "Analysis";
}

Package BuildPackage(const PackageSource& source) {
  Package pkg;
  pkg.title = source.title;
  std::vector<Block>& out = pkg.blocks;
  const TProgramData* first = source.stages.empty() ? nullptr : source.stages.front();
  const int stage_count = static_cast<int>(source.stages.size());
  const bool long_term = first && stage_count == 1 && first->LongTermAnalysis;

  out.push_back(Heading("1 Input"));
  if (first) {
    out.push_back(Text("Units: " + UnitSystemText(first->UnitSystem()) + "."));
    if (stage_count > 1)
      out.push_back(Text("Construction stages: " + std::to_string(stage_count) +
                         ", each analysed as a problem of its own."));
    else if (long_term)
      out.push_back(Text("Two problems: a short-term analysis followed by a long-term one."));
    else
      out.push_back(Text("One problem."));
  }
  for (int k = 0; k < stage_count; ++k) {
    if (stage_count > 1) {
      if (k > 0) out.push_back(PageBreak());
      out.push_back(Subheading("Stage " + std::to_string(k + 1)));
    }
    AddStageInput(out, *source.stages[static_cast<std::size_t>(k)]);
  }

  out.push_back(PageBreak());
  out.push_back(Heading("2 Side view"));
  for (int k = 0; k < stage_count; ++k) {
    FigureRef f;
    f.kind = FigureRef::Kind::kSideView;
    f.index = k;
    f.caption =
        stage_count > 1 ? "Stage " + std::to_string(k + 1) + ": wall profile" : "Wall profile";
    out.push_back(Figures({f}));
  }

  out.push_back(PageBreak());
  out.push_back(Heading("3 Results"));
  const engine::Analysis* a = source.analysis;
  if (!a) {
    out.push_back(Warning("No analysis: there are no results to show."));
    return pkg;
  }
  const project::RunSummary summary = project::summary_of(*a);
  if (!summary.input_error.empty())
    out.push_back(Warning("The run stopped at an input error: " + summary.input_error));
  if (a->status == engine::AnalysisStatus::Failed)
    out.push_back(Warning("The analysis failed: " + a->failure));
  if (a->problems.empty()) out.push_back(Text("No problem was solved."));
  for (std::size_t i = 0; i < a->problems.size(); ++i) {
    if (i > 0) out.push_back(PageBreak());
    const int index = static_cast<int>(i);
    AddProblemResults(out, a->problems[i], summary.problems[i],
                      ProblemName(*a, stage_count, long_term, index), index);
  }

  if (!a->problems.empty()) {
    out.push_back(PageBreak());
    out.push_back(Heading("Appendix: results station by station"));
    for (std::size_t i = 0; i < a->problems.size(); ++i)
      AddStationTable(out, a->problems[i],
                      ProblemName(*a, stage_count, long_term, static_cast<int>(i)));
  }
  return pkg;
}

}  // namespace korvex::package
