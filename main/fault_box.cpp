#include "fault_box.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QString>

std::string FaultBoxText(std::string_view message) {
  std::string text(message);
  // Compared as unsigned bytes, so a final non-ASCII byte also sorts after ".".
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

void ShowFaultBox(QWidget* parent, std::string_view message) {
  QMessageBox::critical(parent, QCoreApplication::applicationName(),
                        QString::fromStdString(FaultBoxText(message)), QMessageBox::Ok);
}
