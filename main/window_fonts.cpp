/*
 * Turns the font properties that widgets carry into real fonts, looking the designed face up in
 * kFaceKinds and asking the font database which candidate exists. FitLabelsToText measures with
 * the font in force, so it belongs after ApplyDesignedFonts.
 */
#include "window_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace {

struct TFaceKind {
  const char* designed;
  QFont::StyleHint hint;
  const char* candidates[3];
};

constexpr TFaceKind kFaceKinds[] = {
    {"MS Sans Serif", QFont::SansSerif, {"MS Sans Serif", "Liberation Sans", "DejaVu Sans"}},
    {"Times New Roman", QFont::Serif, {"Times New Roman", "Liberation Serif", "DejaVu Serif"}},
    {"Fixedsys", QFont::TypeWriter, {"Fixedsys", "DejaVu Sans Mono", "Liberation Mono"}},
};

const TFaceKind* KindOf(const QString& designedFace) {
  for (const TFaceKind& kind : kFaceKinds) {
    if (designedFace == QLatin1String(kind.designed)) return &kind;
  }
  return nullptr;
}

void ApplyDesignedFont(QWidget& widget) {
  const QVariant face = widget.property("fontFace");
  const QVariant pixels = widget.property("fontPixels");
  if (!face.isValid() && !pixels.isValid()) return;
  QFont font;  // only what is set here overrides what the widget inherits
  if (face.isValid()) {
    font.setFamily(InstalledFace(face.toString()));
    // The hint follows the designed name, not the face found, so it is set even where no candidate
    // is installed.
    if (const TFaceKind* kind = KindOf(face.toString())) font.setStyleHint(kind->hint);
  }
  if (pixels.isValid()) font.setPixelSize(pixels.toInt());
  widget.setFont(font);
}

}  // namespace

QString InstalledFace(const QString& designedFace) {
  const TFaceKind* kind = KindOf(designedFace);
  // A face outside the table is returned unchecked, installed or not.
  if (kind == nullptr) return designedFace;
  for (const char* candidate : kind->candidates) {
    if (QFontDatabase::hasFamily(QLatin1String(candidate))) return QLatin1String(candidate);
  }
  return designedFace;
}

void ApplyDesignedFonts(QWidget& root) {
  ApplyDesignedFont(root);
  // findChildren searches recursively, so one loop reaches the whole tree.
  for (QWidget* child : root.findChildren<QWidget*>()) ApplyDesignedFont(*child);
}

void FitLabelsToText(QWidget& root) {
  for (QLabel* label : root.findChildren<QLabel*>()) {
    // A label without the property yields an invalid QVariant, which reads as false, and keeps its
    // size.
    if (label->property("autoSize").toBool()) label->adjustSize();
  }
}
