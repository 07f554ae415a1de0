#pragma once
// korvex-run --xlsx BOOK.xlsx FILE.kv5d: after the analysis every available
// result graph is written into the workbook BOOK.xlsx, as the desktop
// program's "Export Plots To Excel" writes it.
#include <filesystem>
#include <ostream>

namespace korvex::run {

// Reads the data file's project (with the table definitions `definitions`)
// and its plot file, and writes the workbook. One line to `out` when it is
// written; problems to `err`. False when nothing was written.
bool write_xlsx(const std::filesystem::path& data_file, const std::filesystem::path& plot_file,
                const std::filesystem::path& definitions, const std::filesystem::path& workbook,
                std::ostream& out, std::ostream& err);

inline constexpr const char* kXlsxUsage =
    "       korvex-run --xlsx BOOK.xlsx FILE.kv5d\n"
    "Also writes every available result graph into the workbook BOOK.xlsx: a Legend\n"
    "sheet, then a data sheet (Page_n) and a chart sheet (Plot_n) per graph.\n";

}  // namespace korvex::run
