#include "paint_box.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QToolTip>

#include "device_pixels.h"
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
  setFocusPolicy(Qt::ClickFocus);  // outside the designed tab chain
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
  DrawOnDevicePixels(painter, DeviceImage(image_, devicePixelRatioF()));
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

// The Menu key needs nothing here: the platform turns its press into a context menu request for
// the focused widget. Shift+F10 is the other key for it, which only widgets that know it serve.
void TPaintBox::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (event->key() != Qt::Key_F10 || modifiers != Qt::ShiftModifier) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  if (!event->isAutoRepeat()) OpenMenuFromKeyboard();
}

void TPaintBox::OpenMenuFromKeyboard() {
  const QPoint centre = rect().center();
  QContextMenuEvent request(QContextMenuEvent::Keyboard, centre, mapToGlobal(centre));
  QCoreApplication::sendEvent(this, &request);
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
