#include "korvex/files/data_file_reader.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

#include "korvex/project/soil_parameter_places.h"
#include "korvex/tables/float_column.h"
#include "korvex/tables/table_error.h"
#include "korvex/tables/word_reader.h"

namespace korvex::project {
namespace {

using tables::InputOutputError;
using tables::TGridTable;
using tables::TWordReader;

constexpr const char* kIncomplete = "This file is either invalid or incomplete.";

// 2015 = 1, 2013 = 2, 3.0 = 3, 2.0 = 4; anything else reads like 2.0.
int LayoutNumber(FileVersion version) {
  const int v = static_cast<int>(version);
  return v >= 1 && v <= 4 ? v : 4;
}

std::size_t CountWords(const std::string& text) {
  std::size_t n = 0;
  bool in_word = false;
  for (const char ch : text) {
    const bool blank = static_cast<unsigned char>(ch) <= 32;
    if (!blank && !in_word) ++n;
    in_word = !blank;
  }
  return n;
}

std::string ReadAll(std::istream& in) {
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw InputOutputError("Cannot open file " + path);
  return ReadAll(in);
}

enum class Problem { kFirst, kLongTerm, kStage };

class ProblemReader {
 public:
  ProblemReader(TWordReader& reader, std::size_t words, TProgramData& project, int layout)
      : r_(reader), words_(words), p_(project), t_(project.Tables()), v_(layout) {}

  // Records 1 to 16 and, except for a 2.0 file, the terminator.
  void Read(Problem problem) {
    const bool long_term = problem == Problem::kLongTerm;
    ReadTitle(problem);
    const Control control = ReadControl(problem);
    ReadWallIncrementsAndLimits();
    ReadNodeRecords(long_term);
    ReadTiebacks(control);
    ReadPYModifications(control);
    if (control.kep == 1) ReadDistributedLoads(long_term, control);
    if (control.kep > 1 || control.kpy > 1) ReadSoilRecords(long_term, control.english, control.si);
    ReadPYCurveSets(long_term, control);
    if (p_.ApplyMEICurves) ReadMEICurves(control);
    if (v_ <= 3) ReadTerminator(problem);
  }

 private:
  enum Kind { kInt, kReal };

  // What record 2 holds and the records after it depend on: the unit
  // system, the earth pressure and p-y curve codes, and the row counts of
  // the records that have no count of their own.
  struct Control {
    bool english = false, si = false;
    int kep = 0, kpy = 0;
    int npymod = 0, npyset = 0, nmei = 0, ntie = 0;
  };

  // Record 1.
  void ReadTitle(Problem problem) {
    const std::string title = r_.ReadLine();
    // The title is the project's: a stage file holds it (stage 1) or its
    // stage line, and neither replaces the one shown.
    if (problem != Problem::kStage) p_.Title = title;
  }

  // Record 2.
  Control ReadControl(Problem problem) {
    const bool first = problem == Problem::kFirst;
    const bool long_term = problem == Problem::kLongTerm;
    Control c;
    p_.SetUnitSystem(r_.ReadInteger());
    c.english = p_.UnitSystem() == 1;
    c.si = p_.UnitSystem() == 2;
    const int nbc = Count(t_.Restraints());
    Count(t_.WallStiffness());
    c.npymod = Count(t_.PYModificationFactors());
    // The codes choose which records follow: one outside its range would be
    // saved as given and read back as a different problem.
    c.kep = r_.ReadInteger();
    if (c.kep < 0 || c.kep > 3)
      LineError("An earth pressure code from 0 to 3 was expected but not found.");
    c.kpy = r_.ReadInteger();
    if (c.kpy < 0 || c.kpy > 2)
      LineError("A p-y curve code from 0 to 2 was expected but not found.");
    if (!long_term) {
      p_.ApplyRestraints = nbc > 0;
      p_.EarthPressureOption = c.kep;
      p_.EarthPressureFromFile = c.kep > 1;
      // With KEP 0 the option stays 0, so generated curves without earth
      // pressure are written back as they were read.
      p_.GeneratePYCurves = c.kpy == 2;
      if (c.kpy == 1) p_.ApplyExternalPYCurves = true;
      if (c.kpy == 0) p_.ApplyExternalPYCurves = false;
      if (c.kep != 1) p_.UserEarthPressure = false;
      p_.LongTermAnalysis = false;
    }
    c.npyset = Count(t_.ExternalPYCurves());
    // Each option follows its count, so a stage without tiebacks (say) does
    // not keep the option of the stage shown before.
    if (!long_term) {
      if (c.npyset > 0) p_.ApplyExternalPYCurves = true;
      p_.ApplyPYModification = c.npymod > 0;
    }
    if (v_ <= 3) {
      const int stages = r_.ReadInteger();
      if (first) p_.StageCount = std::clamp(stages, 1, kMaxStages);
    }
    if (v_ <= 2) {
      c.nmei = Count(t_.MEICurves());
      if (!long_term) p_.ApplyMEICurves = c.nmei > 0;
    }
    if (v_ == 1) {
      c.ntie = Count(t_.Tiebacks());
      if (!long_term) p_.ApplyTiebacks = c.ntie > 0;
    }
    return c;
  }

  // Record 3. Its sixth value is ActiveWidth, which record 11 repeats; a
  // file without record 11 has it only here.
  void ReadWallIncrementsAndLimits() {
    p_.NodeCount = r_.ReadInteger();
    p_.IncrementLength = r_.ReadReal();
    p_.MaxDeflection = r_.ReadReal();
    p_.ClosureTolerance = r_.ReadReal();
    p_.FreeHeight = r_.ReadReal();
    if (v_ == 1) p_.ActiveWidth = r_.ReadReal();
  }

  // Records 4 to 7: restraints, wall sections, concentrated loads and
  // lateral springs (the last two with their counts).
  void ReadNodeRecords(bool long_term) {
    ReadRows(t_.Restraints(), {kInt, kInt, kReal, kReal}, {0, 1, 2, 3});
    ReadRows(t_.WallStiffness(), {kInt, kInt, kInt, kReal}, {0, 1, 2, 3});
    const int ncl = Count(t_.ConcentratedLoads());
    if (!long_term) p_.ApplyConcentratedLoads = ncl > 0;
    ReadRows(t_.ConcentratedLoads(), {kInt, kInt, kInt, kReal, kReal, kReal}, {0, 1, 2, 3, 4, 5});
    const int nspr = Count(t_.Springs());
    if (!long_term) p_.ApplyLateralSprings = nspr > 0;
    ReadRows(t_.Springs(), {kInt, kInt, kInt, kReal, kReal}, {1, 2, 0, 3, 4});
  }

  // Record 8: six or seven values; the area is m^2 in SI files, mm^2 in
  // the table.
  void ReadTiebacks(const Control& c) {
    TGridTable& tie = t_.Tiebacks();
    for (int row = 0; row < c.ntie; ++row) {
      for (int column = 0; column < 6; ++column) {
        const double x = r_.ReadReal();
        tie.Cell(column, row).SetReal(column == 1 && c.si ? x * 1000000.0L : x);
      }
      // A row without prestress gets the column default, not the value the
      // row held before (a stage file reads into the tables as they are).
      const auto prestress = tie.Cell(6, row);
      if (r_.WordCount() > 6)
        prestress.SetReal(r_.ReadReal());
      else if (const auto* column = dynamic_cast<const tables::TFloatColumn*>(&tie.Column(6)))
        prestress.SetReal(column->Default());
    }
  }

  // Record 9: inches in English files, feet in the table.
  void ReadPYModifications(const Control& c) {
    TGridTable& mod = t_.PYModificationFactors();
    for (int row = 0; row < c.npymod; ++row) {
      const double depth = r_.ReadReal();
      mod.Cell(0, row).SetReal(c.english ? depth / 12.0L : depth);
      mod.Cell(1, row).SetReal(r_.ReadReal());
      mod.Cell(2, row).SetReal(r_.ReadReal());
    }
  }

  // Record 10: the earth pressure given as loads with depth.
  void ReadDistributedLoads(bool long_term, const Control& c) {
    TGridTable& dist = long_term ? t_.LongTermDistributedLoads() : t_.DistributedLoads();
    const int ndist = Count(dist);
    for (int row = 0; row < ndist; ++row) {
      const double depth = r_.ReadReal();
      const double load = r_.ReadReal();
      dist.Cell(0, row).SetReal(c.english ? depth / 12.0L : depth);
      dist.Cell(1, row).SetReal(c.english ? load * 12.0L : load);
    }
    if (!long_term) {
      p_.EarthPressureOption = 1;
      p_.UserEarthPressure = ndist > 0;
    }
  }

  // Record 15: the external p-y curve sets.
  void ReadPYCurveSets(bool long_term, const Control& c) {
    TGridTable& sets = t_.ExternalPYCurves();
    for (int row = 0; row < c.npyset; ++row) {
      sets.Cell(0, row).SetInteger(r_.ReadInteger());
      const int points = ReadCountValue();
      if (v_ <= 2) {
        sets.Cell(2, row).SetReal(r_.ReadReal());
        sets.Cell(3, row).SetReal(r_.ReadReal());
      } else {
        sets.Cell(2, row).SetReal(1.0);
        sets.Cell(3, row).SetReal(1.0);
      }
      ReadCurve(sets.Cell(1, row).GetSubTable(), points);
    }
    if (!long_term) p_.ApplyExternalPYCurves = c.npyset > 0;
  }

  // Record 16: the moment-EI curves.
  void ReadMEICurves(const Control& c) {
    TGridTable& mei = t_.MEICurves();
    for (int row = 0; row < c.nmei; ++row) {
      mei.Cell(0, row).SetInteger(r_.ReadInteger());
      mei.Cell(1, row).SetInteger(r_.ReadInteger());
      ReadCurve(mei.Cell(2, row).GetSubTable(), ReadCountValue());
    }
  }

  // Record 17: what follows the problem; in a first problem, 9 is the
  // long-term problem after it.
  void ReadTerminator(Problem problem) {
    p_.NextCaseCode = r_.ReadInteger();
    if (problem == Problem::kStage) {
      p_.LongTermAnalysis = p_.NextCaseCode == 9;
    } else if (problem == Problem::kFirst && p_.NextCaseCode == 9) {
      // The rest of the terminator's line, then the long-term problem.
      r_.ReadLine();
      Read(Problem::kLongTerm);
      p_.LongTermAnalysis = true;
    }
  }

  // A value read but out of its range, on the line just read.
  [[noreturn]] void LineError(const std::string& what) const {
    throw InputOutputError("Error on Line " + std::to_string(r_.LineNumber()) + "\n" + what);
  }

  // A row count; one larger than the words left in the file could fill is
  // a file that ends early (and would only cost memory to honour).
  int ReadCountValue() {
    const int n = r_.ReadInteger();
    if (n > 0 && static_cast<std::size_t>(n) > words_)
      LineError("A row count that the rest of the file can fill was expected but not found.");
    return std::max(n, 0);
  }
  int Count(TGridTable& table) {
    const int n = ReadCountValue();
    table.SetRowCount(n);
    return n;
  }

  void ReadRows(TGridTable& table, std::initializer_list<Kind> kinds,
                std::initializer_list<int> columns) {
    for (int row = 0; row < table.RowCount(); ++row) {
      auto column = columns.begin();
      for (const Kind kind : kinds) {
        const auto cell = table.Cell(*column++, row);
        if (kind == kInt)
          cell.SetInteger(r_.ReadInteger());
        else
          cell.SetReal(r_.ReadReal());
      }
    }
  }

  void ReadCurve(TGridTable* curve, int points) {
    if (curve) curve->SetRowCount(points);
    for (int row = 0; row < points; ++row) {
      for (int c = 0; c < 2; ++c) {
        const double x = r_.ReadReal();
        if (curve) curve->Cell(c, row).SetReal(x);
      }
    }
  }

  // Records 11 to 14.
  void ReadSoilRecords(bool long_term, bool english, bool si) {
    p_.FreeHeight = r_.ReadReal();
    p_.ActiveWidth = r_.ReadReal();
    p_.PYWidth = r_.ReadReal();
    p_.WaterDepthBackfill = r_.ReadReal();
    p_.WaterDepthExcavation = r_.ReadReal();
    p_.ActivePressureFactor = r_.ReadReal();
    // A factor of 0.036 (the unit weight of water) stands for an unset one.
    if (p_.ActivePressureFactor == 0.036) p_.ActivePressureFactor = 1.0;
    p_.PressureSwitch = r_.ReadInteger();
    p_.BackfillSlope = r_.ReadReal();
    p_.SurchargeAtTop = r_.ReadReal();
    for (double& x : p_.LegacySurcharge) x = r_.ReadReal();

    TGridTable& surcharge = t_.Surcharges();
    if (v_ <= 2) {
      const int nsur = Count(surcharge);
      if (!long_term) p_.ApplyAdditionalSurcharge = nsur > 0;
      ReadRows(surcharge, {kInt, kReal, kReal, kReal}, {0, 1, 2, 3});
    } else if (p_.LegacySurcharge[0] <= 0) {
      if (!long_term) p_.ApplyAdditionalSurcharge = false;
    } else {
      // One legacy record of point, line and strip load at one distance:
      // three rows. Distance and width are millimetres in the SI table.
      const long double to_table = si ? 1000 : 1;
      surcharge.SetRowCount(3);
      for (int row = 0; row < 3; ++row) {
        surcharge.Cell(0, row).SetInteger(row + 1);
        surcharge.Cell(1, row).SetReal(p_.LegacySurcharge[static_cast<std::size_t>(row) + 1]);
        surcharge.Cell(2, row).SetReal(p_.LegacySurcharge[0] * to_table);
        surcharge.Cell(3, row).SetReal(p_.LegacySurcharge[4] * to_table);
      }
      p_.ApplyAdditionalSurcharge = true;
    }

    // Record 14.
    TGridTable& layers = long_term ? t_.LongTermSoilLayers() : t_.SoilLayers();
    const int nlay = Count(layers);
    long double bottom = 0;
    for (int row = 0; row < nlay; ++row) {
      const int type = r_.ReadInteger();
      if (!IsSoilType(type)) LineError("A soil type from 1 to 7 was expected but not found.");
      layers.Cell(kLayerTypeColumn, row).SetInteger(type);
      const double depth = r_.ReadReal();
      if (v_ == 4) {
        bottom += depth;  // 2.0 files hold thicknesses
        layers.Cell(kLayerDepthColumn, row).SetReal(bottom);
      } else {
        layers.Cell(kLayerDepthColumn, row).SetReal(english ? depth / 12.0L : depth);
      }
      TGridTable* params = layers.Cell(kLayerParametersColumn, row).GetSubTable();
      const SoilParameterPlaces& places = PlacesOfSoilType(type);
      if (v_ == 4) {
        if (type == 7) continue;  // no parameter line for weak rock
        for (int place = 0; place < 5; ++place) {
          const double x = r_.ReadReal();
          for (int prow = 0; prow < 2; ++prow)
            Store(params, places[static_cast<std::size_t>(place)], prow, x, false);
        }
        continue;
      }
      for (int prow = 0; prow < 2; ++prow) {
        for (int place = 0; place < kSoilParameterPlaces; ++place) {
          const double x = r_.ReadReal();
          if (long_term && place == kCoefficientPlace && type <= 5) continue;
          Store(params, places[static_cast<std::size_t>(place)], prow, x, english);
        }
      }
    }
  }

  static void Store(TGridTable* params, const SoilPlace& place, int row, double x, bool english) {
    if (!params || place.column < 0 || place.column >= params->ColumnCount()) return;
    if (row >= params->RowCount()) params->SetRowCount(row + 1);
    params->Cell(place.column, row).SetReal(english ? x * EnglishTableFactor(place.quantity) : x);
  }

  TWordReader& r_;
  std::size_t words_;
  TProgramData& p_;
  ProjectTables& t_;
  int v_;
};

// Empty tables get their minimum rows. A table the file filled keeps its
// rows: padding a p-y set, modification or load table with rows of defaults
// would add loads and curves the file did not have.
void GiveMinimumRows(ProjectTables& tables) {
  for (TGridTable* t : tables.ProjectTableList())
    if (t->RowCount() == 0) t->SetRowCount(t->MinRows());
}

// The place and kind of a token error. The word reader's errors name their
// line and item; reading past the end is named by the file's last line.
// `first_line` is the number of the text's first line in its file.
std::string TokenErrorText(const InputOutputError& e, const TWordReader& reader, int first_line) {
  std::string what = e.what();
  if (what == kIncomplete) {
    const int last = reader.LineCount() + first_line - 1;
    return "Error after Line " + std::to_string(last) +
           ", the end of the file\nMore values were expected. " + kIncomplete;
  }
  constexpr std::string_view kOnLine = "Error on Line ";
  if (first_line > 1 && what.rfind(kOnLine, 0) == 0) {
    std::size_t digits = kOnLine.size();
    while (digits < what.size() && what[digits] >= '0' && what[digits] <= '9') ++digits;
    const int line = std::stoi(what.substr(kOnLine.size(), digits - kOnLine.size()));
    what = std::string(kOnLine) + std::to_string(line + first_line - 1) + what.substr(digits);
  }
  return what;
}

// Runs `read`; the text of a token error, or nothing.
template <class F>
std::optional<std::string> TokenError(const TWordReader& reader, int first_line, F read) {
  try {
    read();
    return std::nullopt;
  } catch (const InputOutputError& e) {
    return TokenErrorText(e, reader, first_line);
  }
}

std::optional<std::string> ReadWholeText(TProgramData& p, const std::string& text,
                                         FileVersion version) {
  const int v = LayoutNumber(version);
  const std::string name = p.DataFileName;
  p.NewProject();
  p.DataFileName = name;
  for (TGridTable* t : p.Tables().ProjectTableList()) t->SetRowCount(0);
  std::istringstream in(text);
  TWordReader reader(in);
  auto error = TokenError(
      reader, 1, [&] { ProblemReader(reader, CountWords(text), p, v).Read(Problem::kFirst); });
  GiveMinimumRows(p.Tables());
  p.SetModified(false);
  p.IsVersion3 = v == 3;
  p.HasMEICount = true;
  p.HasTiebackCount = v == 1;
  return error;
}

std::optional<std::string> ReadStageText(TProgramData& p, const std::string& text, int first_line) {
  const int v = p.HasTiebackCount ? 1 : p.HasMEICount ? 2 : 3;
  std::istringstream in(text);
  TWordReader reader(in);
  auto error = TokenError(reader, first_line, [&] {
    ProblemReader(reader, CountWords(text), p, v).Read(Problem::kStage);
  });
  GiveMinimumRows(p.Tables());
  return error;
}

// Shows a token error in a warning box; true when there was none.
bool Shown(const std::optional<std::string>& error, UserDialogs& dialogs) {
  if (error) dialogs.Warning(*error);
  return !error;
}

}  // namespace

bool ReadWholeFile(TProgramData& project, const std::string& path, FileVersion version,
                   UserDialogs& dialogs) {
  const std::string text = ReadAll(path);
  project.DataFileName = path;
  return Shown(ReadWholeText(project, text, version), dialogs);
}

bool ReadWholeFile(TProgramData& project, std::istream& in, FileVersion version,
                   UserDialogs& dialogs) {
  return Shown(ReadWholeText(project, ReadAll(in), version), dialogs);
}

bool ReadStageFile(TProgramData& project, const std::string& path, UserDialogs& dialogs) {
  return Shown(ReadStageText(project, ReadAll(path), 1), dialogs);
}

bool ReadStageFile(TProgramData& project, std::istream& in, UserDialogs& dialogs) {
  return Shown(ReadStageText(project, ReadAll(in), 1), dialogs);
}

std::optional<std::string> ReadWholeFileText(TProgramData& project, const std::string& text,
                                             FileVersion version) {
  return ReadWholeText(project, text, version);
}

std::optional<std::string> ReadStageFileText(TProgramData& project, const std::string& text,
                                             int first_line) {
  return ReadStageText(project, text, first_line);
}

}  // namespace korvex::project
