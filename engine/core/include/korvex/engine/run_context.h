#pragma once
// The open files and streams of one engine call, shared by the run sequence,
// the input reading and the soil branch.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "korvex/engine/list_reader.h"
#include "korvex/engine/report_writer.h"
#include "korvex/engine/result_files.h"

namespace korvex::engine {

struct RunContext {
  ListReader& data;      // unit 5: the data file
  ReportWriter& report;  // unit 6
  std::ostream& report_stream;
  PlotOut& plot;          // unit 3
  std::ostream& monitor;  // unit 4: the result file
  std::ostream& console;
  // The scratch texts of the soil stage: the pressure file ("bmwall.001")
  // and the curve file ("soildata") as last written, kept in memory.
  std::optional<std::string>& pressure_scratch;
  std::optional<std::string>& curve_scratch;
  // Keep those texts (the entry point writes them into files). Without them
  // nothing formats the scratch texts unless a value would not read back
  // exactly from its field.
  bool keep_scratch = true;
  // Read the values back from the texts even where they can be taken
  // directly (a test seam: the results are the same to the bit).
  bool read_scratch_texts = false;
  // The warnings of the current problem, kept as data.
  std::vector<std::string>* warnings = nullptr;
};

}  // namespace korvex::engine
