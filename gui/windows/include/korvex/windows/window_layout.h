#pragma once
// The placement arithmetic of the main window's child windows, in the
// coordinates of the MDI area (its top left at 0, 0). A window is never made
// smaller than its readable size (the smallest size its content can be
// read at: fields beside their labels, a graph with its axes); where the
// windows do not fit at that size they reach past the area, which scrolls.
#include <QRect>
#include <QSize>
#include <vector>

namespace korvex::ui {

// `r` shrunk to the area where larger, but not below `readable`, and moved
// inside it as far as its size allows (never above or left of the area).
QRect FitInside(QRect r, QSize area, QSize readable = {});

// Where a new window opens: the `index`-th window of a cascade, `step`
// pixels down and right of the one before, starting again at the top left
// where the window would reach past the area; the size `size` is kept where
// the area allows. A window wanting more than the area in a direction
// reaches to the area's edge there, giving up at most a third of the area to
// keep its step. Never smaller than `readable`.
QRect CascadeRect(int index, QSize size, QSize area, int step, QSize readable = {});

// Window > Cascade: the windows in their order (the last is the one on top),
// each `step` pixels down and right of the one before, so the title bar of
// every window shows above the next. Each has the size it `wanted`, bounded
// by the area from its place but not below its `readable` size. Where a
// window at its readable size no longer fits below the one before, a new
// staircase begins at the top, a quarter of the area further right (at the
// left edge again when that has no room).
std::vector<QRect> CascadeRects(const std::vector<QSize>& wanted,
                                const std::vector<QSize>& readable, QSize area, int step);

// Window > Tile: the windows in rows that fill the area, each at least its
// `readable` size; where they do not fit, rows reach below the area and
// windows past its right edge, so the area scrolls rather than a window
// being squeezed. Of the grids of one to n columns the one needing the least
// scrolling is taken (scrolling sideways counts more), and among those the
// one nearest to as many columns as rows (one more column where needed);
// the windows of the last row share its width.
std::vector<QRect> TileRects(const std::vector<QSize>& readable, QSize area);

}  // namespace korvex::ui
