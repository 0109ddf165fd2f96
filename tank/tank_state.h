// The tank state: the potential grid, its copy at the start of a run, the iteration total and the
// parameters read from the sheet.
//
// Units: potentials in microvolts (32-bit signed), lengths in metres, angles in radians, electrode
// potentials in volts; every floating-point item is 80-bit extended (Extended, extended.h).
// A TTank is created all zero: every cell fixed at 0 µV, every parameter 0. Arrays are indexed as
// declared (Sigma 1..2, Electrode 1..4, Probe 10..19, cells 0..200); an index outside those
// ranges is a programming error and is caught by an assertion, never read or written.
#pragma once

#include <cassert>
#include <cstdint>

#include "extended.h"

namespace tank {

constexpr int kGridLast = 200;            // cells 0..200 along each axis; the walls are 0 and 200
constexpr int kGridSize = kGridLast + 1;  // 201
constexpr int kInterfaceRow = 100;        // Y of the row between the two layers

struct TCell {
  std::int32_t Value = 0;  // microvolts
  bool Free = false;       // true: relaxed by every sweep; false: held at Value
};

struct TElectrode {
  std::int32_t typ = 0;  // figure 1..4
  Extended x = 0;        // anchor, metres along X
  Extended y = 0;        // anchor, metres along Y
  Extended alfa = 0;     // turn, radians (clockwise on screen, Y points down)
  Extended Fi = 0;       // potential, volts
};

struct TProbe {
  Extended x = 0;  // metres along X
  Extended y = 0;  // metres along Y
};

// An array indexed First..Last, as the tank's parameter arrays are numbered.
template <class T, int First, int Last>
class TIndexed {
 public:
  static constexpr int kFirst = First;
  static constexpr int kLast = Last;
  static constexpr bool Holds(std::int64_t index) { return index >= First && index <= Last; }
  T& operator[](int index) {
    assert(Holds(index));
    return items_[index - First];
  }
  const T& operator[](int index) const {
    assert(Holds(index));
    return items_[index - First];
  }

 private:
  T items_[Last - First + 1] = {};
};

using TSigmas = TIndexed<Extended, 1, 2>;
using TElectrodes = TIndexed<TElectrode, 1, 4>;
using TProbes = TIndexed<TProbe, 10, 19>;

using TGrid = TCell[kGridSize][kGridSize];  // [X][Y]: X the picture column, Y the picture row

struct TTank {
  TGrid Vana;                  // the potential grid, [X][Y]
  std::int32_t IterTotal = 0;  // iterations since the last set-up, wraps at 32 bits
  Extended TankSide = 0;       // the sheet's A, metres
  TSigmas Sigma;               // conductivities / 100
  TElectrodes Electrode;       // the four electrodes
  TProbes Probe;               // the ten probe points
  TGrid VanaRef;               // interior Values at the start of the latest run
};

// Cell index of a length: Round(length × 200 / TankSide), the product first, in extended
// precision, ties to even; the low 32 bits of the 64-bit result. Faults as the division and the
// rounding do (TankSide 0: division by zero, or invalid when the length is 0 too).
// With TankSide 80: ToCell(1) = 2, ToCell(3) = 8, ToCell(40) = 100.
std::int32_t ToCell(Extended length, Extended tankSide);

// The same index before it is cut to 32 bits: tells a cell far outside the grid from one whose low
// 32 bits happen to fall on it.
std::int64_t ToCellWide(Extended length, Extended tankSide);

// True when a cell index lies on the grid, 0..200.
constexpr bool OnGrid(std::int64_t index) {
  return index >= 0 && index <= kGridLast;
}

}  // namespace tank
