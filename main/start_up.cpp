#include "start_up.h"

#include <QApplication>
#include <QIcon>
#include <QStringList>
#include <QStyleFactory>
#include <QWidget>

#include "app_title.h"

namespace {

constexpr QPoint kWindowPlace{219, 113};
constexpr QSize kOuterSize{554, 408};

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
  // The frame is known once the window is shown; the outer size includes it.
  const QSize frame = window.frameGeometry().size() - window.size();
  if (frame.width() > 0 || frame.height() > 0) window.resize(kOuterSize - frame);
}
