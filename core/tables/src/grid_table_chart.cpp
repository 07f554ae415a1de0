/*
 * Reads and writes the chart settings of a grid table and copies them to tables made from it as a
 * prototype. Four flags travel as named properties. ReadProperty matches a name to one flag and
 * passes any other name to the base table. WriteClassProperties writes only the flags that are
 * set, so a flag left out reads back as whatever the field already held. The settings that follow
 * the columns are a fixed, unnamed sequence, so ReadColumnsTail and WriteColumnsTail must keep the
 * same order.
 */
#include "korvex/tables/grid_table_chart.h"

#include <array>
#include <utility>

#include "korvex/tables/definition_reader.h"
#include "korvex/tables/definition_writer.h"

namespace korvex::tables {

bool TGridTableChart::ReadProperty(std::string_view name, DefinitionReader& reader) {
  const std::array<std::pair<std::string_view, bool*>, 4> flags{{
      {"GetDataFromFile", &GetDataFromFile},
      {"OKCancelButtons", &OKCancelButtons},
      {"InvertedXAxis", &InvertedXAxis},
      {"InvertedYAxis", &InvertedYAxis},
  }};
  for (const auto& [flag, field] : flags) {
    if (name == flag) {
      *field = reader.ReadBoolean();
      return true;
    }
  }
  // Names that match none of the four flags go to the base class, which decides whether the name
  // is known.
  return TGridTable::ReadProperty(name, reader);
}

void TGridTableChart::WriteClassProperties(DefinitionWriter& writer) const {
  const std::array<std::pair<std::string_view, bool>, 4> flags{{
      {"GetDataFromFile", GetDataFromFile},
      {"OKCancelButtons", OKCancelButtons},
      {"InvertedXAxis", InvertedXAxis},
      {"InvertedYAxis", InvertedYAxis},
  }};
  for (const auto& [flag, on] : flags) {
    // A false flag is never written, so reading depends on the field's earlier value for every
    // flag that is absent.
    if (!on) continue;
    WritePropertyName(writer, flag);
    writer.WriteBoolean(true);
  }
}

std::unique_ptr<TGridTable> TGridTableChart::NewEmpty(TGridTable* owner) const {
  return std::make_unique<TGridTableChart>(Registry(), owner);
}

void TGridTableChart::CopyPrototypeProperties(TGridTable& to) const {
  auto& chart = static_cast<TGridTableChart&>(to);  // made by NewEmpty above
  chart.GetDataFromFile = GetDataFromFile;
  chart.OKCancelButtons = OKCancelButtons;
  chart.InvertedXAxis = InvertedXAxis;
  chart.InvertedYAxis = InvertedYAxis;
  // The column-tail settings are copied as well, although they are not named properties.
  chart.ShowChart = ShowChart;
  chart.SegmentView = SegmentView;
  chart.XColumn = XColumn;
  chart.YColumn = YColumn;
  chart.X2Column = X2Column;
  chart.Y2Column = Y2Column;
}

// Reads six values in exactly the order WriteColumnsTail writes them; changing the order on one
// side misreads every value after it.
void TGridTableChart::ReadColumnsTail(DefinitionReader& reader) {
  ShowChart = reader.ReadBoolean();
  SegmentView = reader.ReadBoolean();
  XColumn = reader.ReadInteger();
  YColumn = reader.ReadInteger();
  X2Column = reader.ReadInteger();
  Y2Column = reader.ReadInteger();
}

void TGridTableChart::WriteColumnsTail(DefinitionWriter& writer) const {
  writer.NewLine();
  writer.WriteBoolean(ShowChart);
  writer.WriteBoolean(SegmentView);
  writer.WriteInteger(XColumn);
  writer.WriteInteger(YColumn);
  writer.WriteInteger(X2Column);
  writer.WriteInteger(Y2Column);
}

}  // namespace korvex::tables
