#include "start_up.h"

#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QScrollArea>
#include <QStringList>
#include <QStyleFactory>
#include <QWidget>

#include <cstdlib>

#include "app_title.h"

namespace {

constexpr QPoint kWindowPlace{219, 113};
constexpr QSize kOuterSize{554, 408};

// The client area that holds every control without a scroll bar: the scrolled content's size.
QSize ContentSize(const QWidget& window) {
  const auto* scroll = window.findChild<const QScrollArea*>();
  return scroll != nullptr && scroll->widget() != nullptr ? scroll->widget()->size() : QSize();
}

// Gives the window its outer size once its frame is known; false while it is not (no window
// manager, or one that has not framed the window yet). A frame taller or wider than the one the
// size was laid out for would leave the client area smaller than the content, so the outer size
// grows by what the frame takes beyond that.
bool FitOuterSize(QWidget& window) {
  const QSize frame = window.frameGeometry().size() - window.size();
  if (frame.width() <= 0 && frame.height() <= 0) return false;
  window.resize(OuterSizeForFrame(frame, ContentSize(window)) - frame);
  return true;
}

// A reparenting window manager frames the window some time after show(), and the window then
// moves into the frame: the first move or resize with a known frame fits the outer size, once,
// so that the user's own resizing later is left alone.
class TOuterSizeFitter : public QObject {
 public:
  explicit TOuterSizeFitter(QWidget& window) : QObject(&window), window_(window) {
    window.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool moved = event->type() == QEvent::Move || event->type() == QEvent::Resize;
    if (watched == &window_ && moved && FitOuterSize(window_)) {
      window_.removeEventFilter(this);
      deleteLater();
    }
    return false;
  }

 private:
  QWidget& window_;
};

}  // namespace

QSize OuterSizeForFrame(QSize frame, QSize content) {
  return kOuterSize.expandedTo(content + frame);
}

void SetUpApplication(QApplication& application) {
  const QString program = QCoreApplication::arguments().value(0);
  application.setApplicationName(QString::fromStdString(ApplicationTitle(program.toStdString())));
  QGuiApplication::setDesktopFileName(QStringLiteral(QUELLOR_APP_ID));
  application.setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
    QApplication::setStyle(fusion);
  }
}

void PlaceMainWindow(QWidget& window) {
  window.move(kWindowPlace);  // a top-level window's position is that of its frame
  window.resize(kOuterSize);
  window.show();
  if (!FitOuterSize(window)) new TOuterSizeFitter(window);  // owned by the window
}

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// A platform plugin named lib<prefix>*.so in Qt's own plugin folders or
// QT_QPA_PLATFORM_PLUGIN_PATH.
bool PlatformPluginInstalled(const QString& prefix) {
  QStringList folders;
  const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
  if (!own.isEmpty()) folders << own;
  for (const QString& path : QCoreApplication::libraryPaths()) folders << path + "/platforms";
  for (const QString& folder : folders) {
    if (!QDir(folder).entryList({"lib" + prefix + "*.so"}, QDir::Files).isEmpty()) return true;
  }
  return false;
}

}  // namespace

TDisplayFacts GatherDisplayFacts() {
  TDisplayFacts facts;
  facts.qpaPlatform = Environment("QT_QPA_PLATFORM");
  facts.x11Display = Environment("DISPLAY");
  facts.waylandDisplay = Environment("WAYLAND_DISPLAY");
  const std::string runtime = Environment("XDG_RUNTIME_DIR");
  if (!facts.waylandDisplay.empty() && facts.waylandDisplay.front() == '/') {
    facts.waylandSocket = facts.waylandDisplay;
  } else if (!facts.waylandDisplay.empty() && !runtime.empty()) {
    facts.waylandSocket = runtime + "/" + facts.waylandDisplay;
  }
  struct stat status {};
  facts.waylandSocketExists = !facts.waylandSocket.empty() &&
                              ::stat(facts.waylandSocket.c_str(), &status) == 0 &&
                              S_ISSOCK(status.st_mode);
  if (facts.qpaPlatform.empty()) {
    facts.waylandPlugin = PlatformPluginInstalled(QStringLiteral("qwayland"));
    facts.x11Plugin = PlatformPluginInstalled(QStringLiteral("qxcb"));
  }
  return facts;
}

TPlatformChoice ChoosePlatform(const TDisplayFacts& facts) {
  if (!facts.qpaPlatform.empty()) return {};
  const bool x11 = !facts.x11Display.empty() && facts.x11Plugin;
  if (facts.waylandDisplay.empty()) {
    if (x11) return {};
    if (facts.x11Display.empty()) {
      return {{},
              "no display to open the window on (DISPLAY is not set); use --solve to solve "
              "without one"};
    }
    return {{}, "cannot open the window: Qt's X11 platform plugin is not installed"};
  }
  const bool wayland = facts.waylandPlugin && facts.waylandSocketExists;
  if (wayland) return {facts.x11Display.empty() ? "wayland" : "", {}};
  if (x11) return {"xcb", {}};
  std::string reason = "cannot open the window: WAYLAND_DISPLAY is set, but ";
  if (!facts.waylandPlugin) {
    reason += "Qt's Wayland platform plugin is not installed (Debian package qt6-wayland)";
  } else if (facts.waylandSocket.empty()) {
    reason += "XDG_RUNTIME_DIR, the folder of its socket, is not";
  } else {
    reason += "there is no Wayland socket at '" + facts.waylandSocket + "'";
  }
  reason += facts.x11Display.empty() ? ", and DISPLAY is not set for X11"
                                     : ", and Qt's X11 platform plugin is not installed";
  return {{}, reason};
}
