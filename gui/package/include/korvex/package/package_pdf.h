#pragma once
// The calculation package as a PDF: the blocks of the package (package_model.h)
// laid out on A4 or Letter pages, a title block on every page ("Page n of
// m"), tables split across pages with their header repeated, and the
// figures drawn as vector graphics by the same painters as the side view
// and the graph windows. Text stays text (selectable, fonts embedded).
//
//   PackageFigures figures(source);          // graphs from the analysis
//   WritePackagePdf(BuildPackage(source), figures, "wall.pdf", PaperForLocale(QLocale()));
#include <QLocale>
#include <QRectF>
#include <QString>
#include <optional>
#include <string_view>

#include "korvex/package/package_model.h"
#include "korvex/plots/graph_set.h"
#include "korvex/project/project_tables.h"

class QPainter;

namespace korvex::package {

enum class Paper { kA4, kLetter };

// Letter in the countries that print on it (the United States, Canada,
// Mexico, ...), A4 elsewhere.
Paper PaperForLocale(const QLocale& locale);
// "a4" or "letter" (any case); nothing for anything else.
std::optional<Paper> ParsePaper(std::string_view text);

// Draws the figures of a package: the side view of each stage and the
// result graphs of each problem, one problem's lines at a time. The graphs
// come from the analysis's plot data (AnalysisOptions::keep_texts).
class PackageFigures {
 public:
  // `source` (its projects and analysis) must outlive this object.
  explicit PackageFigures(const PackageSource& source);

  // Whether `figure` can be drawn; otherwise Paint writes why in its place.
  bool Available(const FigureRef& figure) const;
  // Why the graphs are missing (empty when they are there).
  const std::string& Missing() const noexcept { return missing_; }
  // The graph of `figure` (kGraph): the problem's line only.
  graphs::TGraphPlot GraphOf(const FigureRef& figure) const;

  void Paint(QPainter& painter, const QRectF& rect, const FigureRef& figure) const;

 private:
  const PackageSource* source_;
  graphs::GraphSet graphs_;
  bool loaded_ = false;
  std::string missing_;
};

// Writes the package to `path`. False with the reason in `error` when the
// file cannot be written; `pages` takes the page count.
bool WritePackagePdf(const Package& package, const PackageFigures& figures, const QString& path,
                     Paper paper, QString* error = nullptr, int* pages = nullptr);

// The package of a data file and its finished analysis, in one call: the
// stages read from `data_file` with the table definitions `tables`, the
// title block from the file's name and `analysed_at`. False with the
// reason in `error` (the data file cannot be read, the PDF not written).
// Needs a QGuiApplication.
struct PackageRequest {
  std::string data_file;
  // The data file's text as the run analysed it (2015 layout); when empty
  // the file is read.
  std::string data_text;
  const engine::Analysis* analysis = nullptr;
  std::string analysed_at;  // "2026-12-13 14:05"
  std::string output;       // the PDF
  Paper paper = Paper::kA4;
};
bool WritePackageFile(const project::ProjectTables& tables, const PackageRequest& request,
                      std::string& error, int* pages = nullptr);

}  // namespace korvex::package
