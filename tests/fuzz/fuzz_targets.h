// The fuzz targets: each takes arbitrary bytes, drives one part of the tank with them and checks
// what must hold for every input. The libFuzzer entry points and the corpus replay tests call the
// same functions.
//
// - SheetTarget: the bytes are a sheet, split into lines at '\n' (any length, NUL bytes, invalid
//   UTF-8). Checks that TextToExtended agrees with the C library's correctly rounded strtold
//   wherever the conversion is exact, that ParseSheetLine gives a name of a..z only, raises no
//   floating-point flag and ignores inserted blanks and letter case, and that ApplySheet stores
//   exactly what the key table says, a "typ" beyond 64 bits faulting as an invalid operation.
// - CountTarget: the bytes are a count text. Checks TextToCount against a second reading of the
//   rules in 64-bit arithmetic, and that leading spaces change nothing.
// - JobTarget: the bytes are a sheet; set-up, one run of N = 10 (one sweep a batch, plain
//   kernel), then the message on the "VANA 1" page, the way a user presses the three buttons. A fault (TFault) is
//   an outcome, not a failure; checks the walls, the iteration total, the number form of every
//   message line and how many lines a fault leaves.
// - KernelTarget: the bytes choose a field (values, free cells), two conductivities, a number
//   of sweeps and the fast kernel's SIMD target, vectors and threads; Relax with TKernel::Plain
//   and TKernel::Fast on copies must leave identical grids, report the same batches and throw
//   the same fault, and no sweep may fault where SweepsCannotFault says none can.
// - ExtendedTarget: every 8 bytes choose an operation of the extended type and its operands;
//   the hardware's long double and the software form must give identical bits and flags.
//
// A failed check prints what failed and aborts (which the fuzzer records as a crash), or throws
// TCheckFailed when ThrowOnFailedCheck() was called (the replay tests).
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace fuzz {

void SheetTarget(const std::uint8_t* data, std::size_t size);
void CountTarget(const std::uint8_t* data, std::size_t size);
void JobTarget(const std::uint8_t* data, std::size_t size);
void KernelTarget(const std::uint8_t* data, std::size_t size);
void ExtendedTarget(const std::uint8_t* data, std::size_t size);

class TCheckFailed : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// From now on a failed check throws TCheckFailed instead of aborting.
void ThrowOnFailedCheck();

// Fails the running target with `what` unless `holds`.
void Check(bool holds, const char* what);

}  // namespace fuzz
