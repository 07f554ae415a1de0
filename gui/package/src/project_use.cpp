// What the project analyses with: the package's conventions, the inputs it
// shows and the limitations it quotes follow from it.
#include <algorithm>

#include "blocks.h"
#include "korvex/project/program_data.h"
#include "korvex/project/project_tables.h"

namespace korvex::package::blocks {

// User-given pressure wins and gives 1, whatever the other flags say. The stored option counts
// only when curves are generated or the pressure is read from a file; otherwise the code is 0.
int EarthPressureCode(const project::TProgramData& p) {
  if (p.UserEarthPressure) return 1;
  if (p.GeneratePYCurves || p.EarthPressureFromFile) return p.EarthPressureOption;
  return 0;
}

bool UsesSoilLayers(const project::TProgramData& p) {
  // A code of 2 or more is what UseOf counts as generated pressure.
  return EarthPressureCode(p) >= 2 || p.GeneratePYCurves;
}

}  // namespace korvex::package::blocks

namespace korvex::package {

using blocks::EarthPressureCode;
using blocks::UsesSoilLayers;

// The yes/no flags are ORed across the stages. The unit system, widths, wall length and free
// height are overwritten on each stage, so the last stage's values remain. With no stages, the
// result is the default ProjectUse with a stage count of 0.
ProjectUse UseOf(const std::vector<const project::TProgramData*>& stages) {
  ProjectUse use;
  use.stage_count = static_cast<int>(stages.size());
  for (const project::TProgramData* p : stages) {
    use.unit_system = p->UnitSystem();
    use.generated_pressure |= EarthPressureCode(*p) >= 2;
    use.generated_curves |= p->GeneratePYCurves;
    use.tiebacks |= p->ApplyTiebacks && p->Tables().Tiebacks().RowCount() > 0;
    use.surcharges |= p->ApplyAdditionalSurcharge && p->Tables().Surcharges().RowCount() > 0;
    use.moment_ei |= p->ApplyMEICurves;
    use.active_width = p->ActiveWidth;
    use.py_width = p->PYWidth;
    use.wall_length = p->NodeCount * p->IncrementLength;
    use.free_height = p->FreeHeight;
    if (UsesSoilLayers(*p) &&
        std::min(p->WaterDepthBackfill, p->WaterDepthExcavation) < use.wall_length)
      use.water_on_the_wall = true;
    if (EarthPressureCode(*p) >= 2) {
      // Layer bottoms are held in feet or metres.
      const double held = p->UnitSystem() == 1 ? 12.0 : 1.0;
      const tables::TGridTable& layers = p->Tables().SoilLayers();
      double top = 0;
      for (int r = 0; r < layers.RowCount(); ++r) {
        const int type = layers.Cell(project::kLayerTypeColumn, r).GetInteger();
        // top holds the previous layer's bottom, starting at 0. A layer counts when its top lies
        // above the free height. Types 1 to 3 set both flags; type 5 sets only the cohesive one.
        if (top < p->FreeHeight) {
          use.clay_above_excavation |= type >= 1 && type <= 3;
          use.cohesive_above_excavation |= (type >= 1 && type <= 3) || type == 5;
        }
        top = static_cast<double>(layers.Cell(project::kLayerDepthColumn, r).GetReal()) * held;
      }
    }
  }
  return use;
}

}  // namespace korvex::package
