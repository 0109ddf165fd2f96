/*
 * Shows the tank's surface enlarged by a whole number of device pixels to a cell, with electrode
 * and probe marks over it, beside a colour ramp, a status line and a save button. Follow brings in
 * a new step: it switches marks and tooltips, rewrites the status and asks for a repaint. The
 * canvas then reads tank and surface afresh through references, so both must outlive the window.
 * Painting and saving both go through Render, so a saved PNG holds the same image as the screen.
 */
#include "large_view.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>

#include "cell_tip.h"
#include "device_pixels.h"
#include "key_filter.h"
#include "number_format.h"
#include "picture.h"
#include "picture_save.h"

namespace {

constexpr int kSurface = tank::TSurface::kSize;
constexpr int kStartScale = 3;  // logical pixels to a cell at the start

// A label on a light box, so it reads over any colour of the ramp: to the right of the mark at
// `centre` (`ring` pixels across) and `dy` below it, or on the left where it would leave `bounds`.
void DrawLabel(QPainter& painter, QPoint centre, int ring, int dy, const QString& text,
               const QColor& edge, const QRect& bounds) {
  const QFontMetrics metrics = painter.fontMetrics();
  QRect box = metrics.boundingRect(text).adjusted(-3, -1, 3, 1);
  box.moveTopLeft(centre + QPoint(ring + 2, dy));
  if (box.right() > bounds.right()) box.moveRight(centre.x() - ring - 2);
  if (box.bottom() > bounds.bottom()) box.moveBottom(bounds.bottom());
  // The top is corrected last and so wins over the bottom. Electrode labels need it: at scale 3 a
  // mark in row 2 has its centre at y 7 and dy -19, which would start the box at -12.
  if (box.top() < bounds.top()) box.moveTop(bounds.top());
  painter.setPen(edge);
  painter.setBrush(QColor(255, 255, 255, 215));
  painter.drawRect(box);
  painter.setPen(Qt::black);
  painter.drawText(box, Qt::AlignCenter, text);
}

// The device pixels surely inside `logical` pixels, wherever the widget starts: at a fractional
// ratio the picture may move by up to half a device pixel onto a whole one.
int WholeDevicePixels(int logical, qreal ratio) {
  const qreal device = logical * ratio;
  const int whole = static_cast<int>(std::floor(device));
  // At a ratio of 1.5, 101 logical pixels are 151.5 device pixels: 151 whole ones, less one for
  // the shift, gives 150. At a whole ratio nothing shifts and nothing is taken off.
  return ratio == std::floor(ratio) ? whole : std::max(0, whole - 1);
}

// The fewest logical pixels that hold `device` whole device pixels as above.
int LogicalPixelsFor(int device, qreal ratio) {
  // The division is only a first guess, as it leaves out the pixel kept back for the shift. For
  // 300 device pixels at 1.5 it gives 200, which holds only 299, so the loop goes on to 201.
  int logical = static_cast<int>(std::ceil(device / ratio));
  while (WholeDevicePixels(logical, ratio) < device) ++logical;
  return logical;
}

}  // namespace

// The enlarged picture and its marks; paints from the surface and the tank on every repaint.
class TLargeCanvas : public QWidget {
 public:
  TLargeCanvas(const tank::TTank& tank, const tank::TSurface& surface, QWidget* parent)
      : QWidget(parent), tank_(tank), surface_(surface) {
    setMinimumSize(kSurface, kSurface);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }

  QSize sizeHint() const override { return SizeForScale(StartScale()); }

  int StartScale() const {
    // Rounded down to whole device pixels: 3 at a ratio of 1, 4 at 1.5, 6 at 2.
    return std::max(1, static_cast<int>(std::floor(kStartScale * devicePixelRatioF())));
  }

  // The canvas's logical size that shows the picture at `scale` device pixels to a cell.
  QSize SizeForScale(int scale) const {
    const int side = LogicalPixelsFor(kSurface * scale, devicePixelRatioF());
    return {side, side};
  }

  // Device pixels to a cell: the most that fit.
  int Scale() const {
    const qreal ratio = devicePixelRatioF();
    return ViewScale(WholeDevicePixels(width(), ratio), WholeDevicePixels(height(), ratio));
  }

  // Does not repaint by itself; Follow calls update() afterwards.
  void SetSetUp(bool setUp) { setUp_ = setUp; }

  QImage Render(int scale) const {
    QImage picture(kSurface, kSurface, QImage::Format_RGB32);
    const auto& pixels = surface_.Pixels();
    for (int Y = 0; Y < kSurface; ++Y) {
      auto* line = reinterpret_cast<QRgb*>(picture.scanLine(Y));
      for (int X = 0; X < kSurface; ++X) line[X] = tank::ToArgb32(pixels[Y * kSurface + X]);
    }
    // The fast transformation repeats pixels without blending, so each cell stays one flat square
    // of its own colour.
    QImage image = picture.scaled(kSurface * scale, kSurface * scale, Qt::IgnoreAspectRatio,
                                  Qt::FastTransformation);
    // Marks are drawn after the enlargement, so their lines and text keep their thickness at any
    // scale. They must also come before the device pixel ratio is set: a painter on an image with
    // a ratio counts in logical pixels, and the marks' image coordinates would land in the wrong
    // place.
    if (setUp_) DrawMarks(image, scale);
    image.setDevicePixelRatio(devicePixelRatioF());  // one image pixel to a device pixel
    return image;
  }

  QStringList MarkTexts() const {
    QStringList texts;
    // The same condition and order as in Render and DrawMarks, electrodes before probes, so the
    // list matches what is painted.
    if (!setUp_) return texts;
    const std::string separator = message::DecimalSeparator();
    for (const TViewMark& mark : ElectrodeMarks(tank_, separator))
      texts << QString::fromStdString(mark.text);
    for (const TViewMark& mark : ProbeMarks(tank_, separator))
      texts << QString::fromStdString(mark.text);
    return texts;
  }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    DrawOnDevicePixels(painter, Render(Scale()));
  }

  bool event(QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const int scale = Scale();
    const qreal ratio = devicePixelRatioF();
    // From logical position to device pixel to cell: at a ratio of 1.5 and scale 4, x 10 is device
    // pixel 15 and so cell 3.
    const int X = static_cast<int>(std::floor(help->pos().x() * ratio)) / scale;
    const int Y = static_cast<int>(std::floor(help->pos().y() * ratio)) / scale;
    if (!setUp_ || !tank::OnGrid(X) || !tank::OnGrid(Y)) {
      // Takes down a tip left from another cell; ignoring the event lets Qt offer it to the parent
      // widget.
      QToolTip::hideText();
      event->ignore();
      return true;
    }
    const std::string separator = message::DecimalSeparator();
    const QString tip = QString::fromStdString(CellTipText(tank_, X, Y, separator) + "\n" +
                                               CellPlaceText(tank_, X, Y, separator));
    const auto logical = [ratio](int device) {
      return static_cast<int>(std::floor(device / ratio));
    };
    // The tip stays up only while the pointer is inside this rectangle, so moving to another cell
    // asks for a new text. Both corners are inclusive: cell 3 at scale 4 covers device pixels 12
    // to 15, at a ratio of 1.5 logical 8 to 10.
    const QRect cell(QPoint(logical(X * scale), logical(Y * scale)),
                     QPoint(logical((X + 1) * scale - 1), logical((Y + 1) * scale - 1)));
    QToolTip::showText(help->globalPos(), tip, this, cell);
    return true;
  }

 private:
  // Cell centre in the enlarged image.
  static QPoint Centre(const TViewMark& mark, int scale) {
    // At scale 3, cell 10 covers 30 to 32 and its centre is 31; an even scale has no middle pixel
    // and takes the one just after it.
    return {mark.X * scale + scale / 2, mark.Y * scale + scale / 2};
  }

  void DrawMarks(QImage& image, int scale) const {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QFont font = painter.font();
    // Follows the scale only between 10 and 14 pixels: 12 at scale 3, 14 from scale 4 on.
    font.setPixelSize(std::clamp(4 * scale, 10, 14));
    painter.setFont(font);
    const std::string separator = message::DecimalSeparator();
    // Half the mark's width, always more than half a cell, so the marked cell's own colour stays
    // visible inside it.
    const int ring = std::max(4, scale + 2);
    for (const TViewMark& mark : ElectrodeMarks(tank_, separator)) {
      const QPoint centre = Centre(mark, scale);
      painter.setPen(QPen(QColor(0, 128, 0), 2));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(QRect(centre - QPoint(ring, ring), QSize(2 * ring, 2 * ring)));
      DrawLabel(painter, centre, ring, -ring - 14, QString::fromStdString(mark.text),
                QColor(0, 128, 0), image.rect());
    }
    for (const TViewMark& mark : ProbeMarks(tank_, separator)) {
      const QPoint centre = Centre(mark, scale);
      painter.setBrush(Qt::NoBrush);
      // The wider black ring goes first and shows as a rim round the coloured one, which sets it
      // off from the ramp's colours.
      painter.setPen(QPen(Qt::black, 3));
      painter.drawEllipse(centre, ring, ring);
      painter.setPen(QPen(QColor(230, 0, 120), 2));
      painter.drawEllipse(centre, ring, ring);
      DrawLabel(painter, centre, ring, ring - 2, QString::fromStdString(mark.text),
                QColor(230, 0, 120), image.rect());
    }
  }

  const tank::TTank& tank_;
  const tank::TSurface& surface_;
  // Gates marks and tooltips only; the picture is painted either way.
  bool setUp_ = false;
};

namespace {

// The ramp of a free cell from 0 to 10 V, 0 V at the bottom, with its values.
class TColourScale : public QWidget {
 public:
  explicit TColourScale(QWidget* parent) : QWidget(parent) {
    setFixedWidth(72);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    // The margin of 8 at both ends is half a label's height, so "0 V" and "10 V" are not cut off.
    const int top = 8;
    const int bottom = height() - 8;
    // Stays positive even when the widget is 16 pixels high or less.
    const int span = std::max(1, bottom - top);
    for (int y = top; y <= bottom; ++y) {
      const std::int32_t microvolts = ScaleMicrovolts(y - top, span);
      painter.setPen(QColor::fromRgb(tank::ToArgb32(tank::CellColour({microvolts, true}))));
      painter.drawLine(4, y, 24, y);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    for (int volts = 0; volts <= 10; ++volts) {
      // Multiplying before dividing keeps the ticks from drifting: with a span of 305, 3 V lies 91
      // pixels up, not 90.
      const int y = bottom - span * volts / 10;
      painter.drawLine(24, y, 28, y);
      painter.drawText(QRect(31, y - 8, 40, 16), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("%1 V").arg(volts));
    }
  }
};

}  // namespace

TLargeView::TLargeView(const tank::TTank& tank, const tank::TSurface& surface, QWidget* parent)
    : QWidget(parent, Qt::Window),
      tank_(tank),
      canvas_(new TLargeCanvas(tank, surface, this)),
      status_(new QLabel(this)),
      save_(new QPushButton(QStringLiteral("Save image\u2026"), this)),
      returnPresses_(new TReturnPressesButton(this)) {
  setObjectName(QStringLiteral("largeView"));
  setWindowTitle(QStringLiteral("Quellor 2000 \u2014 large view"));
  // The main window alone keeps the program running.
  setAttribute(Qt::WA_QuitOnClose, false);
  canvas_->setObjectName(QStringLiteral("largeCanvas"));
  status_->setObjectName(QStringLiteral("largeStatus"));
  save_->setObjectName(QStringLiteral("largeSave"));
  save_->setAutoDefault(false);
  auto* picture = new QHBoxLayout;
  picture->addWidget(canvas_, 1);
  picture->addWidget(new TColourScale(this));
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(status_, 1);
  bottom->addWidget(save_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(picture, 1);
  layout->addLayout(bottom);

  auto* saveAction = new QAction(QStringLiteral("Save image\u2026"), canvas_);
  canvas_->addAction(saveAction);
  canvas_->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(saveAction, &QAction::triggered, this, &TLargeView::SaveImageAs);
  connect(save_, &QPushButton::clicked, this, &TLargeView::SaveImageAs);
  // Return and Enter press a focused button here as in the main window.
  for (QPushButton* button : findChildren<QPushButton*>()) returnPresses_->Guard(button);
  askSavePath_ = [this] {
    return AskPngSavePath(this, QStringLiteral("Save image"), QStringLiteral("vana-large.png"));
  };
  // Sends the initial step down the same path as later ones, so status and canvas agree before the
  // first call from outside.
  Follow(step_);
}

void TLargeView::Follow(const TTankStep& step) {
  step_ = step;
  canvas_->SetSetUp(step.kind != TTankStep::kNone);
  status_->setText(QString::fromStdString(ViewStatusText(tank_, step)));
  // Needed even when the step is unchanged, as the tank's contents may not be. It only queues the
  // repaint, which runs once control is back in the event loop.
  canvas_->update();
}

int TLargeView::Scale() const {
  return canvas_->Scale();
}

int TLargeView::StartScale() const {
  return canvas_->StartScale();
}

QSize TLargeView::SizeForScale(int scale) const {
  // Taking the canvas's hint from the window's leaves the room for everything around it: with
  // hints of 700 and 600 and a canvas of 400 wanted, the window gets 500. This holds as long as
  // the canvas decides the layout's hint in both directions.
  return sizeHint() - canvas_->sizeHint() + canvas_->SizeForScale(scale);
}

QImage TLargeView::Rendered() const {
  // Uses the scale on screen now, so a larger window can give a larger saved image.
  return canvas_->Render(canvas_->Scale());
}

QString TLargeView::StatusText() const {
  return status_->text();
}

QStringList TLargeView::MarkTexts() const {
  return canvas_->MarkTexts();
}

bool TLargeView::SaveImage(const QString& path) const {
  return Rendered().save(path, "PNG");
}

void TLargeView::SaveImageAs() {
  const QString chosen = askSavePath_();
  // An empty path means that nothing was chosen, and ends the save without a message.
  if (chosen.isEmpty()) return;
  // No value means that the name is refused. Otherwise the returned path, not the chosen one, is
  // written to and named in the message.
  const std::optional<QString> path = PngFileName(chosen);
  if (!path) {
    QMessageBox::warning(this, QCoreApplication::applicationName(), PngRefusalText(chosen));
  } else if (!SaveImage(*path)) {
    QMessageBox::warning(this, QCoreApplication::applicationName(),
                         QStringLiteral("Cannot write the image to %1.").arg(*path));
  }
}
