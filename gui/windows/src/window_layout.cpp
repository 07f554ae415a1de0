#include "korvex/windows/window_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace korvex::ui {

QRect FitInside(QRect r, QSize area, QSize readable) {
  r.setSize(r.size().boundedTo(area).expandedTo(readable));
  r.moveLeft(std::clamp(r.left(), 0, std::max(0, area.width() - r.width())));
  r.moveTop(std::clamp(r.top(), 0, std::max(0, area.height() - r.height())));
  return r;
}

QRect CascadeRect(int index, QSize size, QSize area, int step, QSize readable) {
  step = std::max(step, 1);
  // A window that wants more than the area in a direction may give up to a
  // third of the area there to keep its step in the cascade; it then
  // reaches to the area's edge.
  const bool fill_x = size.width() >= area.width(), fill_y = size.height() >= area.height();
  const QSize least = QSize(fill_x ? area.width() * 2 / 3 : size.width(),
                            fill_y ? area.height() * 2 / 3 : size.height())
                          .expandedTo(readable);
  // Steps that still leave the whole window inside; beyond them the cascade
  // starts again at the top left.
  const int room =
      std::max(0, std::min(area.width() - least.width(), area.height() - least.height()) / step);
  const int k = std::max(index, 0) % (room + 1);
  const QPoint at(k * step, k * step);
  const QSize shown(fill_x ? area.width() - at.x() : size.width(),
                    fill_y ? area.height() - at.y() : size.height());
  return {at, shown.expandedTo(readable)};
}

std::vector<QRect> CascadeRects(const std::vector<QSize>& wanted,
                                const std::vector<QSize>& readable, QSize area, int step) {
  step = std::max(step, 1);
  std::vector<QRect> rects;
  int left = 0;  // of the staircase
  int k = 0;     // the window's place in it
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    const QSize least = i < readable.size() ? readable[i] : QSize();
    QPoint at(left + k * step, k * step);
    const bool fits =
        at.x() + least.width() <= area.width() && at.y() + least.height() <= area.height();
    if (k > 0 && !fits) {
      left += area.width() / 4;
      if (left + least.width() > area.width()) left = 0;
      k = 0;
      at = QPoint(left, 0);
    }
    const QSize room(area.width() - at.x(), area.height() - at.y());
    rects.emplace_back(at, wanted[i].boundedTo(room).expandedTo(least));
    ++k;
  }
  return rects;
}

namespace {

// `total` shared among parts that need at least `least` each: what is left
// over goes to them equally; nothing is taken from them when it is short.
std::vector<int> Share(int total, const std::vector<int>& least) {
  int needed = 0;
  for (int l : least) needed += l;
  const int spare = std::max(0, total - needed);
  const int n = static_cast<int>(least.size());
  std::vector<int> parts;
  for (int j = 0; j < n; ++j)
    parts.push_back(least[static_cast<std::size_t>(j)] + spare * (j + 1) / n - spare * j / n);
  return parts;
}

// The tiles of a grid of `columns`: the rows share the area's height and
// the windows of a row its width, each getting at least its readable size.
std::vector<QRect> Grid(const std::vector<QSize>& readable, QSize area, int columns) {
  const int n = static_cast<int>(readable.size());
  const int rows = (n + columns - 1) / columns;
  std::vector<int> least_heights;
  for (int row = 0; row < rows; ++row) {
    int height = 0;
    for (int i = row * columns; i < std::min(n, (row + 1) * columns); ++i)
      height = std::max(height, readable[static_cast<std::size_t>(i)].height());
    least_heights.push_back(height);
  }
  const std::vector<int> heights = Share(area.height(), least_heights);
  std::vector<QRect> rects;
  int y = 0;
  for (int row = 0; row < rows; ++row) {
    std::vector<int> least_widths;
    for (int i = row * columns; i < std::min(n, (row + 1) * columns); ++i)
      least_widths.push_back(readable[static_cast<std::size_t>(i)].width());
    int x = 0;
    for (int width : Share(area.width(), least_widths)) {
      rects.emplace_back(x, y, width, heights[static_cast<std::size_t>(row)]);
      x += width;
    }
    y += heights[static_cast<std::size_t>(row)];
  }
  return rects;
}

// How many areas the tiles span (at least one), sideways scrolling counting
// half as much again.
double Scrolling(const std::vector<QRect>& rects, QSize area) {
  QRect all;
  for (const QRect& r : rects) all = all.united(r);
  const double across = std::max(1.0, all.width() / std::max(1.0, double(area.width())));
  const double down = std::max(1.0, all.height() / std::max(1.0, double(area.height())));
  return across * down * (across > 1 ? 1.5 : 1.0);
}

}  // namespace

std::vector<QRect> TileRects(const std::vector<QSize>& readable, QSize area) {
  const int n = static_cast<int>(readable.size());
  if (n == 0) return {};
  const int square = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  std::vector<QRect> best;
  double best_scrolling = 0;
  int best_columns = 0;
  for (int columns = 1; columns <= n; ++columns) {
    std::vector<QRect> rects = Grid(readable, area, columns);
    const double scrolling = Scrolling(rects, area);
    const bool better = best.empty() || scrolling < best_scrolling - 1e-9 ||
                        (scrolling < best_scrolling + 1e-9 &&
                         std::abs(columns - square) < std::abs(best_columns - square));
    if (better) {
      best = std::move(rects);
      best_scrolling = scrolling;
      best_columns = columns;
    }
  }
  return best;
}

}  // namespace korvex::ui
