// Start-up of the window, step by step, for RunWindow and for the window tests.
#pragma once

#include <QSize>

class QApplication;
class QWidget;

// The application's title from the program file's name (app_title.h) as its name, which is
// also the X11 window class; the program icon MAINICON; the Fusion style. No display name is
// set, so the title bar reads only the window's own title.
void SetUpApplication(QApplication& application);

// The outer size at start for a frame that takes `frame` (outer minus client size) around a
// client area that must hold `content`: 554 × 408, grown by what the frame takes beyond that.
// No frame (no window manager) or a frame of 8 × 27 around 546 × 381 → 554 × 408; a frame of
// 2 × 47 (a 42-pixel title bar) → 554 × 428.
QSize OuterSizeForFrame(QSize frame, QSize content);

// Places the window at 219, 113 with an outer size of 554 × 408, frame included (larger where the
// frame would leave the content too little room, see OuterSizeForFrame), and shows it. The user's
// later resizing is left alone.
void PlaceMainWindow(QWidget& window);
