// Where a picture is saved: a PNG file name, chosen in a file dialog.
//
// The rule is policy::PngFileName's, which --picture follows too: a name without a suffix gets
// ".png"; a name ending in ".png" (any case) stays as it is; any other suffix is refused, as the
// dialog refuses other names it cannot take: a message over the dialog, which then stays open for
// another name. The picture is always written as PNG, so a ".jpg" or ".bmp" name would name the
// file falsely.
// "vana" → "vana.png"; "vana.PNG" → "vana.PNG"; "vana.jpg" → refused; "dir.v2/vana" →
// "dir.v2/vana.png".
#pragma once

#include <QFileDialog>
#include <QString>
#include <optional>

// The file name to write for the name the user gave; nothing for a refused one.
std::optional<QString> PngFileName(const QString& chosen);

// The refusal's text for a name PngFileName refuses.
QString PngRefusalText(const QString& chosen);

// A save dialog for PNG pictures that completes a bare name and refuses other suffixes before it
// closes. Qt's own dialog, so that it behaves alike on every desktop.
class TPngSaveDialog : public QFileDialog {
  Q_OBJECT

 public:
  TPngSaveDialog(QWidget* parent, const QString& caption, const QString& defaultName);

  // The PNG file the user chose, once the dialog was accepted.
  QString ChosenFile() const;

  void accept() override;
};

// Runs the dialog; an empty text when the user cancelled.
QString AskPngSavePath(QWidget* parent, const QString& caption, const QString& defaultName);
