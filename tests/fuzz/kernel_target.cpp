// The plain and the fast relaxation kernel on the same field: identical grids, identical batch
// reports, identical faults.
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "extended.h"
#include "fast/fast_relax.h"
#include "fault.h"
#include "fuzz_support.h"
#include "fuzz_targets.h"
#include "native.h"
#include "relax.h"
#include "setup.h"
#include "sheet.h"
#include "surface.h"
#include "tank_state.h"

namespace fuzz {
namespace {

using tank::kGridLast;
using tank::kGridSize;
using tank::TCell;
using tank::TTank;
using namespace extended::literals;

// Conductivities a sheet gives or that sit on an edge of the arithmetic.
const std::array<Extended, 22> kSpecialSigmas = {
    0,
    -0.0_x,
    1,
    253,
    1540,
    2.53_x,
    15.4_x,
    0.5_x,
    3,
    -1,
    -253,
    Extended(1) / 3,
    Extended::FromBits({1, 0}),                      // the smallest denormal
    Extended::FromBits({extended::kIntegerBit, 1}),  // the smallest normal
    Extended::Max(),
    -Extended::Max(),
    Ldexp(Extended(1), -13000),
    Ldexp(Extended(1), 13000),
    1e-20_x,
    1e20_x,
    Extended::Infinity(),
    Extended::FromBits({0xC000000000000000ULL, 0x7FFF}),  // the quiet NaN
};

// One conductivity: from the table, or any extended number from ten bytes. The integer bit is
// set as the exponent asks, so that no unnormal (which no arithmetic produces) comes out.
Extended ReadSigma(TByteReader& in) {
  const std::uint8_t selector = in.Byte();
  if (selector < 0x80) return kSpecialSigmas[selector % kSpecialSigmas.size()];
  std::uint64_t mantissa = in.Raw<std::uint64_t>();
  const auto signExponent = in.Raw<std::uint16_t>();
  const bool denormalOrZero = (signExponent & 0x7FFFU) == 0;
  mantissa = denormalOrZero ? mantissa & ~(1ULL << 63U) : mantissa | (1ULL << 63U);
  return Extended::FromBits({mantissa, signExponent});
}

// A potential of the chosen range.
std::int32_t FieldValue(int range, TSplitMix& random) {
  const std::uint64_t r = random.Next();
  const auto low32 = static_cast<std::uint32_t>(r);
  switch (range) {
    case 0:  // electrode potentials, 0..10 V
      return static_cast<std::int32_t>(ScaledBelow(r, 10000001U));
    case 1:  // small, both signs: the truncation of negative sums
      return static_cast<std::int32_t>(ScaledBelow(r, 7U)) - 3;
    case 2:  // the ±536 870 911 µV within which the four-term sum stays in 32 bits
      return static_cast<std::int32_t>(ScaledBelow(r, 1073741823U)) - 536870911;
    case 3:  // near that bound, beyond it too
      return static_cast<std::int32_t>(0x1FFFFFF0U + (low32 & 0x1FU)) * ((r >> 40U) & 1U ? -1 : 1);
    case 4:  // zero
      return 0;
    default:  // anything, the wrap of the sum included
      return static_cast<std::int32_t>(low32);
  }
}

// The default sheet set up: the field a user starts from.
const TTank& DefaultSetUp() {
  static const std::unique_ptr<TTank> tank = [] {
    auto t = std::make_unique<TTank>();
    auto surface = std::make_unique<tank::TSurface>();
    tank::SetUpTank(*t, *surface, tank::DefaultSheet());
    return t;
  }();
  return *tank;
}

// Byte 1 picks how many interior cells are fixed, and whether the walls are the set-up's
// (fixed at 0) or random.
void FillField(TTank& tank, TByteReader& in, int range) {
  const std::uint8_t layout = in.Byte();
  TSplitMix random(in.Raw<std::uint64_t>());
  const auto fixedShare =
      static_cast<int>(layout & 3U);  // 0 none, 1 one in 16, 2 half, 3 all but one in 16
  const bool randomWalls = (layout & 4U) != 0;
  const bool fromSetUp = (layout & 8U) != 0;
  if (fromSetUp) {
    const TTank& start = DefaultSetUp();
    std::memcpy(&tank.Vana, &start.Vana, sizeof tank.Vana);
  }
  for (int X = 0; X < kGridSize; ++X) {
    for (int Y = 0; Y < kGridSize; ++Y) {
      TCell& cell = tank.Vana[X][Y];
      const bool wall = X == 0 || Y == 0 || X == kGridLast || Y == kGridLast;
      if (wall && !randomWalls) {
        cell = TCell{0, false};
        continue;
      }
      const std::uint64_t r = random.Next();
      if (fromSetUp && !cell.Free) continue;  // keep the electrodes
      const unsigned sixteenth = r & 15U;
      const bool fixed = fixedShare == 1   ? sixteenth == 0
                         : fixedShare == 2 ? (r & 16U) != 0
                         : fixedShare == 3 ? sixteenth != 0
                                           : false;
      cell = TCell{FieldValue(range, random), !fixed};
    }
  }
  // The rest of the bytes plant single cells: X, Y, free flag, value.
  while (!in.AtEnd()) {
    const int X = in.Byte() % kGridSize;
    const int Y = in.Byte() % kGridSize;
    const bool free = (in.Byte() & 1U) != 0;
    tank.Vana[X][Y] = TCell{in.Raw<std::int32_t>(), free};
  }
}

// The fast kernel's own choices, taken from one byte: the SIMD target (the best, or another that
// this machine runs), one or two vectors per pipeline, and the threads (at most 3: the fuzzers
// share the machine). 0 leaves a choice to the kernel.
tank::fast::TSettings ChooseFastMachine(std::uint8_t choice) {
  static const std::vector<std::int64_t> targets = tank::fast::Targets();
  tank::fast::TSettings settings;
  const unsigned target = choice & 3U;
  settings.target = target == 0 || targets.empty() ? 0 : targets[(target - 1) % targets.size()];
  settings.vectors = static_cast<int>(((choice >> 2U) & 3U) % 3);
  static constexpr std::array<int, 8> kThreads = {0, 1, 1, 2, 2, 3, 3, 1};
  settings.threads = kThreads[(choice >> 4U) & 7U];
  settings.threadBudget = 3;
  return settings;
}

struct TOutcome {
  std::vector<int> batches;
  std::optional<tank::TFault::TKind> fault;
  std::string faultText;
};

TOutcome RunKernel(TTank& tank, std::int32_t sweepsPerBatch, int batches,
                   const tank::TRelaxSettings& settings) {
  TOutcome outcome;
  try {
    tank::Relax(
        tank, sweepsPerBatch, batches, [&](int batch) { outcome.batches.push_back(batch); },
        settings);
  } catch (const tank::TFault& fault) {
    outcome.fault = fault.Kind();
    outcome.faultText = fault.what();
  }
  return outcome;
}

bool SameGrid(const tank::TGrid& a, const tank::TGrid& b) {
  for (int X = 0; X < kGridSize; ++X) {
    for (int Y = 0; Y < kGridSize; ++Y) {
      if (a[X][Y].Value != b[X][Y].Value || a[X][Y].Free != b[X][Y].Free) return false;
    }
  }
  return true;
}

// The text of the fault flagged since the flags were last cleared, or null.
const char* RaisedFault() {
  const unsigned raised = extended::TestFlags();
  if ((raised & extended::kInvalid) != 0) return "Invalid floating point operation";
  if ((raised & extended::kDivByZero) != 0) return "Floating point division by zero";
  if ((raised & extended::kOverflow) != 0) return "Floating point overflow";
  return nullptr;
}

// One step's result, computed before the flags are looked at, from operands computed anew.
Extended Step(Extended value) {
  tank::Settle(value);
  return value;
}

// The first faulting step of the interface rule for one cell, each step on opaque operands with
// the flags looked at after it; null when none faults.
const char* FirstFaultingStep(Extended above, Extended below, Extended sigma1, Extended sigma2) {
  using tank::Opaque;
  extended::ClearFlags();
  const Extended lower = Step(Opaque(below) * Opaque(sigma2));
  if (const char* fault = RaisedFault()) return fault;
  const Extended upper = Step(Opaque(above) * Opaque(sigma1));
  if (const char* fault = RaisedFault()) return fault;
  const Extended weighted = Step(Opaque(lower) + Opaque(upper));
  if (const char* fault = RaisedFault()) return fault;
  const Extended sum = Step(Opaque(sigma1) + Opaque(sigma2));
  if (const char* fault = RaisedFault()) return fault;
  const Extended mean = Step(Opaque(weighted) / Opaque(sum));
  if (const char* fault = RaisedFault()) return fault;
  std::int64_t rounded = RoundToInt64(Opaque(mean));
  tank::Settle(rounded);
  return RaisedFault();
}

// The fault the interface row must report, read afresh from the rule: that of the first free
// cell of row 100 whose steps fault. Rows 99 and 101 still hold what that cell read, since the
// faulting sweep stops at it. Empty when no cell faults.
std::string ExpectedInterfaceFault(const TTank& tank) {
  constexpr int Y = tank::kInterfaceRow;
  std::string expected;
  for (int X = 1; X < kGridLast && expected.empty(); ++X) {
    if (!tank.Vana[X][Y].Free) continue;
    if (const char* fault = FirstFaultingStep(tank.Vana[X][Y - 1].Value, tank.Vana[X][Y + 1].Value,
                                              tank.Sigma[1], tank.Sigma[2])) {
      expected = fault;
    }
  }
  extended::ClearFlags();
  return expected;
}

}  // namespace

void KernelTarget(const std::uint8_t* data, std::size_t size) {
  static const auto plain = std::make_unique<TTank>();
  static const auto fast = std::make_unique<TTank>();
  TByteReader in(data, size);
  // Byte 0: sweeps per batch, batches and the range of the potentials. Few sweeps keep most
  // inputs quick; sweep count 7 takes the next byte for a longer plan: one that fills a SIMD
  // pass of 4 or 8 sweeps partly or wholly, or needs several passes (and so threads).
  const std::uint8_t plan = in.Byte();
  static constexpr std::array<std::int32_t, 8> kSweepsPerBatch = {1, 1, 1, 2, 2, 3, 0, 0};
  static constexpr std::array<std::int32_t, 8> kLongerSweeps = {-1, 4, 7, 8, 9, 15, 16, 17};
  static constexpr std::array<int, 4> kBatches = {1, 1, 2, 3};
  const std::int32_t sweepsPerBatch =
      (plan & 7U) == 7 ? kLongerSweeps[in.Byte() & 7U] : kSweepsPerBatch[plan & 7U];
  // At most 18 sweeps in all: the plain kernel's sweeps are most of an input's time, and 17
  // already make three passes of 8 lanes or two of 16, enough for three threads to hand over.
  constexpr std::int32_t kMostSweeps = 18;
  const int planned = kBatches[(plan >> 3U) & 3U];
  const int batches = sweepsPerBatch * planned > kMostSweeps ? 1 : planned;
  const auto range = static_cast<int>((plan >> 5U) & 7U);
  const tank::fast::TSettings machine = ChooseFastMachine(in.Byte());

  TTank& p = *plain;
  p.Sigma[1] = ReadSigma(in);
  p.Sigma[2] = ReadSigma(in);
  FillField(p, in, range);
  std::memcpy(&p.VanaRef, &p.Vana, sizeof p.VanaRef);
  TTank& f = *fast;
  f = p;

  const TOutcome plainOutcome = RunKernel(p, sweepsPerBatch, batches, tank::TKernel::Plain);
  const TOutcome fastOutcome =
      RunKernel(f, sweepsPerBatch, batches, {tank::TKernel::Fast, machine});
  // The promise that long unobserved runs rely on: conductivities that it passes never fault.
  Check(!(plainOutcome.fault && tank::SweepsCannotFault(p)),
        "a sweep faults for conductivities that SweepsCannotFault passes");
  Check(plainOutcome.fault == fastOutcome.fault, "the kernels fault differently");
  Check(plainOutcome.faultText == fastOutcome.faultText, "the kernels' fault texts differ");
  if (plainOutcome.fault && *plainOutcome.fault != tank::TFault::TKind::ProbeOutside) {
    Check(plainOutcome.faultText == ExpectedInterfaceFault(p),
          "the interface row reports another fault than its first faulting step");
  }
  Check(plainOutcome.batches == fastOutcome.batches, "the kernels report other batches");
  Check(SameGrid(p.Vana, f.Vana), "the kernels leave different grids");
  Check(SameGrid(p.VanaRef, f.VanaRef), "a kernel writes VanaRef");
  Check(SameExtended(p.Sigma[1], f.Sigma[1]) && SameExtended(p.Sigma[2], f.Sigma[2]),
        "a kernel writes the conductivities");
}

}  // namespace fuzz
