#include "korvex/project/program_data.h"

#include <algorithm>

#include "korvex/numeric/number_text.h"
#include "korvex/project/data_file_names.h"
#include "korvex/tables/float_column.h"

namespace korvex::project {
namespace {

// Length and force factors of a switch from English to SI; the other way
// divides by the same factors, and a value switched back returns exactly
// (ExactSwitch).
constexpr long double kMetresPerInch = 0.0254L;
constexpr long double kKilonewtonsPerPound = 0.004448222468060650624L;

struct UnitFactors {
  long double b;  // length
  long double c;  // force
};

bool SwitchFactors(int from, int to, UnitFactors& f) {
  if (from == 1 && to == 2) {
    f = {kMetresPerInch, kKilonewtonsPerPound};
    return true;
  }
  if (from == 2 && to == 1) {
    f = {1 / kMetresPerInch, 1 / kKilonewtonsPerPound};
    return true;
  }
  return false;
}

}  // namespace

TProgramData::TProgramData(ProjectTables& tables) : tables_(&tables) {
  NewProject();
}

void TProgramData::NewProject() {
  *this = TProgramData(*tables_, 0);
  const auto& list = tables_->ProjectTableList();
  for (TGridTable* t : list) t->SetRowCount(0);
  for (TGridTable* t : tables_->AllTables()) t->SetUnits(1);
  for (TGridTable* t : list) t->SetRowCount(t->MinRows());
  SetModified(false);
}

void TProgramData::SetUnitSystem(int n) {
  n = std::clamp(n, 1, 3);
  UnitFactors f{};
  if (SwitchFactors(unit_system_, n, f)) {
    const int from = unit_system_;
    const long double b = f.b, c = f.c;
    std::size_t k = 0;
    // A converted value is held as the data file keeps it; the way back
    // gives the value it came from.
    auto kept = [](long double x) {
      numeric::FileValue(x, x);
      return x;
    };
    auto convert = [&](double& x, long double factor) {
      x = switches_[k++].Convert(x, from, n, factor, kept);
    };
    for (double* x :
         {&IncrementLength, &MaxDeflection, &ClosureTolerance, &FreeHeight, &WaterDepthBackfill,
          &WaterDepthExcavation, &ActiveWidth, &PYWidth, &LegacySurcharge[0], &LegacySurcharge[4]})
      convert(*x, b);
    convert(SurchargeAtTop, c / (b * b));
    convert(LegacySurcharge[3], c / (b * b));
    convert(LegacySurcharge[1], c);
    convert(LegacySurcharge[2], c / b);

    TGridTable& surcharge = tables_->Surcharges();
    auto* magnitude = dynamic_cast<tables::TFloatColumn*>(&surcharge.Column(1));
    for (int r = 0; magnitude != nullptr && r < surcharge.RowCount(); ++r) {
      switch (static_cast<SurchargeType>(surcharge.Cell(0, r).GetInteger())) {
        case SurchargeType::kPoint:
          magnitude->SwitchCell(r, from, n, c);
          break;
        case SurchargeType::kLine:
          magnitude->SwitchCell(r, from, n, c / b);
          break;
        case SurchargeType::kStrip:
          magnitude->SwitchCell(r, from, n, c / (b * b));
          break;
      }
    }
  }
  unit_system_ = n;
  for (TGridTable* t : tables_->AllTables()) t->SetUnits(n);
}

bool TProgramData::IsModified() const {
  if (modified_) return true;
  return std::any_of(tables_->ProjectTableList().begin(), tables_->ProjectTableList().end(),
                     [](const TGridTable* t) { return t->IsChanged(); });
}

void TProgramData::SetModified(bool modified) {
  modified_ = modified;
  if (!modified)
    for (TGridTable* t : tables_->ProjectTableList()) t->ResetChanged();
}

std::string TProgramData::StageFilePath(int k) const {
  return project::StageFilePath(DataFileName, k);
}

std::unique_ptr<TProgramData> TProgramData::CopyValues() const {
  std::unique_ptr<TProgramData> copy(new TProgramData(*tables_, 0));
  *copy = *this;
  return copy;
}

void TProgramData::AssignValues(const TProgramData& values) {
  // The values only: this project stays over its own tables, also when the
  // values come from another project's.
  ProjectTables* const own = tables_;
  *this = values;
  tables_ = own;
}

}  // namespace korvex::project
