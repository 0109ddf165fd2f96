// Where the large view opens: beside the main window, so that it covers none of its controls.
//
// The view's outer sizes are tried in the order given (the start size first, then the smaller
// ones), and for each the sides in the order right, left, below: the first place that lies within
// the screen's available area without touching the main window wins. Right and left keep the
// view's top at the main window's top, below keeps the left edges together, each moved into the
// available area where it would stick out. Where no size fits beside it, the view covers part of
// the main window but not its buttons if any place allows that (the least overlap with the main
// window first), else the fewest of the buttons' pixels.
// Main window 219, 113, 554 × 408 on 1280 × 1024, a view of 506 × 470 → at 774, 113 (right).
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

struct TViewPlace {
  QPoint topLeft;  // of the outer frame, global pixels
  int size = 0;    // index into the sizes tried
};

// All rectangles global, outer frames; `keepClear` is the part of the main window that must stay
// in sight (its buttons). `sizes` must not be empty.
TViewPlace PlaceBeside(const QRect& mainFrame, const QRect& keepClear, const QRect& available,
                       const std::vector<QSize>& sizes);
