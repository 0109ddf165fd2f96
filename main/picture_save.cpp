/*
 * Passes a chosen name through the naming rule as bytes in the file system's encoding, and runs a
 * dialog around it. The dialog applies the rule twice: on accepting, to stay open on a refused
 * name, and again when the result is read. Callers get an empty text whenever there is no file to
 * write.
 */
#include "picture_save.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <string>

#include "picture_name.h"

std::optional<QString> PngFileName(const QString& chosen) {
  const std::optional<std::string> name =
      policy::PngFileName(QFile::encodeName(chosen).toStdString());
  if (!name) return std::nullopt;
  return QFile::decodeName(QByteArray::fromStdString(*name));
}

QString PngRefusalText(const QString& chosen) {
  // Both places are filled in one pass, so a "%2" inside the file name itself stays as it is.
  return QStringLiteral(
             "The picture is saved as PNG: \u201c%1\u201d ends in \u201c.%2\u201d. "
             "Give a name that ends in \u201c.png\u201d, or no suffix.")
      .arg(QFileInfo(chosen).fileName(), QFileInfo(chosen).suffix());
}

TPngSaveDialog::TPngSaveDialog(QWidget* parent, const QString& caption, const QString& defaultName)
    : QFileDialog(parent, caption, defaultName, QStringLiteral("PNG pictures (*.png)")) {
  setAcceptMode(QFileDialog::AcceptSave);
  setOption(QFileDialog::DontUseNativeDialog);
  setDefaultSuffix(QStringLiteral("png"));  // so that the overwrite question asks of the real file
}

QString TPngSaveDialog::ChosenFile() const {
  const QStringList files = selectedFiles();
  return files.isEmpty() ? QString() : PngFileName(files.first()).value_or(QString());
}

void TPngSaveDialog::accept() {
  const QStringList files = selectedFiles();
  const QString chosen = files.isEmpty() ? QString() : files.first();
  // A folder passes unchecked, because the base class opens it instead of closing: "dir.v2" would
  // otherwise be refused for its suffix "v2".
  if (!chosen.isEmpty() && !QFileInfo(chosen).isDir() && !PngFileName(chosen)) {
    QMessageBox::warning(this, windowTitle(), PngRefusalText(chosen));
    return;  // stays open for another name
  }
  QFileDialog::accept();
}

QString AskPngSavePath(QWidget* parent, const QString& caption, const QString& defaultName) {
  TPngSaveDialog dialog(parent, caption, defaultName);
  return dialog.exec() == QDialog::Accepted ? dialog.ChosenFile() : QString();
}
