// The pictures at a fractional device pixel ratio (run with QT_SCALE_FACTOR=1.5): the large view
// shows each cell as a square of the same whole number of device pixels, and pb_vana, whose
// logical size is designed, shows each picture pixel as a whole number of device pixels, 2 and 1
// in turn, never a blend of two. Both are read back at device resolution, from the widget as it
// paints itself and from the X server's screen as it shows the window. The surface carries a
// pattern in which every pixel's colour names its place, so that each device pixel says which
// picture pixel it shows. The large view's tooltip names the cell whose device pixels lie under
// the mouse.
#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <QWindow>
#include <QtMath>
#include <optional>

#include "form1.h"
#include "large_view.h"
#include "paint_box.h"
#include "start_up.h"
#include "tank_global.h"
#include "window_driver.h"

namespace {

constexpr int kSurface = tank::TSurface::kSize;
constexpr int kPageVana = 2;
constexpr int kPatternBlue = 0x55;

// Pixel (X, Y) in red X, green Y: every pixel of the surface differs from every other.
void DrawPlacePattern(tank::TSurface& surface) {
  for (int Y = 0; Y < kSurface; ++Y) {
    for (int X = 0; X < kSurface; ++X) surface.SetPixel(X, Y, tank::Rgb(X, Y, kPatternBlue));
  }
}

// The picture pixel that a device pixel shows, none for a colour not of the pattern.
std::optional<QPoint> ShownPixel(const QImage& image, int x, int y) {
  const QRgb colour = image.pixel(x, y);
  if (qBlue(colour) != kPatternBlue || qRed(colour) >= kSurface || qGreen(colour) >= kSurface)
    return std::nullopt;
  return QPoint(qRed(colour), qGreen(colour));
}

// Where the pattern's first pixel is shown: the top left corner of the picture in `image`.
std::optional<QPoint> PictureCorner(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (ShownPixel(image, x, y) == QPoint(0, 0)) return QPoint(x, y);
    }
  }
  return std::nullopt;
}

// The device pixels that each picture column (or row) covers along the line from `corner`,
// empty when a device pixel on it shows no pattern pixel or leaves the line's column (row).
QList<int> SpanWidths(const QImage& image, QPoint corner, bool across) {
  QList<int> widths;
  int expected = 0;
  for (int d = 0;; ++d) {
    const QPoint at = corner + (across ? QPoint(d, 0) : QPoint(0, d));
    if (!image.rect().contains(at)) break;
    const std::optional<QPoint> shown = ShownPixel(image, at.x(), at.y());
    if (!shown) break;
    const int index = across ? shown->x() : shown->y();
    if ((across ? shown->y() : shown->x()) != 0) return {};
    if (index == expected) {
      widths << 1;
      ++expected;
    } else if (index == expected - 1) {
      ++widths.last();
    } else {
      return {};  // a skipped or repeated picture pixel
    }
  }
  return widths;
}

QImage ScreenImage(const QWidget& widget) {
  return widget.screen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class TWindowScaleTest : public QObject, public window_test::TFormDriver {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void pictureShowsWholeDevicePixels_data();
  void pictureShowsWholeDevicePixels();
  void largeViewCellsAreSquaresOfWholeDevicePixels_data();
  void largeViewCellsAreSquaresOfWholeDevicePixels();
  void largeViewTooltipNamesTheCellUnderTheMouse_data();
  void largeViewTooltipNamesTheCellUnderTheMouse();

 private:
};

void TWindowScaleTest::initTestCase() {
  qputenv("LC_ALL", "C");
  SetUpApplication(*qApp);
}

void TWindowScaleTest::init() {
  QVERIFY(OpenFreshWindow());
  QCOMPARE(form_->devicePixelRatioF(), 1.5);  // QT_SCALE_FACTOR=1.5, as the test is registered
  ShowPage(kPageVana);
  DrawPlacePattern(Surface());
  Control<TPaintBox>("pb_vana")->ShowSurface(Surface());
}

void TWindowScaleTest::cleanup() {
  CloseWindow();
}

void TWindowScaleTest::pictureShowsWholeDevicePixels_data() {
  QTest::addColumn<bool>("onScreen");
  QTest::newRow("as the picture paints itself") << false;
  QTest::newRow("as the screen shows it") << true;
}

void TWindowScaleTest::pictureShowsWholeDevicePixels() {
  QFETCH(bool, onScreen);
  auto* picture = Control<TPaintBox>("pb_vana");
  QTest::qWait(50);
  const QImage image = onScreen ? ScreenImage(*picture)
                                : picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const std::optional<QPoint> corner = PictureCorner(image);
  QVERIFY(corner.has_value());
  for (const bool across : {true, false}) {
    const QList<int> widths = SpanWidths(image, *corner, across);
    QCOMPARE(widths.size(), kSurface);  // every picture pixel shown, in order, none blended
    for (int index = 0; index < kSurface; ++index) {
      // 2, 1, 2, 1, …: each pixel whole device pixels, the pattern the same all along.
      QCOMPARE(widths.at(index), index % 2 == 0 ? 2 : 1);
    }
  }
  // The whole picture, row by row, is the top row's and left column's spans crossed.
  const QList<int> columns = SpanWidths(image, *corner, true);
  const QList<int> rows = SpanWidths(image, *corner, false);
  int y = corner->y();
  for (int Y = 0; Y < kSurface; ++Y) {
    for (int dy = 0; dy < rows.at(Y); ++dy, ++y) {
      int x = corner->x();
      for (int X = 0; X < kSurface; ++X) {
        for (int dx = 0; dx < columns.at(X); ++dx, ++x) {
          if (ShownPixel(image, x, y) != QPoint(X, Y))
            QFAIL(qPrintable(QStringLiteral("device pixel (%1, %2) does not show (%3, %4)")
                                 .arg(x)
                                 .arg(y)
                                 .arg(X)
                                 .arg(Y)));
        }
      }
    }
  }
}

void TWindowScaleTest::largeViewCellsAreSquaresOfWholeDevicePixels_data() {
  QTest::addColumn<QSize>("size");  // the view's, logical pixels
  QTest::addColumn<bool>("onScreen");
  for (const QSize size : {QSize(420, 400), QSize(560, 520), QSize(700, 640)}) {
    QTest::addRow("%dx%d, as the view paints itself", size.width(), size.height()) << size << false;
    QTest::addRow("%dx%d, as the screen shows it", size.width(), size.height()) << size << true;
  }
}

void TWindowScaleTest::largeViewCellsAreSquaresOfWholeDevicePixels() {
  QFETCH(QSize, size);
  QFETCH(bool, onScreen);
  TLargeView* view = OpenLargeView();
  view->move(0, 0);
  view->resize(size);
  auto* canvas = view->findChild<QWidget*>(QStringLiteral("largeCanvas"));
  QTRY_COMPARE(canvas->isVisible() ? view->size() : QSize(), size);
  QTest::qWait(100);
  const int scale = view->Scale();
  // The most whole device pixels to a cell that fit the canvas.
  const int deviceSide = qMin(canvas->width(), canvas->height()) * 3 / 2;
  QVERIFY2(scale * kSurface <= deviceSide && (scale + 1) * kSurface > deviceSide - 1,
           qPrintable(QStringLiteral("scale %1 for %2 device pixels").arg(scale).arg(deviceSide)));
  QCOMPARE(view->Rendered().size(), QSize(kSurface * scale, kSurface * scale));
  const QImage image = onScreen ? ScreenImage(*view)
                                : canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const std::optional<QPoint> corner = PictureCorner(image);
  QVERIFY(corner.has_value());
  for (int y = 0; y < kSurface * scale; ++y) {
    for (int x = 0; x < kSurface * scale; ++x) {
      const QPoint cell(x / scale, y / scale);
      if (ShownPixel(image, corner->x() + x, corner->y() + y) != cell)
        QFAIL(qPrintable(QStringLiteral("device pixel (%1, %2) does not show cell (%3, %4)")
                             .arg(x)
                             .arg(y)
                             .arg(cell.x())
                             .arg(cell.y())));
    }
  }
}

void TWindowScaleTest::largeViewTooltipNamesTheCellUnderTheMouse_data() {
  QTest::addColumn<QPoint>("cell");
  QTest::addColumn<QPoint>("within");  // device pixels from the cell's top left corner
  QTest::addColumn<QString>("tip");    // its first line
  QTest::newRow("an electrode, the middle of its square")
      << QPoint(40, 36) << QPoint(-1, -1) << QStringLiteral("Cell (40, 36): 8.000000 V, fixed");
  QTest::newRow("an electrode, its square's first device pixel")
      << QPoint(40, 36) << QPoint(0, 0) << QStringLiteral("Cell (40, 36): 8.000000 V, fixed");
  QTest::newRow("the corner cell, its square's last device pixel")
      << QPoint(0, 0) << QPoint(-2, -2) << QStringLiteral("Cell (0, 0): 0.000000 V, fixed");
}

void TWindowScaleTest::largeViewTooltipNamesTheCellUnderTheMouse() {
  QFETCH(QPoint, cell);
  QFETCH(QPoint, within);
  QFETCH(QString, tip);
  Click("cb_Reset");
  TLargeView* view = OpenLargeView();
  auto* canvas = view->findChild<QWidget*>(QStringLiteral("largeCanvas"));
  const int scale = view->Scale();
  // -1: the middle of the square, -2: its last device pixel.
  const auto offset = [scale](int value) {
    return value == -1 ? scale / 2 : value == -2 ? scale - 1 : value;
  };
  const QPoint device(cell.x() * scale + offset(within.x()), cell.y() * scale + offset(within.y()));
  // The logical point whose device pixel that is, the picture's top left on a whole one.
  const auto logical = [](int devicePixel) { return qCeil(devicePixel / 1.5); };
  const QPoint place(logical(device.x()), logical(device.y()));
  if (qFloor(place.x() * 1.5) / scale != cell.x() || qFloor(place.y() * 1.5) / scale != cell.y())
    QSKIP("no logical point falls on that device pixel");
  QToolTip::hideText();
  QHelpEvent help(QEvent::ToolTip, place, canvas->mapToGlobal(place));
  QApplication::sendEvent(canvas, &help);
  QVERIFY(help.isAccepted());
  QCOMPARE(QToolTip::text().section(QLatin1Char('\n'), 0, 0), tip);
  QToolTip::hideText();
}

QTEST_MAIN(TWindowScaleTest)
#include "window_scale_test.moc"
