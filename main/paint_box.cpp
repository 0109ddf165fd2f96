#include "paint_box.h"

#include <QAction>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QMessageBox>
#include <QPainter>
#include <QToolTip>

#include "picture_save.h"

TPaintBox::TPaintBox(QWidget* parent)
    : QWidget(parent),
      image_(tank::TSurface::kSize, tank::TSurface::kSize, QImage::Format_RGB32),
      savePicture_(new QAction(QStringLiteral("Save picture\u2026"), this)) {
  image_.fill(QColor::fromRgb(tank::ToArgb32(tank::kPanelBackground)));
  askSavePath_ = [this] {
    return AskPngSavePath(this, QStringLiteral("Save picture"), QStringLiteral("vana.png"));
  };
  setContextMenuPolicy(Qt::ActionsContextMenu);
  addAction(savePicture_);
  connect(savePicture_, &QAction::triggered, this, &TPaintBox::SavePictureAs);
}

void TPaintBox::ShowSurface(const tank::TSurface& surface) {
  const auto& pixels = surface.Pixels();  // row-major, Y outside
  constexpr int kSize = tank::TSurface::kSize;
  for (int Y = 0; Y < kSize; ++Y) {
    auto* line = reinterpret_cast<QRgb*>(image_.scanLine(Y));
    for (int X = 0; X < kSize; ++X) line[X] = tank::ToArgb32(pixels[Y * kSize + X]);
  }
  repaint();
}

bool TPaintBox::SavePicture(const QString& path) const {
  return image_.save(path, "PNG");
}

void TPaintBox::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.drawImage(0, 0, image_);
}

bool TPaintBox::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const QString tip = tipSource_ ? tipSource_(help->pos()) : QString();
  if (tip.isEmpty()) {
    QToolTip::hideText();
    event->ignore();
  } else {
    // Tied to the one pixel, so that moving to the next cell asks again.
    QToolTip::showText(help->globalPos(), tip, this, QRect(help->pos(), QSize(1, 1)));
  }
  return true;
}

void TPaintBox::SavePictureAs() {
  const QString chosen = askSavePath_();
  if (chosen.isEmpty()) return;
  const std::optional<QString> path = PngFileName(chosen);
  if (!path) {
    QMessageBox::warning(this, QCoreApplication::applicationName(), PngRefusalText(chosen));
  } else if (!SavePicture(*path)) {
    QMessageBox::warning(this, QCoreApplication::applicationName(),
                         QStringLiteral("Cannot write the picture to %1.").arg(*path));
  }
}
