// The window's fonts as the form designs them, on the faces this machine has.
//
// A widget of the form may carry the dynamic properties fontFace (the face it was designed with)
// and fontPixels (its character height in pixels, the em height without internal leading). Each
// designed face stands for a kind of face, and the first installed face of that kind is used:
//   "MS Sans Serif"   → MS Sans Serif, Liberation Sans, DejaVu Sans (sans; the window font)
//   "Times New Roman" → Times New Roman, Liberation Serif, DejaVu Serif (the title, the version)
//   "Fixedsys"        → Fixedsys, DejaVu Sans Mono, Liberation Mono (edit fields, the memo)
// Liberation Sans comes first among the sans faces as its widths lie nearest the designed ones.
// Where none is installed the designed name stays, with a style hint for the font matcher.
#pragma once

#include <QString>

class QWidget;

// The installed face used for a designed face (the designed name itself when it is unknown).
QString InstalledFace(const QString& designedFace);

// Sets the font of `root` and of each of its descendants that carries fontFace / fontPixels.
void ApplyDesignedFonts(QWidget& root);

// Sizes each label under `root` marked autoSize to its text in its font.
void FitLabelsToText(QWidget& root);
