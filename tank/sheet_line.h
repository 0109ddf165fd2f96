// What one sheet line sets: the tank item that ApplySheet stores it into and the value it stores
// there, or why the line sets nothing.
//
// Built on ParseSheetLine and the key table of sheet.h, so it agrees with ApplySheet line for line:
// a line described as setting an item is exactly one that ApplySheet stores, with the same value.
// The window uses it to mark and explain the sheet's lines. Never faults and leaves the
// floating-point flags as they were.
// "Fi1 = 8.00E+0000[V]" → {ElectrodeFi, 1, 8}; "siqma1 = 2" → {None, why UnknownName}.
#pragma once

#include <cstdint>
#include <string_view>

#include "sheet.h"

namespace tank {

// The items a line can set, each with the tank item it stands for.
enum class TSheetKey {
  None,
  TankSide,       // TankSide, metres
  Sigma,          // Sigma[index], the value / 100
  ElectrodeX,     // Electrode[index].x, metres
  ElectrodeY,     // Electrode[index].y, metres
  ElectrodeTyp,   // Electrode[index].typ, the value rounded
  ElectrodeAlfa,  // Electrode[index].alfa, radians
  ElectrodeFi,    // Electrode[index].Fi, volts
  ProbeX,         // Probe[index].x, metres
  ProbeY,         // Probe[index].y, metres
};

// Why a line sets nothing.
enum class TSheetIdle {
  Sets,             // it does set its item
  Blank,            // empty, or blanks only
  NoName,           // no letter before the first other character
  UnknownName,      // a name that is no key ("siqma")
  IndexTooLong,     // index digits beyond 32 bits
  NoSuchSigma,      // sigma with an index other than 1 or 2
  NoSuchElectrode,  // x, y, typ, alfa or fi with an index of 0 or 5..9
  NoSuchProbe,      // x or y with an index of 20 or more
  NotAProbeKey,     // a, sigma, typ, alfa or fi with an index of 10 or more
  TypBeyond32Bits,  // a typ whose rounded value does not fit 32 bits: ignored
  TypFaults,        // a typ beyond the 64-bit range: the set-up faults at this line
};

struct TSheetEffect {
  TSheetLine line;                      // as ParseSheetLine reads it
  TSheetKey key = TSheetKey::None;      // the key the name matches, None for no key
  TSheetIdle idle = TSheetIdle::Blank;  // Sets when the line sets `key` at `line.index`
  Extended stored = 0;                  // what ApplySheet stores, where it Sets
  bool Sets() const { return idle == TSheetIdle::Sets; }
};

TSheetEffect DescribeSheetLine(std::string_view text);

// One number per item that a line can set (key and index), the same for two lines exactly when a
// later one overrides the earlier; -1 for a line that sets nothing.
int SheetTargetCode(const TSheetEffect& effect);

}  // namespace tank
