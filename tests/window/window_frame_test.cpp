// The window's place and outer size under a reparenting window manager, which frames the window
// some time after it is shown, and the large view's place beside it. Starts the window manager
// named by QUELLOR_TEST_WINDOW_MANAGER on this test's own display, with the arguments in
// QUELLOR_TEST_WINDOW_MANAGER_ARGS (a theme with a tall title bar, say); skipped where there is
// none. QUELLOR_TEST_MIN_FRAME_HEIGHT makes sure the theme took: the frame must then be at least
// that tall.
#include <QAction>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <cstdlib>

#include "large_view.h"
#include "window_driver.h"

namespace {

constexpr int kFrameTimeoutMs = 10000;  // a window manager starting on a busy machine

class TWindowFrameTest : public QObject, window_test::TFormDriver {
  Q_OBJECT

 private slots:
  void initTestCase() {
    const char* manager = std::getenv("QUELLOR_TEST_WINDOW_MANAGER");
    if (manager == nullptr || *manager == '\0') QSKIP("no window manager to test with");
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("not on an X server");
    manager_.setProgram(QString::fromLocal8Bit(manager));
    manager_.setArguments(QString::fromLocal8Bit(qgetenv("QUELLOR_TEST_WINDOW_MANAGER_ARGS"))
                              .split(QLatin1Char(' '), Qt::SkipEmptyParts));
    manager_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    manager_.start();
    QVERIFY2(manager_.waitForStarted(), qPrintable(manager_.errorString()));
    // Framed: a probe window's frame grows beyond its client area. A window mapped before the
    // manager took the display may stay unframed, so the probe is mapped anew until it is.
    QElapsedTimer waited;
    waited.start();
    bool framed = false;
    while (!framed && waited.elapsed() < kFrameTimeoutMs) {
      QWidget probe;
      probe.resize(200, 100);
      probe.show();
      framed = QTest::qWaitFor([&] { return probe.frameGeometry().size() != probe.size(); }, 500);
    }
    QVERIFY2(framed, "the window manager never framed a window");
  }

  void cleanupTestCase() {
    CloseWindow();
    if (manager_.state() == QProcess::NotRunning) return;
    manager_.terminate();
    if (!manager_.waitForFinished(5000)) manager_.kill();
  }

  // 554 × 408 with the frame where the frame leaves the content room, grown by what a taller
  // frame takes beyond that: at start every control shows and no scroll bar does.
  void outerSizeIncludesTheFrame() {
    QVERIFY(OpenFreshWindow());
    const auto frame = [&] { return form_->frameGeometry().size() - form_->size(); };
    const QSize content = Control<QWidget>("client")->size();
    QTRY_VERIFY_WITH_TIMEOUT(frame().height() > 0 && form_->frameGeometry().size() ==
                                                         OuterSizeForFrame(frame(), content),
                             kFrameTimeoutMs);
    QCOMPARE(form_->frameGeometry().topLeft(), QPoint(219, 113));
    const int minimumFrame = qEnvironmentVariableIntValue("QUELLOR_TEST_MIN_FRAME_HEIGHT");
    QVERIFY2(frame().height() >= minimumFrame,
             qPrintable(QStringLiteral("frame %1 px tall").arg(frame().height())));
    if (frame().width() <= 8 && frame().height() <= 27) {
      QCOMPARE(form_->frameGeometry().size(), QSize(554, 408));
    } else {
      QVERIFY(form_->frameGeometry().height() > 408);
    }
    QVERIFY(form_->size().width() >= content.width() && form_->size().height() >= content.height());
    QTest::qWait(100);  // the layout of the fitted size
    auto* scroll = Control<QScrollArea>("scrollArea");
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    QVERIFY(!scroll->verticalScrollBar()->isVisible());
    for (const char* bottomRow : {"cd_Evalute", "cb_end", "cb_help"}) {
      auto* button = Control<QPushButton>(bottomRow);
      const QRect shown(button->mapTo(scroll->viewport(), QPoint(0, 0)), button->size());
      QVERIFY2(scroll->viewport()->rect().contains(shown), bottomRow);
    }
  }

  // The large view, framed too, opens beside the framed window on the screen, its buttons clear.
  void largeViewOpensBesideTheFramedWindow() {
    QVERIFY(form_ != nullptr);
    auto* view = TriggerLargeView();
    QVERIFY(view != nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(view->isVisible() && view->frameGeometry().size() != view->size(),
                             kFrameTimeoutMs);
    QTest::qWait(200);  // the manager's last move
    const QRect viewFrame = view->frameGeometry();
    const QRect available = form_->screen()->availableGeometry();
    const QString where = QStringLiteral("view %1,%2 %3x%4, window %5,%6 %7x%8")
                              .arg(viewFrame.x())
                              .arg(viewFrame.y())
                              .arg(viewFrame.width())
                              .arg(viewFrame.height())
                              .arg(form_->frameGeometry().x())
                              .arg(form_->frameGeometry().y())
                              .arg(form_->frameGeometry().width())
                              .arg(form_->frameGeometry().height());
    QVERIFY2(available.contains(viewFrame), qPrintable(where));
    QVERIFY2(!viewFrame.intersects(form_->frameGeometry()), qPrintable(where));
    for (const char* bottomRow : {"cd_Evalute", "cb_end", "cb_help"}) {
      auto* button = Control<QPushButton>(bottomRow);
      QVERIFY2(!viewFrame.intersects(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())),
               bottomRow);
    }
    view->close();
  }

  // Once fitted, the window is the user's: a later resize stays, and a window made smaller than
  // its content scrolls.
  void userResizeStays() {
    QVERIFY(form_ != nullptr);
    form_->resize(700, 500);
    QTRY_COMPARE(form_->size(), QSize(700, 500));
    QTest::qWait(200);
    QCOMPARE(form_->size(), QSize(700, 500));
    form_->resize(400, 300);
    QTRY_COMPARE(form_->size(), QSize(400, 300));
    auto* scroll = Control<QScrollArea>("scrollArea");
    QTRY_VERIFY(scroll->horizontalScrollBar()->isVisible());
    QVERIFY(scroll->verticalScrollBar()->isVisible());
  }

 private:
  QProcess manager_;
};

}  // namespace

QTEST_MAIN(TWindowFrameTest)
#include "window_frame_test.moc"
