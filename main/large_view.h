// "Open large view…": a second, resizable window with the field picture enlarged, for reading it.
//
// It shows the same 205 × 205 surface as pb_vana, scaled by the largest whole number of DEVICE
// pixels to a cell that fits (nearest neighbour, drawn on whole device pixels, so every cell stays
// a crisp square of that many device pixels at any device pixel ratio, 1.5 included), with each
// probe ringed and labelled with its number and potential and each electrode labelled with its
// number and potential (view_marks.h); beside it a colour scale of the ramp from 0 to 10 V with its
// blue bands; below it a status line with the iteration total and the last run's largest change.
// Its tooltip gives a cell's place in metres as well as its potential. It follows each set-up and
// run while open (Follow), and "Save image…" writes the enlarged picture with its marks as PNG at
// the shown scale; Return and Enter press it while it has the focus, as in the main window
// (key_filter.h). It only reads the tank and the surface: it never draws on pb_vana or changes the
// tank, and closing it, or leaving it open, changes nothing in the main window (the program still
// ends when the main window closes).
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>

#include "surface.h"
#include "tank_state.h"
#include "view_marks.h"

class QLabel;
class QPushButton;
class TLargeCanvas;
class TReturnPressesButton;

class TLargeView : public QWidget {
  Q_OBJECT

 public:
  // Where to save the image; an empty text cancels.
  using TSavePathAsker = std::function<QString()>;

  TLargeView(const tank::TTank& tank, const tank::TSurface& surface, QWidget* parent);

  // Shows the tank and the surface as they are after `step`.
  void Follow(const TTankStep& step);

  // The device pixels to a cell now (at a device pixel ratio of 1, the logical pixels).
  int Scale() const;
  // The device pixels to a cell at the view's start size, and the view's size (frame excluded)
  // that shows the picture at `scale` device pixels to a cell.
  int StartScale() const;
  QSize SizeForScale(int scale) const;
  // The enlarged picture with its marks, as shown and as saved: 205 · Scale() device pixels
  // across, its device pixel ratio the view's.
  QImage Rendered() const;
  QString StatusText() const;
  // The labels of the probes and electrodes now shown.
  QStringList MarkTexts() const;

  bool SaveImage(const QString& path) const;
  void SetSavePathAsker(TSavePathAsker asker) { askSavePath_ = std::move(asker); }

 private:
  void SaveImageAs();

  const tank::TTank& tank_;
  TTankStep step_;
  TLargeCanvas* canvas_;
  QLabel* status_;
  QPushButton* save_;
  TReturnPressesButton* returnPresses_;
  TSavePathAsker askSavePath_;
};
