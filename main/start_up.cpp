#include "start_up.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QStringList>
#include <QStyleFactory>
#include <QWidget>

#include "app_title.h"

namespace {

constexpr QPoint kWindowPlace{219, 113};
constexpr QSize kOuterSize{554, 408};

// Gives the window its outer size once its frame is known; false while it is not (no window
// manager, or one that has not framed the window yet).
bool FitOuterSize(QWidget& window) {
  const QSize frame = window.frameGeometry().size() - window.size();
  if (frame.width() <= 0 && frame.height() <= 0) return false;
  window.resize(kOuterSize - frame);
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

void SetUpApplication(QApplication& application) {
  const QString program = QCoreApplication::arguments().value(0);
  application.setApplicationName(QString::fromStdString(ApplicationTitle(program.toStdString())));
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
