// Not a test: draws the window as a user would see it after a settled run and saves a screenshot,
// for looking at the layout by eye.
//   xvfb-run -a build/tests/window/window_shot OUT.png [RUNS] [PAGE]
// RUNS presses of "Iterating" of the default count (default 100) follow one "ReSet"; PAGE is the
// page in front when the picture is taken (default 2, "VANA 1"), after "Make e-mail" when it is 4.
#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <cstdio>
#include <cstdlib>

#include "form1.h"
#include "start_up.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc < 2) {
    std::fputs("usage: window_shot OUT.png [RUNS] [PAGE]   (RUNS -1: before the first set-up)\n",
               stderr);
    return 2;
  }
  const int runs = argc > 2 ? std::atoi(argv[2]) : 100;
  const int page = argc > 3 ? std::atoi(argv[3]) : 2;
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
  return form.grab().save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
