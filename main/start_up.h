// Start-up of the window, step by step, for RunWindow and for the window tests.
#pragma once

class QApplication;
class QWidget;

// The application's title from the program file's name (app_title.h) as its name, which is
// also the X11 window class; the program icon MAINICON; the Fusion style. No display name is
// set, so the title bar reads only the window's own title.
void SetUpApplication(QApplication& application);

// Places the window at 219, 113 with an outer size of 554 × 408, frame included, and shows it.
void PlaceMainWindow(QWidget& window);
