// Start-up of the window, step by step, for RunWindow and for the window tests.
#pragma once

#include <QSize>
#include <string>

class QApplication;
class QWidget;

// The application's title from the program file's name (app_title.h) as its name, which is
// also the X11 window class; the desktop entry's name (the Wayland application id); the program
// icon MAINICON; the Fusion style. No display name is set, so the title bar reads only the
// window's own title.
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

// What the environment offers to open the window on, gathered before the application object
// exists: Qt aborts the process when the platform it picks cannot open.
struct TDisplayFacts {
  std::string qpaPlatform;     // QT_QPA_PLATFORM: a platform the user chose
  std::string x11Display;      // DISPLAY
  std::string waylandDisplay;  // WAYLAND_DISPLAY
  std::string waylandSocket;   // the socket it names; empty where XDG_RUNTIME_DIR is not set
  bool waylandSocketExists = false;
  bool waylandPlugin = false;  // Qt's Wayland platform plugin is installed (qt6-wayland)
  bool x11Plugin = false;      // Qt's X11 platform plugin is installed
};

struct TPlatformChoice {
  std::string platform;  // for QT_QPA_PLATFORM; empty: leave the choice to Qt
  std::string missing;   // not empty: no way to open the window; the one-line reason
};

// The user's QT_QPA_PLATFORM is left alone; a Wayland display is used where its plugin and its
// socket are there, else X11 where DISPLAY is set (even in a Wayland session, where Qt itself
// would pick Wayland and abort); with neither, `missing` says what is missing.
// {waylandDisplay "wayland-0", waylandPlugin false, x11Display ":0"} → platform "xcb".
TPlatformChoice ChoosePlatform(const TDisplayFacts& facts);

// The facts of this process's environment and Qt's plugin folders.
TDisplayFacts GatherDisplayFacts();
