// Pictures shown pixel for pixel on a screen whose device pixel ratio may be fractional.
//
// At a ratio of 1.5 a picture pixel covers 1.5 device pixels, which no screen can show: here it
// covers a whole number of them instead, and every one of its device pixels shows its colour
// exactly (nearest neighbour, never a blend). Picture pixel i covers the device pixels from
// DeviceEdge(i) up to DeviceEdge(i + 1): at a whole ratio k every pixel is k × k device pixels;
// at 1.5 they are 2, 1, 2, 1, … wide and high, the edges within half a device pixel of where the
// logical size puts them, so that the picture keeps its logical size. At a ratio of 1 the picture
// is drawn exactly as it is.
#pragma once

#include <QImage>

class QPainter;

// The first device pixel of picture pixel `index` at `ratio`: floor(index · ratio + 1/2).
// 3 at 1.5 → 5 (pixels 0..3 start at 0, 2, 3, 5).
int DeviceEdge(int index, qreal ratio);

// `picture` enlarged to device pixels as above, with `ratio` as its device pixel ratio, so that
// it paints at the picture's logical size.
QImage DeviceImage(const QImage& picture, qreal ratio);

// Draws an image made at the painter's device pixel ratio (DeviceImage or one enlarged by whole
// device pixels) with its top left corner on a whole device pixel at or next to the painter's
// origin, one image pixel to one device pixel.
void DrawOnDevicePixels(QPainter& painter, const QImage& image);
