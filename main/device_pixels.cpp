#include "device_pixels.h"

#include <QPainter>
#include <cmath>
#include <vector>

int DeviceEdge(int index, qreal ratio) {
  return static_cast<int>(std::floor(index * ratio + 0.5));
}

QImage DeviceImage(const QImage& picture, qreal ratio) {
  if (ratio == 1.0) return picture;
  const QImage source = picture.convertToFormat(QImage::Format_RGB32);
  const int width = DeviceEdge(source.width(), ratio);
  const int height = DeviceEdge(source.height(), ratio);
  // The picture pixel that each device column or row shows.
  const auto owners = [ratio](int pixels, int devicePixels) {
    std::vector<int> owner(static_cast<std::size_t>(devicePixels));
    for (int index = 0; index < pixels; ++index) {
      for (int d = DeviceEdge(index, ratio); d < DeviceEdge(index + 1, ratio); ++d)
        owner[static_cast<std::size_t>(d)] = index;
    }
    return owner;
  };
  const std::vector<int> column = owners(source.width(), width);
  const std::vector<int> row = owners(source.height(), height);
  QImage shown(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(row[std::size_t(y)]));
    auto* to = reinterpret_cast<QRgb*>(shown.scanLine(y));
    for (int x = 0; x < width; ++x) to[x] = from[column[std::size_t(x)]];
  }
  shown.setDevicePixelRatio(ratio);
  return shown;
}

void DrawOnDevicePixels(QPainter& painter, const QImage& image) {
  const qreal ratio = image.devicePixelRatio();
  if (ratio == 1.0) {
    painter.drawImage(0, 0, image);
    return;
  }
  // The painter's origin may lie between device pixels (a widget at logical x 9 starts at
  // device x 13.5): move the image to the nearest whole one, so that it is not resampled.
  const QPointF origin = painter.deviceTransform().map(QPointF(0, 0));
  const QPointF shift((std::round(origin.x()) - origin.x()) / ratio,
                      (std::round(origin.y()) - origin.y()) / ratio);
  painter.drawImage(shift, image);
}
