// The whole job in one process, as a user presses the buttons: "ReSet" on an arbitrary sheet,
// one "Iterating" of 10 (one sweep a batch, enough to reach the interface rule), "Make e-mail"
// on the "VANA 1" page. The run uses the plain kernel: the kernel target holds the fast one to
// the plain one's grids on every field, and under AddressSanitizer the fast kernel's vector code
// runs some twenty times slower, too slow for ten million whole jobs.
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "fault.h"
#include "fuzz_support.h"
#include "fuzz_targets.h"
#include "result_mail.h"
#include "run.h"
#include "setup.h"
#include "surface.h"
#include "tank_state.h"

namespace fuzz {
namespace {

using tank::TFault;

constexpr std::int32_t kCount = 10;
constexpr std::size_t kMailLines = 18;
constexpr std::size_t kLinesBeforeProbes = 7;

bool WallsGrounded(const tank::TTank& tank) {
  for (int k = 0; k <= tank::kGridLast; ++k) {
    for (const tank::TCell& cell : {tank.Vana[k][0], tank.Vana[k][tank::kGridLast], tank.Vana[0][k],
                                    tank.Vana[tank::kGridLast][k]}) {
      if (cell.Value != 0 || cell.Free) return false;
    }
  }
  return true;
}

bool IsFaultText(const TFault& fault) {
  const std::string text = fault.what();
  switch (fault.Kind()) {
    case TFault::TKind::Invalid:
      return text == "Invalid floating point operation";
    case TFault::TKind::DivisionByZero:
      return text == "Floating point division by zero";
    case TFault::TKind::Overflow:
      return text == "Floating point overflow";
    case TFault::TKind::ProbeOutside:
      static const std::regex probeText("Probe point 1[0-9] lies outside the tank");
      return std::regex_match(text, probeText);
  }
  return false;
}

// "8.00000000000000E+000", "-2.17391304347826E+001"
bool IsNumberLine(const std::string& line) {
  static const std::regex form("-?[0-9]\\.[0-9]{14}E[+-][0-9]{3,}");
  return std::regex_match(line, form);
}

// Runs `press`; a fault is an outcome, with one of the system's texts.
template <class F>
std::optional<TFault> Press(F press) {
  try {
    press();
  } catch (const TFault& fault) {
    Check(IsFaultText(fault), "a fault carries a text of its own");
    return fault;
  }
  return std::nullopt;
}

void CheckMail(const tank::TTank& tank) {
  std::vector<std::string> lines;
  message::TMailInput input;
  input.userId = "<USERID>";
  input.password = "<HESLO>";
  const std::optional<TFault> fault = Press([&] {
    message::ComposeVanaMail(tank, input, [&](const std::string& l) { lines.push_back(l); });
  });
  for (std::size_t k = kLinesBeforeProbes; k < lines.size(); ++k) {
    Check(IsNumberLine(lines[k]), "a message line is not in the number form");
  }
  if (!fault) {
    Check(lines.size() == kMailLines, "a complete message is not 18 lines");
    return;
  }
  Check(lines.size() >= kLinesBeforeProbes && lines.size() < kMailLines,
        "a faulting message stops outside its number lines");
  if (fault->Kind() == TFault::TKind::ProbeOutside) {
    const std::string expected =
        "Probe point " + std::to_string(lines.size() + 3) + " lies outside the tank";
    Check(fault->what() == expected, "a probe outside the tank stops at another line");
  }
}

}  // namespace

void JobTarget(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> sheet = SplitLines(data, size);
  // The grids are large: made once on the heap and made anew in place for every input, as
  // the program starts (an all-zero tank, an empty picture).
  static const auto tank = std::make_unique<tank::TTank>();
  static const auto surface = std::make_unique<tank::TSurface>();
  std::destroy_at(tank.get());
  std::construct_at(tank.get());
  std::destroy_at(surface.get());
  std::construct_at(surface.get());
  constexpr std::int32_t kEarlierTotal = 12345;  // as if runs had gone before
  tank->IterTotal = kEarlierTotal;

  const std::optional<TFault> setUpFault = Press([&] { tank::SetUpTank(*tank, *surface, sheet); });
  Check(WallsGrounded(*tank), "a set-up leaves a wall cell free or charged");
  Check(tank->IterTotal == (setUpFault ? kEarlierTotal : 0),
        "a set-up does not zero IterTotal, or a faulting one touches it");
  if (!setUpFault) {
    int last = -1;
    bool inOrder = true;
    const std::optional<TFault> runFault = Press([&] {
      tank::RunRelaxation(
          *tank, *surface, kCount,
          [&](int position) {
            inOrder = inOrder && position == last + 1;
            last = position;
          },
          tank::TKernel::Plain);
    });
    Check(inOrder, "the progress positions do not count up from 0");
    Check(WallsGrounded(*tank), "a run writes a wall cell");
    Check(runFault || last == 10, "a completed run does not end its progress at 10");
    // The count is added after the sweeps, before the probe marks (where A = 0 faults).
    Check(tank->IterTotal == (last == 10 ? kCount : 0), "a run adds its count at another point");
  }
  CheckMail(*tank);
}

}  // namespace fuzz
