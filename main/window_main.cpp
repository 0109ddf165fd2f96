#include "window_main.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "form1.h"
#include "start_up.h"

int RunWindow(int argc, char** argv, const std::optional<std::string>& mailbox) {
  // Qt aborts where the platform it picks cannot open: choose it here, or say what is missing.
  const TPlatformChoice choice = ChoosePlatform(GatherDisplayFacts());
  if (!choice.missing.empty()) {
    std::fprintf(stderr, "quellor: %s\n", choice.missing.c_str());
    return 2;
  }
  if (!choice.platform.empty()) ::setenv("QT_QPA_PLATFORM", choice.platform.c_str(), 1);
  QApplication application(argc, argv);
  SetUpApplication(application);
  TForm1 form;
  Form1 = &form;
  if (mailbox) form.SetMailbox(*mailbox);
  PlaceMainWindow(form);
  const int status = QApplication::exec();  // until the window is closed
  Form1 = nullptr;
  return status;
}
