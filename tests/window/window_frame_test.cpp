// The window's place and outer size under a reparenting window manager, which frames the window
// some time after it is shown. Starts the window manager named by QUELLOR_TEST_WINDOW_MANAGER on
// this test's own display; skipped where there is none.
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <cstdlib>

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

  void outerSizeIncludesTheFrame() {
    QVERIFY(OpenFreshWindow());
    QTRY_COMPARE_WITH_TIMEOUT(form_->frameGeometry().size(), QSize(554, 408), kFrameTimeoutMs);
    QCOMPARE(form_->frameGeometry().topLeft(), QPoint(219, 113));
    QVERIFY(form_->size().width() < 554 && form_->size().height() < 408);
  }

  // Once fitted, the window is the user's: a later resize stays.
  void userResizeStays() {
    QVERIFY(form_ != nullptr);
    form_->resize(700, 500);
    QTRY_COMPARE(form_->size(), QSize(700, 500));
    QTest::qWait(200);
    QCOMPARE(form_->size(), QSize(700, 500));
  }

 private:
  QProcess manager_;
};

}  // namespace

QTEST_MAIN(TWindowFrameTest)
#include "window_frame_test.moc"
