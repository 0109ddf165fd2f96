/*
 * Decodes FaultBoxText's result as UTF-8 and shows it in Qt's static critical box, which runs a
 * nested event loop.
 */
#include "fault_box.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QString>

void ShowFaultBox(QWidget* parent, std::string_view message) {
  QMessageBox::critical(parent, QCoreApplication::applicationName(),
                        QString::fromStdString(FaultBoxText(message)), QMessageBox::Ok);
}
