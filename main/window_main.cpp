#include "window_main.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "form1.h"
#include "start_up.h"

namespace {

// Qt aborts when it finds no display; say so plainly instead.
bool DisplayAvailable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace

int RunWindow(int argc, char** argv) {
  if (!DisplayAvailable()) {
    std::fputs(
        "quellor: no display to open the window on (DISPLAY is not set); "
        "use --solve to solve without one\n",
        stderr);
    return 2;
  }
  QApplication application(argc, argv);
  SetUpApplication(application);
  TForm1 form;
  Form1 = &form;
  PlaceMainWindow(form);
  const int status = QApplication::exec();  // until the window is closed
  Form1 = nullptr;
  return status;
}
