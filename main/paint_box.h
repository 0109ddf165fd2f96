// pb_vana, the tank picture: shows the core's 205 × 205 drawing surface pixel for pixel.
//
// On a screen of a fractional device pixel ratio each picture pixel covers a whole number of
// device pixels, all of its colour (device_pixels.h): at 1.5 they are 2 or 1 wide in turn, the
// picture keeping its designed logical size.
//
// The widget keeps an off-screen copy of the surface, taken by ShowSurface() and painted from on
// every repaint, so the picture survives being covered or the page being changed; it never draws
// on its own. Hovering shows a tooltip for the pixel under the mouse (the text comes from the
// window), and the context menu offers "Save picture…", which writes the shown image as PNG (a
// bare name gets ".png", another suffix is refused; see picture_save.h). Neither changes the
// layout. The picture takes the focus by a click only, so that the designed tab chain stays as it
// is; with the focus, the Menu key and Shift+F10 open its context menu, as a right click does.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>

#include "surface.h"

class QAction;

class TPaintBox : public QWidget {
  Q_OBJECT

 public:
  // Tooltip text for a pixel, picture coordinates (pixels, y down); empty for none.
  using TTipSource = std::function<QString(QPoint pixel)>;
  // Where to save the picture; an empty text cancels. A bare name gets ".png".
  using TSavePathAsker = std::function<QString()>;

  explicit TPaintBox(QWidget* parent = nullptr);

  // Copies the surface's pixels (0xFFRRGGBB) and paints them at once.
  void ShowSurface(const tank::TSurface& surface);

  const QImage& Image() const { return image_; }

  void SetTipSource(TTipSource tipSource) { tipSource_ = std::move(tipSource); }
  void SetSavePathAsker(TSavePathAsker asker) { askSavePath_ = std::move(asker); }

  // Writes the shown picture as PNG; false when the file cannot be written.
  bool SavePicture(const QString& path) const;

  // The context menu's "Save picture…".
  QAction* SavePictureAction() const { return savePicture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SavePictureAs();
  // The context menu at the picture's centre, as for a keyboard's request.
  void OpenMenuFromKeyboard();

  QImage image_;
  TTipSource tipSource_;
  TSavePathAsker askSavePath_;
  QAction* savePicture_;
};
