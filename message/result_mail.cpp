/*
 * Composes the answer line by line and hands each line to the caller's sink, through
 * tank::CallOut, before the next one is computed, so nothing is buffered and a throw cannot take
 * back what went out. Both public composers clear the floating-point flags before their first
 * line. The numbers start as the grid's integer microvolts, become Extended volts and are written
 * by FormatNumber.
 */
#include "result_mail.h"

#include "fault.h"
#include "number_format.h"

namespace message {
namespace {

using tank::TTank;

constexpr std::int32_t kMicrovoltsPerVolt = 1000000;

// The potential at probe i in volts; faults as ToCell does, or when its cell lies off the grid.
Extended ProbePotential(const TTank& tank, int i) {
  // The indices stay 64 bits wide until OnGrid has passed both, so Vana is never indexed with a
  // cell off the grid.
  const std::int64_t X = tank::ToCellWide(tank.Probe[i].x, tank.TankSide);
  const std::int64_t Y = tank::ToCellWide(tank.Probe[i].y, tank.TankSide);
  if (!tank::OnGrid(X) || !tank::OnGrid(Y)) throw tank::TFault::ProbeOutside(i);
  return Extended(tank.Vana[X][Y].Value) / kMicrovoltsPerVolt;
}

// E at cell (99, 99), V/m: the central difference along X over twice the cell spacing.
Extended FieldValue(const TTank& tank) {
  // Unsigned subtraction wraps modulo 2^32 where signed overflow would be undefined: 2000000000
  // less -2000000000 gives 4000000000, which reads back as -294967296.
  const std::uint32_t diff = static_cast<std::uint32_t>(tank.Vana[98][99].Value) -
                             static_cast<std::uint32_t>(tank.Vana[100][99].Value);
  const auto d = static_cast<std::int32_t>(diff);  // 32-bit, wrapping
  // Cells 98 and 100 lie two spacings apart and a spacing is TankSide / 200, so a side of 4 m
  // gives w = 0.04 m; a difference of 1000000 µV is then 25 V/m.
  const Extended w = tank::Checked(tank::Checked(tank.TankSide * 2) / 200);
  const Extended volts = tank::Checked(Extended(d) / kMicrovoltsPerVolt);
  return tank::Checked(volts / w);
}

void ComposeVana(const TTank& tank, const TMailInput& input, const TAddMailLine& sink) {
  const auto AddMailLine = [&sink](const std::string& line) { tank::CallOut(sink, line); };
  AddMailLine(std::string(input.mailbox));
  AddMailLine("ULOHA");
  std::string arrows;
  for (int k = 0; k < 21; ++k) arrows += "*=>";
  AddMailLine(arrows);
  AddMailLine(std::string(input.userId));
  AddMailLine(std::string(input.password));
  AddMailLine("KONTROLA");
  AddMailLine("VANA1");
  for (int i = tank::TProbes::kFirst; i <= tank::TProbes::kLast; ++i) {
    AddMailLine(FormatNumber(ProbePotential(tank, i), input.separator));
  }
  AddMailLine(FormatNumber(FieldValue(tank), input.separator));
}

}  // namespace

std::string_view ServiceMailbox() {
  return QUELLOR_SERVICE_MAILBOX;
}

void ComposeVanaMail(const TTank& tank, const TMailInput& input, const TAddMailLine& AddMailLine) {
  tank::ClearFloatFlags();
  ComposeVana(tank, input, AddMailLine);
}

void ComposeUnderConstructionMail(const TAddMailLine& AddMailLine) {
  tank::ClearFloatFlags();
  tank::CallOut(AddMailLine, std::string("----- Under construction -----"));
}

}  // namespace message
