// The tank's one error type, and the IEEE-flag checks that raise it.
//
// Every floating-point step that can go wrong (an invalid operation, a division by zero, an
// overflow) is followed by CheckFloatFlags(), which turns a raised flag into a TFault carrying the
// platform's exact text. The flags are those of the extended type (extended.h): the hardware's
// IEEE flags, or this thread's flags of the software form. Underflow, denormal operands and inexact
// results pass silently. Nothing is undone when a fault is thrown: the caller sees the state as it
// stood at the faulting step.
//
// Besides the three floating-point faults there is one of this program's own: a probe point whose
// cell lies outside the grid, which must never be read.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include "extended.h"

namespace tank {

class TFault : public std::runtime_error {
 public:
  enum class TKind { Invalid, DivisionByZero, Overflow, ProbeOutside };

  explicit TFault(TKind kind);
  TFault(TKind kind, std::string message) : std::runtime_error(std::move(message)), kind_(kind) {}

  // "Probe point 12 lies outside the tank"
  static TFault ProbeOutside(int probe);

  TKind Kind() const { return kind_; }

 private:
  TKind kind_;
};

// Clears the invalid, division-by-zero and overflow flags. Each entry point of the tank calls it
// once; from then on every step that can fault is checked at once, so the flags stay clear.
void ClearFloatFlags();

// Throws the TFault of the first raised flag (invalid before division by zero before overflow,
// the order in which one x87 instruction reports them) and clears the flags; returns otherwise.
void CheckFloatFlags();

// True when an invalid, division-by-zero or overflow flag is raised (the flags are kept).
bool FloatFlagsRaised();

// Calls back into the caller (a progress display, a line sink) so that whatever flags its own
// arithmetic raises cannot reach the tank's next check: they were clear before the call, as every
// step of the tank is checked at once, and are cleared after it.
template <class Callback, class... Args>
void CallOut(const Callback& callback, Args&&... args) {
  callback(std::forward<Args>(args)...);
  ClearFloatFlags();
}

// Forces `value` to be computed before the next flag check: the compiler may otherwise move a
// floating-point operation across the (to it) unrelated call to fetestexcept. The memory clobber
// keeps the check itself (a call) from moving before it.
template <class T>
inline void Settle(T& value) {
  asm volatile("" : "+m"(value) : : "memory");
}
// The same for an extended value (chosen over extended::Settle, which has no memory clobber).
inline void Settle(Extended& value) {
  asm volatile("" : "+m"(value) : : "memory");
}

// `value`, from the optimiser's point of view computed anew: an operation on it cannot reuse the
// result of the same operation done earlier on the same operands. Where a fault is found by
// working an expression again step by step (its flags having been cleared), the steps must run
// again, or the flags they raise would be missing and a later step would be blamed.
template <class T>
inline T Opaque(T value) {
  asm volatile("" : "+m"(value));
  return value;
}

// The result of one floating-point step, checked at once: throws the TFault of a flag it raised.
// Every step that can fault goes through this, so that a fault names the step that raised it.
inline Extended Checked(Extended value) {
  Settle(value);
  CheckFloatFlags();
  return value;
}

// Rounds to the nearest integer, ties to even, into 64 bits (an invalid-operation fault beyond
// that range or for a NaN), and keeps the low 32 bits, as a 32-bit field of the tank does (not
// the 32-bit store of extended::RoundToInt32, which faults beyond 32 bits).
std::int32_t CheckedRoundToInt32(Extended value);

// The same rounding, keeping all 64 bits.
std::int64_t CheckedRoundToInt64(Extended value);

}  // namespace tank
