/*
 * Writes the p-y curve file. It starts with a count line. User curves follow as a node-and-count
 * record plus numbered p,y records. Generated curves follow as a depth header and two fixed-width
 * face blocks, excavation then backfill. write_curve_file calls these writers in that order, and
 * each writer prints nothing on a failed stream.
 */
#include "korvex/soil/py_curve_file.h"

#include <algorithm>
#include <string>

#include "korvex/engine/fixed_format.h"

namespace korvex::soil {
namespace fmt = engine::fmt;

void write_curve_count(std::ostream& os, int count) {
  if (!os) return;  // a discarded text: nothing to format
  os << fmt::list(count) << '\n';
}

void write_user_curves(std::ostream& os, const std::vector<UserCurve>& curves) {
  if (!os) return;  // a discarded text: nothing to format
  for (const UserCurve& curve : curves) {
    // When y and p differ in length, only the shorter count of pairs is written.
    const std::size_t n = std::min(curve.y.size(), curve.p.size());
    os << fmt::list_record(curve.node, static_cast<int>(n)) << '\n';
    for (std::size_t i = 0; i < n; ++i)
      os << fmt::list_record(static_cast<int>(i + 1), curve.p[i], curve.y[i]) << '\n';
  }
}

void write_curve_header(std::ostream& os, double depth) {
  if (!os) return;  // a discarded text: nothing to format
  // The count is 2·kFacePoints because both faces of the curve follow.
  os << fmt::list_record(depth, 2 * kFacePoints) << '\n';
}

void write_face_rows(std::ostream& os, const FacePoints& points, RowSpacing spacing) {
  if (!os) return;  // a discarded text: nothing to format
  // kTwoBlanks puts two spaces before each field and kOneBlank one space before each. Any other
  // spacing puts one space before p and none between p and y.
  const int first = spacing == RowSpacing::kTwoBlanks ? 2 : 1;
  const int second =
      spacing == RowSpacing::kOneBlank ? 1 : (spacing == RowSpacing::kTwoBlanks ? 2 : 0);
  // The rows built first and written once.
  std::string rows;
  // The reserve assumes about 44 characters per row, so the block is written in one call.
  rows.reserve(kFacePoints * 44);
  for (int i = 0; i < kFacePoints; ++i) {
    rows += fmt::I(5, i + 1);
    rows += fmt::X(first);
    rows += fmt::E(kCurveFieldWidth, kCurveFieldDigits, points.p[i]);
    rows += fmt::X(second);
    rows += fmt::E(kCurveFieldWidth, kCurveFieldDigits, points.y[i]);
    rows += '\n';
  }
  os << rows;
}

void write_generated_curve(std::ostream& os, const GeneratedCurve& curve) {
  write_curve_header(os, curve.depth);
  write_face_rows(os, curve.excavation, curve.spacing);
  write_face_rows(os, curve.backfill, curve.spacing);
}

void write_curve_file(std::ostream& os, const std::vector<UserCurve>& users,
                      const std::vector<GeneratedCurve>& generated) {
  write_curve_count(os, static_cast<int>(users.size() + generated.size()));
  write_user_curves(os, users);
  for (const GeneratedCurve& c : generated) write_generated_curve(os, c);
}

}  // namespace korvex::soil
