/*
 * Chooses a position and a size for one window next to another in two passes over the sizes. The
 * first pass takes the first place from Beside that fits the available area and misses the main
 * window. The second scores places by what they cover: a size with a place clear of keepClear ends
 * the search, else the least covering place of all sizes is returned.
 */
#include "view_place.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// `place` moved into `area` where it sticks out; its top left edge wins where it is too large.
QRect MovedInto(QRect place, const QRect& area) {
  // Left and top are corrected last, so they win. A place 1200 wide in an area from 0 to 999 first
  // goes to left -200, then back to 0.
  if (place.right() > area.right()) place.moveRight(area.right());
  if (place.bottom() > area.bottom()) place.moveBottom(area.bottom());
  if (place.left() < area.left()) place.moveLeft(area.left());
  if (place.top() < area.top()) place.moveTop(area.top());
  return place;
}

// Right of, left of and below the main window, in this order.
std::array<QRect, 3> Beside(const QRect& mainFrame, QSize size, const QRect& available) {
  // QRect's right() is left + width - 1, so a frame at 100 that is 50 wide has right() 149 and the
  // view starts at 150.
  const QRect right(QPoint(mainFrame.right() + 1, mainFrame.top()), size);
  const QRect left(QPoint(mainFrame.left() - size.width(), mainFrame.top()), size);
  const QRect below(QPoint(mainFrame.left(), mainFrame.bottom() + 1), size);
  // Each place slides only along the edge it shares with the main window, so it cannot slide over
  // it. What sticks out the other way is left for the caller to reject.
  const auto vertically = [&available](QRect place) {
    if (place.bottom() > available.bottom()) place.moveBottom(available.bottom());
    if (place.top() < available.top()) place.moveTop(available.top());
    return place;
  };
  const auto horizontally = [&available](QRect place) {
    if (place.right() > available.right()) place.moveRight(available.right());
    if (place.left() < available.left()) place.moveLeft(available.left());
    return place;
  };
  return {vertically(right), vertically(left), horizontally(below)};
}

long long OverlapArea(const QRect& a, const QRect& b) {
  const QRect both = a.intersected(b);
  // Widened before the multiplication, so that the product is not formed in int.
  return both.isEmpty() ? 0 : static_cast<long long>(both.width()) * both.height();
}

}  // namespace

TViewPlace PlaceBeside(const QRect& mainFrame, const QRect& keepClear, const QRect& available,
                       const std::vector<QSize>& sizes) {
  for (std::size_t index = 0; index < sizes.size(); ++index) {
    for (const QRect& place : Beside(mainFrame, sizes[index], available)) {
      if (available.contains(place) && !place.intersects(mainFrame))
        return {place.topLeft(), static_cast<int>(index)};
    }
  }
  // No room beside: the corners of the screen and the places beside, moved onto it.
  TViewPlace best{MovedInto(QRect(mainFrame.topLeft(), sizes.back()), available).topLeft(),
                  static_cast<int>(sizes.size() - 1)};
  // Starts at the maximum, so the first place scored replaces the initial best.
  long long bestCovered = std::numeric_limits<long long>::max();
  for (std::size_t index = 0; index < sizes.size(); ++index) {
    const QSize size = sizes[index];
    const std::array<QRect, 3> beside = Beside(mainFrame, size, available);
    std::vector<QRect> places(beside.size());
    std::transform(beside.begin(), beside.end(), places.begin(),
                   [&available](const QRect& place) { return MovedInto(place, available); });
    for (const QPoint corner : {available.topRight(), available.bottomRight(), available.topLeft(),
                                available.bottomLeft()}) {
      QRect place(QPoint(), size);
      place.moveTopLeft(corner);
      // Put with its top left on a right or bottom corner, the view hangs out of the area and is
      // pulled back flush: 300 wide at x 999 ends up at 700.
      places.push_back(MovedInto(place, available));
    }
    long long leastMain = std::numeric_limits<long long>::max();
    const QRect* clear = nullptr;
    for (const QRect& place : places) {
      const long long covered = OverlapArea(place, keepClear);
      // The strict comparison keeps the earlier of equal places, so those beside come before the
      // corners.
      if (covered == 0 && OverlapArea(place, mainFrame) < leastMain) {
        leastMain = OverlapArea(place, mainFrame);
        // The pointer stays valid because places no longer grows at this point.
        clear = &place;
      }
      if (covered < bestCovered) {
        bestCovered = covered;
        best = {place.topLeft(), static_cast<int>(index)};
      }
    }
    if (clear != nullptr) return {clear->topLeft(), static_cast<int>(index)};
  }
  return best;
}
