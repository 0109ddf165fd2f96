#include "start_up.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QScrollArea>
#include <QStringList>
#include <QStyleFactory>
#include <QWidget>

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
