// Where the large view opens: beside the main window where the screen has room (right, else left,
// else below, the start size before the smaller ones), within the screen's available area, and
// where there is no room, over the main window but clear of its buttons. A table of screens and
// windows, and the view as it opens on this test's display of 1280 × 1024 (xvfb-run -s).
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <vector>

#include "form1.h"
#include "large_view.h"
#include "paint_box.h"
#include "start_up.h"
#include "view_place.h"
#include "window_driver.h"

// Calls PlaceBeside with plain rectangles, one table row at a time, then opens the real windows
// and measures their frames. The table rows need no window, so they can describe screens that the
// test machine does not have. The last slot opens the form, triggers the large view from it and
// compares both in screen coordinates. The vector type is declared to Qt's meta-type system
// because the table carries the candidate sizes as a column.
Q_DECLARE_METATYPE(std::vector<QSize>)

class TWindowPlaceTest : public QObject, public window_test::TFormDriver {
  Q_OBJECT

 private slots:
  void initTestCase();

  // QTest pairs this with placeBeside by the _data suffix and runs that slot once for each row.
  void placeBeside_data();
  void placeBeside();
  void largeViewOpensBesideTheWindow();
};

void TWindowPlaceTest::initTestCase() {
  // Set before SetUpApplication, so that whatever it reads from the environment already sees the C
  // locale.
  qputenv("LC_ALL", "C");
  SetUpApplication(*qApp);
}

void TWindowPlaceTest::placeBeside_data() {
  QTest::addColumn<QRect>("mainFrame");
  QTest::addColumn<QRect>("buttons");
  QTest::addColumn<QRect>("available");
  QTest::addColumn<std::vector<QSize>>("sizes");
  QTest::addColumn<QPoint>("topLeft");
  // An index into sizes, not a length: 0 is the first choice.
  QTest::addColumn<int>("size");
  const QRect screen(0, 0, 1280, 1024);
  // Its right edge is at 219 + 554 = 773 and its bottom at 113 + 408 = 521, the coordinates
  // expected in the rows below.
  const QRect startPlace(219, 113, 554, 408);  // the main window as it opens
  const QRect startButtons(227, 489, 400, 25);
  QTest::newRow("room on the right: beside it, the tops level")
      << startPlace << startButtons << screen << std::vector<QSize>{{500, 470}} << QPoint(773, 113)
      << 0;
  QTest::newRow("the start size first where it fits")
      << QRect(0, 0, 300, 300) << QRect(10, 270, 200, 20) << screen
      << std::vector<QSize>{{720, 680}, {506, 470}} << QPoint(300, 0) << 0;
  QTest::newRow("no room on the right: on the left")
      << QRect(700, 100, 554, 408) << QRect(708, 476, 400, 25) << screen
      << std::vector<QSize>{{600, 500}} << QPoint(100, 100) << 0;
  // Right of the window 1280 - 773 = 507 pixels remain and left of it 219, too few for either
  // width. Below, 521 + 680 passes 1024 but 521 + 470 = 991 fits, hence index 1.
  QTest::newRow("no room at either side: below, the left edges level")
      << startPlace << startButtons << screen << std::vector<QSize>{{720, 680}, {560, 470}}
      << QPoint(219, 521) << 1;
  // Size outranks side: 500 would fit on the right, but 720 × 500 ends at 521 + 500 = 1021 below
  // and is tried first.
  QTest::newRow("the start size below before a smaller size on the right")
      << startPlace << startButtons << screen << std::vector<QSize>{{720, 500}, {500, 470}}
      << QPoint(219, 521) << 0;
  // Level tops would end at 600 + 500 = 1100, so the top moves up to 1024 - 500 = 524.
  QTest::newRow("moved up to stay on the screen")
      << QRect(100, 600, 400, 400) << QRect(110, 960, 300, 25) << screen
      << std::vector<QSize>{{500, 500}} << QPoint(500, 524) << 0;
  QTest::newRow("moved down below a panel at the top")
      << QRect(800, 10, 400, 300) << QRect(810, 270, 300, 25) << QRect(0, 40, 1280, 984)
      << std::vector<QSize>{{500, 400}} << QPoint(300, 40) << 0;
  QTest::newRow("a second screen's area: beside it there")
      << QRect(1500, 100, 554, 408) << QRect(1508, 476, 400, 25) << QRect(1280, 0, 1920, 1080)
      << std::vector<QSize>{{700, 700}} << QPoint(2054, 100) << 0;
  // At x = 1280 - 800 = 480 and y = 0 the view ends at y = 700, above the buttons at 850.
  QTest::newRow("no room anywhere: over the window, its buttons clear, covering it least")
      << QRect(100, 100, 1000, 800) << QRect(100, 850, 1000, 50) << screen
      << std::vector<QSize>{{800, 700}} << QPoint(480, 0) << 0;
  QTest::newRow("no room anywhere, buttons covered at every size: covering the fewest")
      << QRect(0, 0, 1280, 1024) << QRect(0, 0, 1280, 1024) << screen
      << std::vector<QSize>{{800, 700}, {400, 300}} << QPoint(880, 0) << 1;
}

void TWindowPlaceTest::placeBeside() {
  QFETCH(QRect, mainFrame);
  QFETCH(QRect, buttons);
  QFETCH(QRect, available);
  QFETCH(std::vector<QSize>, sizes);
  QFETCH(QPoint, topLeft);
  QFETCH(int, size);
  const TViewPlace place = PlaceBeside(mainFrame, buttons, available, sizes);
  QCOMPARE(place.topLeft, topLeft);
  QCOMPARE(place.size, size);
  // The comparison above returns from the slot on a wrong index, so at() is reached only with the
  // expected one.
  QVERIFY(available.contains(QRect(place.topLeft, sizes.at(std::size_t(place.size)))));
}

void TWindowPlaceTest::largeViewOpensBesideTheWindow() {
  QVERIFY(OpenFreshWindow());
  const QRect available = form_->screen()->availableGeometry();
  if (available != QRect(0, 0, 1280, 1024))
    QSKIP("the display is not the 1280 x 1024 of the registered test");
  auto* view = TriggerLargeView();
  QVERIFY(view != nullptr);
  // The frame is read only after the window is exposed, since its geometry is not settled before.
  QVERIFY(QTest::qWaitForWindowExposed(view));
  const QRect viewFrame = view->frameGeometry();
  QVERIFY2(available.contains(viewFrame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                         .arg(viewFrame.x())
                                                         .arg(viewFrame.y())
                                                         .arg(viewFrame.width())
                                                         .arg(viewFrame.height())));
  // Touching edges do not intersect, so a view starting at x = 773 passes.
  QVERIFY(!viewFrame.intersects(form_->frameGeometry()));
  // The start scale of 3 does not fit beside 554 × 408 at 219, 113; 2 does.
  QCOMPARE(view->Scale(), 2);
  for (const char* name : {"cd_Evalute", "cb_end", "cb_help"}) {
    auto* button = Control<QPushButton>(name);
    // A button's own position is relative to its parent, so it is mapped to screen coordinates to
    // match the frame.
    QVERIFY(!viewFrame.intersects(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())));
  }
  CloseWindow();
}

QTEST_MAIN(TWindowPlaceTest)
#include "window_place_test.moc"
