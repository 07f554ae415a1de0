#pragma once
// TFloatColumn (type code 2): a real per row (extended precision), shown in
// general format with 8 significant digits in the table's unit system.
//
// UnitsCode labels the last caption line ("Depth (ft)  ") and converts the
// values when the unit system changes (see units_code.h). With TopDepth set
// the column and the float column after it hold the top and bottom depth of
// each row and stay continuous: setting a top sets the bottom of the row
// above, setting a bottom sets the top of the row below; inserted and
// deleted rows keep the chain closed.
//
// A typed entry is kept as the data file will give it back (see
// FileScale), and refused outside the column's limits, which may differ by
// unit system: what a cell accepts is what the file saves and reads. Unit switches are exact both
// ways (see ExactSwitch).
#include <array>
#include <string>

#include "korvex/tables/column.h"
#include "korvex/tables/units_code.h"

namespace korvex::tables {

class TFloatColumn : public TColumn {
 public:
  static constexpr int kTypeCode = 2;
  // Limits of a column that gives none: every value within them stays
  // finite through file scaling and unit switches.
  static constexpr long double kLimit = 1.0E300L;

  // How the data file holds a cell while the table is in unit system
  // `units`: written as the cell times `factor` (divided by it when `divide`
  // is set) and read back by the inverse. Other systems write the cell.
  struct FileScale {
    int units = 0;
    long double factor = 1;
    bool divide = false;
  };

  TFloatColumn() = default;
  static std::unique_ptr<TColumn> Read(DefinitionReader& reader, TGridTable& table);

  int TypeCode() const noexcept override { return kTypeCode; }
  int RowCount() const noexcept override { return static_cast<int>(cells_.size()); }
  // Raises DefinitionError when a top-depth column is not followed by a
  // float column.
  void InsertRows(int at, int count) override;
  void DeleteRow(int row) override;
  void DiscardRows(int at, int count) override;

  std::string GetCaptionLine(int i) const override;
  long double GetReal(int row) const override;
  void SetReal(int row, long double x) override;
  std::string GetText(int row) const override;
  // Raises "Entry must be between <min> and <max>." outside the limits, or
  // for a value the data file cannot hold; stores the kept value.
  void SetText(int row, std::string_view text) override;
  void CheckText(std::string_view text) const override;
  void SetUnits(int from, int to) override;
  // Converts one cell by `factor` from system `from` to `to`: held as the
  // data file keeps it there, exactly back when it returns (also for
  // columns whose factor depends on the row).
  void SwitchCell(int row, int from, int to, long double factor);
  // The value a typed x is kept as: what the data file gives back; raises
  // the limit message when that is outside the limits or unreadable.
  long double KeptEntry(long double x) const;
  std::unique_ptr<TColumn> Clone() const override;

  bool TopDepth() const noexcept { return top_depth_; }
  void SetTopDepth(bool on) noexcept { top_depth_ = on; }
  const std::string& UnitsCode() const noexcept { return units_code_; }
  void SetUnitsCode(std::string code) { units_code_ = std::move(code); }
  long double Default() const noexcept { return default_; }
  void SetDefault(long double x) noexcept { default_ = x; }
  // The limits in the table's unit system.
  long double MinValue() const noexcept { return Range(TableUnits()).min; }
  long double MaxValue() const noexcept { return Range(TableUnits()).max; }
  // The same limits in every unit system.
  void SetLimits(long double min, long double max) noexcept {
    for (Limits& l : limits_) l = {min, max};
  }
  // The limits while the table is in unit system `units` (1 English, 2 SI,
  // 3 other).
  void SetLimits(int units, long double min, long double max) noexcept {
    if (units >= 1 && units <= 3) limits_[static_cast<std::size_t>(units - 1)] = {min, max};
  }
  const FileScale& FileScaling() const noexcept { return file_scale_; }
  void SetFileScaling(FileScale scale) noexcept { file_scale_ = scale; }

 protected:
  void WriteOwnDefinition(DefinitionWriter& writer) const override;
  int MinimumWidth(int pixels_per_inch) const noexcept override { return pixels_per_inch / 2; }

 private:
  // The neighbouring float column of a top-depth pair, or nullptr.
  TFloatColumn* BottomPartner() const noexcept;
  TFloatColumn* TopPartner() const noexcept;
  // What the data file gives back for x in unit system `units`; false when
  // it cannot hold x.
  bool Kept(long double x, int units, long double& kept) const;
  // Stores without the pair rule; notifies when the value changes.
  void Store(int row, long double x);

  struct Limits {
    long double min = -kLimit;
    long double max = kLimit;
  };
  // The limits in unit system `units` (those of system 1 outside 1..3).
  Limits Range(int units) const noexcept {
    return limits_[units >= 1 && units <= 3 ? static_cast<std::size_t>(units - 1) : 0];
  }

  bool top_depth_ = false;
  std::string units_code_;
  long double default_ = 0;
  std::array<Limits, 3> limits_{};
  FileScale file_scale_;
  std::vector<long double> cells_;
  std::vector<ExactSwitch> switches_;  // one per cell
};

}  // namespace korvex::tables
