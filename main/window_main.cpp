#include "window_main.h"

#include <QApplication>

#include "form1.h"
#include "start_up.h"

int RunWindow(int argc, char** argv) {
  QApplication application(argc, argv);
  SetUpApplication(application);
  TForm1 form;
  Form1 = &form;
  PlaceMainWindow(form);
  const int status = QApplication::exec();  // until the window is closed
  Form1 = nullptr;
  return status;
}
