/*
 * Writes a project as the numbered records of a data file. The file can hold the whole problem,
 * followed by a second long-term problem when long-term analysis is on, or it can hold one
 * construction stage. WriteWholeFile and WriteStageFile set the classic locale for the whole write
 * and run one ProblemWriter per problem. Each ProblemWriter first calls NormalizeForWrite, which
 * empties the tables of options that are off, and DeriveProblemCodes, which picks kep, kpy, nmei
 * and ntie. It then emits records in a fixed order, and which records appear depends on those
 * codes. Writing changes the project: emptied tables stay empty, and the layout flags are left in
 * the version 3 form.
 */
#include "korvex/files/data_file_writer.h"

#include <locale>
#include <string>

#include "korvex/numeric/number_text.h"
#include "korvex/project/soil_parameter_places.h"

namespace korvex::project {
namespace {

using tables::TGridTable;

// Kept as a named constant so the separator between most columns of a record can be changed in one
// place.
constexpr char kTab = '\t';
// Written for every soil parameter place that has no value, so each parameter line still holds one
// entry per place.
constexpr const char* kEmptyPlace = "0.0  ";

// Used only for values this writer scales; cells written unchanged go out as their stored text
// instead.
std::string Real(long double x) {
  return numeric::FormatGeneral(x, numeric::kCellDigits);
}

// A scalar of the project: read back exactly (see FileText).
std::string Scalar(double x) {
  return numeric::FileText(x);
}

// The file's numbers never follow the user's locale (no digit grouping,
// "." for decimals); the caller's stream gets its locale back.
class ClassicLocale {
 public:
  // imbue returns the stream's previous locale, which is kept in saved_ and put back by the
  // destructor.
  explicit ClassicLocale(std::ostream& out)
      : out_(out), saved_(out.imbue(std::locale::classic())) {}
  ~ClassicLocale() { out_.imbue(saved_); }
  ClassicLocale(const ClassicLocale&) = delete;
  ClassicLocale& operator=(const ClassicLocale&) = delete;

 private:
  std::ostream& out_;
  std::locale saved_;
};

// Selects the title line and, for kLongTerm, the long-term distributed loads and soil layers.
enum class ProblemKind { kSingle, kLongTerm, kStage };

// Holds the stream and the project by reference; a new writer is made for each problem written.
class ProblemWriter {
 public:
  ProblemWriter(std::ostream& out, TProgramData& project, ProblemKind kind)
      : out_(out), p_(project), t_(project.Tables()), kind_(kind) {}

  // terminator is the last line of the problem: 9 when a long-term problem follows, 0 after the
  // last problem, or the stage number in a stage file.
  void Write(int terminator) {
    const bool long_term = kind_ == ProblemKind::kLongTerm;
    NormalizeForWrite(p_);
    const ProblemCodes codes = DeriveProblemCodes(p_, long_term);
    const bool english = p_.UnitSystem() == 1;
    const bool si = p_.UnitSystem() == 2;

    // From stage 2 on, the first line names the stage, e.g. " Stage No : 3". Stage 1 keeps the
    // title, which JoinStageFiles also puts on the first line of a joined file.
    if (kind_ == ProblemKind::kStage && p_.CurrentStage >= 2)
      out_ << " Stage No : " << p_.CurrentStage << '\n';
    else
      out_ << p_.Title << '\n';

    // Record 2.
    out_ << p_.UnitSystem() << ' ' << t_.Restraints().RowCount() << kTab
         << t_.WallStiffness().RowCount() << kTab << t_.PYModificationFactors().RowCount() << kTab
         << codes.kep << kTab << codes.kpy << ' ' << t_.ExternalPYCurves().RowCount() << ' '
         << p_.StageCount << ' ' << codes.nmei << ' ' << codes.ntie << '\n';
    // Record 3.
    out_ << p_.NodeCount << ' ' << Scalar(p_.IncrementLength) << kTab << Scalar(p_.MaxDeflection)
         << kTab << Scalar(p_.ClosureTolerance) << kTab << Scalar(p_.FreeHeight) << kTab
         << Scalar(p_.ActiveWidth) << '\n';

    Rows(t_.Restraints(), {0, 1, 2, 3});     // record 4
    Rows(t_.WallStiffness(), {0, 1, 2, 3});  // record 5
    out_ << t_.ConcentratedLoads().RowCount() << '\n';
    Rows(t_.ConcentratedLoads(), {0, 1, 2, 3, 4, 5});  // record 6a
    out_ << t_.Springs().RowCount() << '\n';
    Rows(t_.Springs(), {1, 2, 0, 3, 4});  // record 7a: nodes first

    // Record 8: the area is held in mm^2 in SI, written in m^2.
    const TGridTable& tie = t_.Tiebacks();
    // ntie is 0 when tiebacks are off, and otherwise equals the row count that DeriveProblemCodes
    // read.
    for (int r = 0; r < codes.ntie && r < tie.RowCount(); ++r) {
      for (int c = 0; c < 7; ++c) {
        if (c) out_ << kTab;
        // Column 1 is the area. For example, 645 mm^2 in the table is written as 0.000645.
        if (c == 1 && si)
          out_ << Real(tie.Cell(c, r).GetReal() / 1000000);
        else
          out_ << tie.Cell(c, r).GetText();
      }
      out_ << '\n';
    }

    // Record 9: depths in feet in the table, inches in the file.
    const TGridTable& mod = t_.PYModificationFactors();
    // For example, a depth of 2.5 ft is written as 30.
    for (int r = 0; r < mod.RowCount(); ++r)
      out_ << (english ? Real(mod.Cell(0, r).GetReal() * 12) : mod.Cell(0, r).GetText()) << kTab
           << mod.Cell(1, r).GetText() << kTab << mod.Cell(2, r).GetText() << '\n';

    // Record 10: user-specified pressure (feet and lb/ft in the table).
    if (codes.kep == 1) {
      const TGridTable& dist = long_term ? t_.LongTermDistributedLoads() : t_.DistributedLoads();
      out_ << dist.RowCount() << '\n';
      for (int r = 0; r < dist.RowCount(); ++r) {
        // Depth is multiplied by 12 and pressure divided by 12. For example, a row of 10 ft and
        // 120 lb/ft is written as 120 and 10.
        if (english)
          out_ << Real(dist.Cell(0, r).GetReal() * 12) << kTab
               << Real(dist.Cell(1, r).GetReal() / 12) << '\n';
        else
          out_ << dist.Cell(0, r).GetText() << kTab << dist.Cell(1, r).GetText() << '\n';
      }
    }

    // Records 11 to 14 are needed only when the program computes the earth pressure (kep 2 or 3)
    // or generates p-y curves (kpy 2).
    if (codes.kep == 2 || codes.kep == 3 || codes.kpy == 2) {
      out_ << Scalar(p_.FreeHeight) << kTab << Scalar(p_.ActiveWidth) << kTab << Scalar(p_.PYWidth)
           << kTab << Scalar(p_.WaterDepthBackfill) << kTab << Scalar(p_.WaterDepthExcavation)
           << kTab << Scalar(p_.ActivePressureFactor) << kTab << p_.PressureSwitch << kTab
           << Scalar(p_.BackfillSlope) << '\n';
      out_ << Scalar(p_.SurchargeAtTop);
      // Each legacy surcharge value follows the surcharge at the top on the same line.
      for (double x : p_.LegacySurcharge) out_ << kTab << Scalar(x);
      out_ << '\n';
      out_ << t_.Surcharges().RowCount() << '\n';
      Rows(t_.Surcharges(), {0, 1, 2, 3});  // record 13a
      Layers(long_term ? t_.LongTermSoilLayers() : t_.SoilLayers(), english, long_term);
    }

    // Record 15.
    const TGridTable& sets = t_.ExternalPYCurves();
    // Each curve set is written as a header line carrying its point count, then one line per
    // point. A set without a subtable is written with 0 points and no point lines.
    if (p_.ApplyExternalPYCurves) {
      for (int r = 0; r < sets.RowCount(); ++r) {
        const TGridTable* curve = sets.Cell(1, r).GetSubTable();
        const int points = curve ? curve->RowCount() : 0;
        out_ << sets.Cell(0, r).GetText() << kTab << points << kTab << sets.Cell(2, r).GetText()
             << kTab << sets.Cell(3, r).GetText() << '\n';
        if (curve) Rows(*curve, {0, 1});
      }
    }
    // Record 16.
    const TGridTable& mei = t_.MEICurves();
    // nmei is the MEI row count when MEI curves are applied, otherwise 0, so nothing is written
    // for them.
    for (int r = 0; r < codes.nmei; ++r) {
      const TGridTable* curve = mei.Cell(2, r).GetSubTable();
      const int points = curve ? curve->RowCount() : 0;
      out_ << mei.Cell(0, r).GetText() << kTab << mei.Cell(1, r).GetText() << kTab << points
           << '\n';
      if (curve) Rows(*curve, {0, 1});
    }
    out_ << terminator << '\n';
    // The record 2 just written carries the MEI and tieback counts, so the project now matches the
    // version 3 layout.
    p_.IsVersion3 = p_.HasMEICount = p_.HasTiebackCount = true;
  }

 private:
  // One line per row: the texts of the listed columns, tab separated.
  void Rows(const TGridTable& table, std::initializer_list<int> columns) {
    // The columns are written in the order the caller lists them, which need not be the table's
    // order.
    for (int r = 0; r < table.RowCount(); ++r) {
      bool first = true;
      for (int c : columns) {
        if (!first) out_ << kTab;
        first = false;
        out_ << table.Cell(c, r).GetText();
      }
      out_ << '\n';
    }
  }

  // Records 14 and 14a.
  void Layers(const TGridTable& layers, bool english, bool long_term) {
    // Each layer gets a line with its type and depth, then two lines of values, taken from rows 0
    // and 1 of the layer's parameter subtable. PlacesOfSoilType maps each place to a column of
    // that subtable.
    out_ << layers.RowCount() << '\n';
    for (int r = 0; r < layers.RowCount(); ++r) {
      const int type = layers.Cell(kLayerTypeColumn, r).GetInteger();
      const auto depth = layers.Cell(kLayerDepthColumn, r);
      out_ << type << ' ' << (english ? Real(depth.GetReal() * 12) : depth.GetText()) << " \n";
      const TGridTable* params = layers.Cell(kLayerParametersColumn, r).GetSubTable();
      const SoilParameterPlaces& places = PlacesOfSoilType(type);
      for (int row = 0; row < 2; ++row) {
        for (int place = 0; place < kSoilParameterPlaces; ++place) {
          const SoilPlace& sp = places[static_cast<std::size_t>(place)];
          // In the long-term problem, the coefficient place of types 1 to 5 is written empty
          // whatever the table holds.
          const bool skipped = long_term && place == kCoefficientPlace && type <= 5;
          // A place is written empty if it has no column for this type, the subtable or row is
          // missing, or the column lies beyond the subtable.
          if (sp.column < 0 || skipped || !params || row >= params->RowCount() ||
              sp.column >= params->ColumnCount()) {
            out_ << kEmptyPlace;
            continue;
          }
          const auto cell = params->Cell(sp.column, row);
          // In English units the table value is divided by its quantity's factor. Where the factor
          // is 1, the stored text is written unchanged.
          const long double factor = english ? EnglishTableFactor(sp.quantity) : 1;
          out_ << (factor == 1 ? cell.GetText() : Real(cell.GetReal() / factor)) << ' ';
        }
        out_ << '\n';
      }
    }
  }

  std::ostream& out_;
  TProgramData& p_;
  ProjectTables& t_;
  ProblemKind kind_;
};

}  // namespace

// User pressure sets kep to 1 and clears EarthPressureFromFile. Otherwise, generating p-y curves
// or reading pressure from a file takes EarthPressureOption. In the long-term problem any nonzero
// option becomes 2, e.g. option 3 gives 2. Generating p-y curves wins over external curves for
// kpy.
ProblemCodes DeriveProblemCodes(TProgramData& p, bool long_term) {
  ProblemCodes codes;
  if (p.UserEarthPressure) {
    p.EarthPressureFromFile = false;
    codes.kep = 1;
  } else if (p.GeneratePYCurves || p.EarthPressureFromFile) {
    // Option 0 (a file without earth pressure) stays 0 in both problems.
    codes.kep = long_term && p.EarthPressureOption != 0 ? 2 : p.EarthPressureOption;
  }
  const ProjectTables& t = p.Tables();
  // External curves applied without a set are none: the reader takes the
  // option from the sets, so a file that said 1 would not save as it reads.
  const bool external = p.ApplyExternalPYCurves && t.ExternalPYCurves().RowCount() > 0;
  codes.kpy = p.GeneratePYCurves ? 2 : external ? 1 : 0;
  codes.nmei = p.ApplyMEICurves ? t.MEICurves().RowCount() : 0;
  codes.ntie = p.ApplyTiebacks ? t.Tiebacks().RowCount() : 0;
  return codes;
}

// Empties, in the project itself and not only in the file, every table whose option is off, so
// their counts in record 2 are 0.
void NormalizeForWrite(TProgramData& p) {
  const ProjectTables& t = p.Tables();
  if (!p.ApplyConcentratedLoads) t.ConcentratedLoads().SetRowCount(0);
  if (!p.ApplyRestraints) t.Restraints().SetRowCount(0);
  if (!p.ApplyExternalPYCurves) t.ExternalPYCurves().SetRowCount(0);
  if (!p.ApplyPYModification) t.PYModificationFactors().SetRowCount(0);
  if (!p.ApplyLateralSprings) t.Springs().SetRowCount(0);
  if (!p.ApplyTiebacks) t.Tiebacks().SetRowCount(0);
  if (!p.ApplyAdditionalSurcharge) t.Surcharges().SetRowCount(0);
  TGridTable& stiffness = t.WallStiffness();
  // Sets column 2 of the last wall-stiffness row to 1 before every write, whatever the user
  // entered there.
  if (stiffness.RowCount() > 0) stiffness.Cell(2, stiffness.RowCount() - 1).SetInteger(1);
}

void WriteWholeFile(std::ostream& out, TProgramData& project) {
  // A single locale guard covers both problems, so they are written with the same number format.
  const ClassicLocale classic(out);
  // Stored in the project as well as written as the first problem's terminator.
  project.NextCaseCode = project.LongTermAnalysis ? 9 : 0;
  ProblemWriter(out, project, ProblemKind::kSingle).Write(project.NextCaseCode);
  if (project.LongTermAnalysis) ProblemWriter(out, project, ProblemKind::kLongTerm).Write(0);
}

void WriteStageFile(std::ostream& out, TProgramData& project) {
  const ClassicLocale classic(out);
  ProblemWriter(out, project, ProblemKind::kStage).Write(project.CurrentStage);
}

}  // namespace korvex::project
