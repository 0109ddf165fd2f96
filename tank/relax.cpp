/*
 * Runs batches of in-place sweeps, through the fast kernel when the settings ask for it and it
 * covers the tank, otherwise through the plain loops here. Both paths work on the caller's tank
 * and report through one wrapper around batchDone. A plain sweep goes from the top row down and
 * left to right, so a cell reads this sweep's values above and to its left, the previous ones
 * below and to its right.
 */
#include "relax.h"

#include "fault.h"
#include "interface_rule.h"

namespace tank {
namespace {

// Sum of the four neighbours, 32-bit two's complement; the division truncates toward zero.
std::int32_t Average4(std::int32_t right, std::int32_t left, std::int32_t below,
                      std::int32_t above) {
  const std::uint32_t sum = static_cast<std::uint32_t>(right) + static_cast<std::uint32_t>(left) +
                            static_cast<std::uint32_t>(below) + static_cast<std::uint32_t>(above);
  // A division, not a shift: a sum of −5 gives −1, where an arithmetic shift would give −2.
  return static_cast<std::int32_t>(sum) / 4;
}

void SweepLayerRows(TTank& tank, int firstRow, int lastRow) {
  auto& V = tank.Vana;
  for (int Y = firstRow; Y <= lastRow; ++Y) {
    for (int X = 1; X < kGridLast; ++X) {
      if (!V[X][Y].Free) continue;
      V[X][Y].Value =
          Average4(V[X + 1][Y].Value, V[X - 1][Y].Value, V[X][Y + 1].Value, V[X][Y - 1].Value);
    }
  }
}

void SweepInterfaceRow(TTank& tank) {
  auto& V = tank.Vana;
  constexpr int Y = kInterfaceRow;
  for (int X = 1; X < kGridLast; ++X) {
    if (!V[X][Y].Free) continue;
    V[X][Y].Value =
        InterfaceValue(V[X][Y - 1].Value, V[X][Y + 1].Value, tank.Sigma[1], tank.Sigma[2]);
  }
}

}  // namespace

void SweepPlain(TTank& tank) {
  SweepLayerRows(tank, 1, kInterfaceRow - 1);
  SweepInterfaceRow(tank);
  SweepLayerRows(tank, kInterfaceRow + 1, kGridLast - 1);
}

bool SweepsCannotFault(const TTank& tank) {
  return InterfaceCannotFault(tank.Sigma[1], tank.Sigma[2]);
}

namespace {

// The plain kernel, batch by batch.
void RelaxPlain(TTank& tank, std::int32_t sweepsPerBatch, int batches,
                const TBatchDone& batchDone) {
  for (int batch = 1; batch <= batches; ++batch) {
    for (std::int32_t sweep = 0; sweep < sweepsPerBatch; ++sweep) SweepPlain(tank);
    if (batchDone) batchDone(batch);
  }
}

}  // namespace

TRelaxReport Relax(TTank& tank, std::int32_t sweepsPerBatch, int batches,
                   const TBatchDone& batchDone, const TRelaxSettings& settings) {
  // InterfaceValue reads sticky flags, so one left raised from before would send its cells down
  // the stepwise path.
  ClearFloatFlags();
  const TBatchDone report = [&batchDone](int batch) {
    if (batchDone) CallOut(batchDone, batch);
  };
  TRelaxReport ran;
  // Zero or negative sweeps take the plain path, which leaves the grid alone but still reports
  // each batch.
  if (settings.kernel == TKernel::Fast && sweepsPerBatch > 0 && batches > 0 && fast::Covers(tank)) {
    ran.kernel = TKernel::Fast;
    ran.fast = fast::Run(tank, sweepsPerBatch, batches, report, settings.fast);
  } else {
    RelaxPlain(tank, sweepsPerBatch, batches, report);
  }
  return ran;
}

}  // namespace tank
