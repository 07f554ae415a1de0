/*
 * Writes result graphs into an .xlsx workbook through libxlsxwriter. WriteWorkbook makes two
 * temporary files beside the target. BuildWorkbook lays out the Legend, then one data sheet and
 * one chart sheet per graph in the raw file. After closing, the raw file is rewritten into the
 * styled file with StyleLegends editing chart parts. Only the styled file is renamed over the
 * target. Every failure throws ExportError and removes both temporary files.
 */
#include "korvex/export/workbook_writer.h"

#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "korvex/numeric/number_text.h"
#include "zip_rewrite.h"

namespace korvex::exporting {

// The padding spaces are kept on purpose: FittedWidth sizes each Legend column from them.
const char* const kLegendHeadings[5] = {
    "     N    ",
    "                             Plot Name                             ",
    "  Sheet Name  ",
    "  Chart Name  ",
    "          Status          ",
};

std::string ColumnLetters(int n) {
  if (n < 1 || n > 702) return {};
  // 64 + n maps 1 to 'A' and 26 to 'Z'.
  if (n <= 26) return std::string(1, static_cast<char>(64 + n));
  // For example, 27 gives 26 / 26 = 1 → 'A' and 26 % 26 = 0 → 'A', so "AA". 702 gives 701 / 26 =
  // 27? No: 701 / 26 = 26 → 'Z' and 701 % 26 = 25 → 'Z', so "ZZ".
  return {static_cast<char>(64 + (n - 1) / 26), static_cast<char>(65 + (n - 1) % 26)};
}

namespace {

// First data row (1-based) of a data sheet.
constexpr int kFirstDataRow = 6;

// Column width that fits a heading as a spreadsheet's auto-fit would: blanks
// are about three sevenths of a digit wide.
double FittedWidth(const std::string& text) {
  // For example, "  Sheet Name  " has 14 characters, 5 of them blanks, giving 9 + 15/7 + 1 ≈
  // 12.14.
  const auto blanks = static_cast<double>(std::count(text.begin(), text.end(), ' '));
  const auto others = static_cast<double>(text.size()) - blanks;
  return others + blanks * 3.0 / 7.0 + 1.0;
}

void Check(lxw_error error, const std::string& what) {
  if (error != LXW_NO_ERROR) throw ExportError(what + ": " + lxw_strerror(error));
}

// The value as written with 15 significant digits.
double Rounded(double x) {
  // Printing to 15 significant digits and parsing back stores the same value the text shows.
  return std::strtod(numeric::FormatGeneral(static_cast<long double>(x), 15).c_str(), nullptr);
}

void WriteValue(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, double x) {
  if (std::isfinite(x)) {
    worksheet_write_number(ws, row, col, Rounded(x), nullptr);
  } else {
    // Infinities and NaN cannot be stored as numbers, so they go in as text.
    worksheet_write_string(ws, row, col, numeric::FormatGeneral(x, 15).c_str(), nullptr);
  }
}

std::size_t PointCount(const ExportLine& line) {
  // Mismatched vectors are cut to the shorter length, so no index passes either end.
  return std::min(line.x.size(), line.y.size());
}

// Gives the chart legends the border and fill the library cannot set: black
// line, white interior.
void StyleLegends(const std::string& name, std::string& xml) {
  // Only chart parts are edited; every other part passes through unchanged.
  if (name.rfind("xl/charts/chart", 0) != 0) return;
  static const std::string kStyle =
      "<c:spPr><a:solidFill><a:srgbClr val=\"FFFFFF\"/></a:solidFill>"
      "<a:ln><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:ln></c:spPr>";
  const std::size_t legend = xml.find("<c:legend>");
  if (legend == std::string::npos) return;
  const std::size_t end = xml.find("</c:legend>", legend);
  if (end == std::string::npos) return;
  // spPr precedes the legend's text properties.
  std::size_t at = xml.find("<c:txPr>", legend);
  // With no txPr inside this legend, the style goes just before the closing tag.
  if (at == std::string::npos || at > end) at = end;
  xml.insert(at, kStyle);
}

// A unique empty file beside `target`.
std::string TemporaryBeside(const std::filesystem::path& target) {
  std::string pattern = target.string() + ".XXXXXX";
  // mkstemp creates the file and replaces the XXXXXX in place. On failure, errno is left for the
  // caller's message.
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return {};
  close(fd);
  return pattern;
}

void BuildWorkbook(lxw_workbook* wb, const std::vector<ExportGraph>& graphs) {
  lxw_worksheet* legend = workbook_add_worksheet(wb, kLegendSheet);
  if (legend == nullptr) throw ExportError("The Legend sheet cannot be added.");
  lxw_format* heading = workbook_add_format(wb);
  format_set_bold(heading);
  format_set_align(heading, LXW_ALIGN_VERTICAL_CENTER);
  // Headings sit in row 2, columns B to F; libxlsxwriter rows and columns are zero-based.
  for (lxw_col_t c = 0; c < 5; ++c) {
    worksheet_write_string(legend, 1, static_cast<lxw_col_t>(c + 1), kLegendHeadings[c], heading);
    worksheet_set_column(legend, static_cast<lxw_col_t>(c + 1), static_cast<lxw_col_t>(c + 1),
                         FittedWidth(kLegendHeadings[c]), nullptr);
  }
  // Zero-based row n + 1 is spreadsheet row n + 2, so the numbering starts in B3.
  for (std::size_t n = 1; n <= graphs.size(); ++n)
    worksheet_write_number(legend, static_cast<lxw_row_t>(n + 1), 1, static_cast<double>(n),
                           nullptr);

  lxw_chartsheet* last_chart = nullptr;
  for (std::size_t n = 1; n <= graphs.size(); ++n) {
    const ExportGraph& g = graphs[n - 1];
    const std::string page = "Page_" + std::to_string(n);
    const std::string plot = "Plot_" + std::to_string(n);
    // Line k fills columns 2k + 1 and 2k + 2, so the last column is twice the line count, and
    // ColumnLetters reaches only 702.
    if (2 * g.lines.size() > 702)
      throw ExportError("The graph \"" + g.caption + "\" has more lines than a sheet can hold.");

    const auto row = static_cast<lxw_row_t>(n + 1);
    worksheet_write_string(legend, row, 2, g.caption.c_str(), nullptr);
    Check(worksheet_write_url_opt(legend, row, 3, ("internal:" + page + "!A1").c_str(), nullptr,
                                  page.c_str(), nullptr),
          "The link to " + page + " cannot be written");
    worksheet_write_string(legend, row, 4, plot.c_str(), nullptr);
    worksheet_write_string(legend, row, 5, kStatusComplete, nullptr);

    lxw_worksheet* data = workbook_add_worksheet(wb, page.c_str());
    if (data == nullptr) throw ExportError("The sheet " + page + " cannot be added.");
    worksheet_write_string(data, 0, 0, g.caption.c_str(), nullptr);
    worksheet_write_string(data, 1, 0, "X", nullptr);
    worksheet_write_string(data, 1, 1, g.x_caption.c_str(), nullptr);
    worksheet_write_string(data, 2, 0, "Y", nullptr);
    worksheet_write_string(data, 2, 1, g.y_caption.c_str(), nullptr);
    Check(worksheet_write_url_opt(data, 0, 6, "internal:Legend!A1", nullptr, kLegendLinkText,
                                  nullptr),
          "The link to the Legend cannot be written");

    lxw_chart* chart = workbook_add_chart(wb, LXW_CHART_SCATTER_STRAIGHT_WITH_MARKERS);
    if (chart == nullptr) throw ExportError("The chart " + plot + " cannot be added.");
    for (std::size_t k = 0; k < g.lines.size(); ++k) {
      const ExportLine& line = g.lines[k];
      const auto col = static_cast<lxw_col_t>(2 * k);
      worksheet_write_string(data, 3, col, line.name.c_str(), nullptr);
      // Each column names its quantity and unit ("Deflection (in)").
      worksheet_write_string(data, 4, col, g.x_caption.empty() ? "X" : g.x_caption.c_str(),
                             nullptr);
      worksheet_write_string(data, 4, col + 1, g.y_caption.empty() ? "Y" : g.y_caption.c_str(),
                             nullptr);
      const std::size_t count = PointCount(line);
      for (std::size_t i = 0; i < count; ++i) {
        // Zero-based row 5 is spreadsheet row 6, matching the $6 in the ranges below.
        const auto r = static_cast<lxw_row_t>(kFirstDataRow - 1 + i);
        WriteValue(data, r, col, line.x[i]);
        WriteValue(data, r, col + 1, line.y[i]);
      }
      // A line without points still gets its series, over its first (empty)
      // data row: the chart then shows it empty rather than failing.
      const std::string last =
          std::to_string(kFirstDataRow - 1 + static_cast<int>(std::max<std::size_t>(count, 1)));
      const std::string xs = ColumnLetters(static_cast<int>(col) + 1);
      const std::string ys = ColumnLetters(static_cast<int>(col) + 2);
      // For example, 3 points in columns A and B give "=Page_1!$A$6:$A$8". With no points, last is
      // "6".
      const std::string x_range = "=" + page + "!$" + xs + "$6:$" + xs + "$" + last;
      const std::string y_range = "=" + page + "!$" + ys + "$6:$" + ys + "$" + last;
      lxw_chart_series* series = chart_add_series(chart, x_range.c_str(), y_range.c_str());
      if (series == nullptr) throw ExportError("A series of " + plot + " cannot be added.");
      chart_series_set_name(series, line.name.c_str());
    }
    // Writing this empty series keeps the chart valid when a graph has no lines.
    if (g.lines.empty()) {
      // A chart needs a series: an empty one over A6 and B6.
      const std::string x_range = "=" + page + "!$A$6:$A$6";
      const std::string y_range = "=" + page + "!$B$6:$B$6";
      if (chart_add_series(chart, x_range.c_str(), y_range.c_str()) == nullptr)
        throw ExportError("A series of " + plot + " cannot be added.");
    }
    chart_title_off(chart);
    chart_axis_set_name(chart->x_axis, g.x_caption.c_str());
    chart_axis_set_name(chart->y_axis, g.y_caption.c_str());
    chart_axis_major_gridlines_set_visible(chart->x_axis, LXW_TRUE);
    chart_axis_major_gridlines_set_visible(chart->y_axis, LXW_TRUE);
    // Reversing the value axis makes depth increase downwards.
    if (g.depth_graph) chart_axis_set_reverse(chart->y_axis);

    lxw_chartsheet* sheet = workbook_add_chartsheet(wb, plot.c_str());
    if (sheet == nullptr) throw ExportError("The chart sheet " + plot + " cannot be added.");
    Check(chartsheet_set_chart(sheet, chart), "The chart " + plot + " cannot be placed");
    last_chart = sheet;
  }
  // The last chart sheet is the one shown when the workbook opens.
  if (last_chart != nullptr) chartsheet_activate(last_chart);
}

}  // namespace

void WriteWorkbook(const std::string& path, const std::vector<ExportGraph>& graphs) {
  // Refusing here, before any temporary file exists, leaves the target untouched.
  if (graphs.empty()) throw ExportError("No graph was chosen for the workbook.");
  const std::filesystem::path target(path);
  const std::string cannot = "The workbook \"" + path + "\" cannot be written";
  std::error_code ec;
  // The error code is ignored: a path that cannot be examined just proceeds to the write attempt.
  if (std::filesystem::is_directory(target, ec)) throw ExportError(cannot + ": it is a folder.");

  // Both temporary files sit beside the target so that the final rename
  // stays within one file system.
  const std::string raw = TemporaryBeside(target);
  if (raw.empty()) throw ExportError(cannot + ": " + std::strerror(errno) + ".");
  const std::string styled = TemporaryBeside(target);
  if (styled.empty()) {
    // errno is saved before remove, which could overwrite it.
    const int error = errno;
    std::filesystem::remove(raw, ec);
    throw ExportError(cannot + ": " + std::strerror(error) + ".");
  }
  try {
    lxw_workbook* wb = workbook_new(raw.c_str());
    if (wb == nullptr) throw ExportError(cannot + ".");
    try {
      BuildWorkbook(wb, graphs);
    } catch (...) {
      // Closing frees the workbook before the error is passed on; the half-written raw file is
      // removed by the outer handler.
      workbook_close(wb);
      throw;
    }
    const lxw_error closed = workbook_close(wb);
    if (closed != LXW_NO_ERROR) throw ExportError(cannot + ": " + lxw_strerror(closed) + ".");
    try {
      // RewriteZip receives StyleLegends to change the legends in chart parts.
      detail::RewriteZip(raw, styled, StyleLegends);
    } catch (const std::runtime_error& e) {
      throw ExportError(cannot + ": " + e.what() + ".");
    }
    // The temporary file was made private; the workbook gets the usual
    // permissions of a new file.
    const mode_t mask = umask(0);
    umask(mask);
    std::filesystem::permissions(styled, static_cast<std::filesystem::perms>(0666 & ~mask), ec);
    // The rename replaces any existing target in one step.
    std::filesystem::rename(styled, target, ec);
    if (ec) throw ExportError(cannot + ": " + ec.message() + ".");
  } catch (...) {
    // Both temporary names are removed on any failure; a missing file only sets ec.
    std::filesystem::remove(raw, ec);
    std::filesystem::remove(styled, ec);
    throw;
  }
  // Only the raw file remains to remove, since the styled file now carries the target's name.
  std::filesystem::remove(raw, ec);
}

}  // namespace korvex::exporting
