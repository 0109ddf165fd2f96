// The window's texts that need no display: the application title from the program file's name,
// the PNG name of a saved picture and the outer size for a frame; beside them the device pixels
// that a picture pixel covers at a device pixel ratio. The read-outs that the web page
// shows too are tested in tests/readout.
#include <QTest>

#include "app_title.h"
#include "device_pixels.h"
#include "picture_save.h"
#include "start_up.h"

// Qt Test pairs each slot with the `_data` slot of the same name: the `_data` slot fills a table,
// then the test slot runs once per row. QFETCH finds a column by the string given to addColumn, so
// name and type must agree in both.
class TWindowTextsTest : public QObject {
  Q_OBJECT

 private slots:
  void applicationTitle_data();
  void applicationTitle();
  void pngFileName_data();
  void pngFileName();
  void outerSizeForFrame_data();
  void outerSizeForFrame();
  void deviceImage_data();
  void deviceImage();
};

// The expected title comes from dropping the folder, cutting at the first full stop, then raising
// the first letter and lowering the rest. "C:/bin/TANK.SOLVER.EXE" becomes "TANK.SOLVER.EXE", then
// "TANK", then "Tank".
void TWindowTextsTest::applicationTitle_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("title");
  QTest::newRow("the build's program file") << "build/quellor"
                                            << "Quellor";
  QTest::newRow("cut at the first full stop, the rest lower-cased") << "C:/bin/TANK.SOLVER.EXE"
                                                                    << "Tank";
  QTest::newRow("a Windows folder separator") << "C:\\Apps\\QUELLOR.EXE"
                                              << "Quellor";
  QTest::newRow("no folder") << "Vana"
                             << "Vana";
  QTest::newRow("mixed case inside the name") << "/opt/QuellorApp"
                                              << "Quellorapp";
  QTest::newRow("digits and signs stay") << "./q2000-B.bin"
                                         << "Q2000-b";
  // The two escapes are one letter in UTF-8. A hex escape runs on over following hex digits, so
  // the letter after it must not be one of 0-9 or A-F; L ends it here.
  QTest::newRow("letters beyond A..Z are not changed") << "/usr/bin/\xc3\x89LEKTRA"
                                                       << "\xc3\x89lektra";
  QTest::newRow("a name that starts with its full stop") << "/home/u/.quellor"
                                                         << "";
  QTest::newRow("nothing") << ""
                           << "";
}

void TWindowTextsTest::applicationTitle() {
  QFETCH(QString, path);
  QFETCH(QString, title);
  QCOMPARE(QString::fromStdString(ApplicationTitle(path.toStdString())), title);
}

void TWindowTextsTest::pngFileName_data() {
  QTest::addColumn<QString>("chosen");
  QTest::addColumn<QString>("written");  // empty: refused
  QTest::newRow("a bare name gets .png") << "/tmp/vana"
                                         << "/tmp/vana.png";
  QTest::newRow("a PNG name stays") << "/tmp/vana.png"
                                    << "/tmp/vana.png";
  QTest::newRow("any case of png") << "/tmp/vana.PNG"
                                   << "/tmp/vana.PNG";
  QTest::newRow("a final full stop is not doubled") << "/tmp/vana."
                                                    << "/tmp/vana.png";
  QTest::newRow("a full stop in a folder name is no suffix") << "/tmp/run.2/vana"
                                                             << "/tmp/run.2/vana.png";
  QTest::newRow("another picture format is refused") << "/tmp/vana.jpg"
                                                     << "";
  QTest::newRow("an unknown suffix is refused") << "/tmp/vana.v2"
                                                << "";
}

void TWindowTextsTest::pngFileName() {
  QFETCH(QString, chosen);
  QFETCH(QString, written);
  // A refusal holds no value and becomes a null QString, which compares equal to the empty string
  // in the table.
  QCOMPARE(PngFileName(chosen).value_or(QString()), written);
}

// The rows keep the inner size at 546 × 381 and vary the frame. The outer size adds the larger of
// the given frame and 8 × 27 in each direction separately, so a thin or absent frame still gives
// 554 × 408.
void TWindowTextsTest::outerSizeForFrame_data() {
  QTest::addColumn<QSize>("frame");
  QTest::addColumn<QSize>("outer");
  QTest::newRow("no window manager") << QSize(0, 0) << QSize(554, 408);
  QTest::newRow("the frame it was laid out for") << QSize(8, 27) << QSize(554, 408);
  QTest::newRow("a thinner frame leaves the size") << QSize(2, 22) << QSize(554, 408);
  // Height: 381 + 47 = 428. Width: the 2-pixel border is below 8, so it stays 546 + 8 = 554.
  QTest::newRow("a 42-pixel title bar grows the height") << QSize(2, 47) << QSize(554, 428);
  QTest::newRow("wide borders grow the width") << QSize(20, 27) << QSize(566, 408);
}

void TWindowTextsTest::outerSizeForFrame() {
  QFETCH(QSize, frame);
  QFETCH(QSize, outer);
  QCOMPARE(OuterSizeForFrame(frame, QSize(546, 381)), outer);
}

// The widths follow from rounding each picture pixel's edge to a device pixel, halves upwards, and
// taking the differences. At 1.25 the edges 1.25, 2.5, 3.75, 5, 6.25 and 7.5 become 1, 3, 4, 5, 6
// and 8, hence 1, 2, 1, 1, 1, 2.
void TWindowTextsTest::deviceImage_data() {
  QTest::addColumn<qreal>("ratio");
  QTest::addColumn<QList<int>>("widths");  // device pixels of each of 6 picture pixels
  QTest::newRow("1: the picture as it is") << 1.0 << QList<int>{1, 1, 1, 1, 1, 1};
  QTest::newRow("2: squares of two") << 2.0 << QList<int>{2, 2, 2, 2, 2, 2};
  QTest::newRow("1.5: two and one in turn") << 1.5 << QList<int>{2, 1, 2, 1, 2, 1};
  QTest::newRow("1.25: one two in four") << 1.25 << QList<int>{1, 2, 1, 1, 1, 2};
  QTest::newRow("1.75: mostly two") << 1.75 << QList<int>{2, 2, 1, 2, 2, 2};
}

void TWindowTextsTest::deviceImage() {
  QFETCH(qreal, ratio);
  QFETCH(QList<int>, widths);
  // Every pixel a colour of its own, the rows the columns' colours shifted.
  QImage picture(int(widths.size()), int(widths.size()), QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x * 40, y * 40, 7));
  }
  const QImage shown = DeviceImage(picture, ratio);
  QCOMPARE(shown.devicePixelRatio(), ratio);
  // Lower-case x and y count device pixels and run on across the blocks; capital X and Y count
  // picture pixels. The same widths serve for rows and columns because the picture is square.
  int y = 0;
  for (int Y = 0; Y < picture.height(); ++Y) {
    for (int dy = 0; dy < widths.at(Y); ++dy, ++y) {
      int x = 0;
      for (int X = 0; X < picture.width(); ++X) {
        for (int dx = 0; dx < widths.at(X); ++dx, ++x)
          QCOMPARE(shown.pixel(x, y), picture.pixel(X, Y));
      }
      // The widths must use up the whole row, so an image with surplus columns fails too; the
      // check after the loops does the same for rows.
      QCOMPARE(x, shown.width());
    }
  }
  QCOMPARE(y, shown.height());
}

// No application object is created, so the tests need no display. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TWindowTextsTest)
#include "window_texts_test.moc"
