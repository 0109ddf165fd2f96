// Not a test: draws the window as a user would see it after a settled run and saves a screenshot,
// for looking at the layout by eye.
//   xvfb-run -a build/tests/window/window_shot OUT.png [RUNS] [PAGE]
// RUNS presses of "Iterating" of the default count (default 100) follow one "ReSet"; PAGE is the
// page in front when the picture is taken (default 2, "VANA 1"), after "Make e-mail" when it is 4;
// "large" takes the large view instead, opened from the picture's menu. The README's picture of
// the large view is made so:
//   xvfb-run -a build/tests/window/window_shot doc/large_view.png 100 large
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <cstdio>
#include <cstdlib>

#include <string_view>

#include "form1.h"
#include "large_view.h"
#include "start_up.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc < 2) {
    std::fputs("usage: window_shot OUT.png [RUNS] [PAGE]   (RUNS -1: before the first set-up)\n",
               stderr);
    return 2;
  }
  const int runs = argc > 2 ? std::atoi(argv[2]) : 100;
  const bool large = argc > 3 && std::string_view(argv[3]) == "large";
  const int page = argc > 3 && !large ? std::atoi(argv[3]) : 2;
  SetUpApplication(application);
  TForm1 form;
  Form1 = &form;
  PlaceMainWindow(form);
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  auto* reset = form.findChild<QPushButton*>(QStringLiteral("cb_Reset"));
  auto* iterate = form.findChild<QPushButton*>(QStringLiteral("cb_Continue"));
  if (runs >= 0) QTest::mouseClick(reset, Qt::LeftButton);
  for (int k = 0; k < runs; ++k) QTest::mouseClick(iterate, Qt::LeftButton);
  auto* tab = form.findChild<QTabWidget*>(QStringLiteral("tab"));
  if (page == 4) {
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("cd_Evalute")), Qt::LeftButton);
  } else {
    tab->setCurrentIndex(page);
  }
  QApplication::processEvents();
  if (large) {
    form.findChild<QAction*>(QStringLiteral("openLargeView"))->trigger();
    auto* view = form.findChild<TLargeView*>();
    if (view == nullptr || !QTest::qWaitForWindowExposed(view)) return 1;
    // At its start scale, as the README's picture shows it, wherever it opened.
    view->resize(view->SizeForScale(view->StartScale()));
    QTest::qWait(100);
    return view->grab().save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
  }
  return form.grab().save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
