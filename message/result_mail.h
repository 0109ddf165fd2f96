// The answer text for the assignment service ("Make e-mail").
//
// ComposeVanaMail writes the "VANA 1" answer, 18 lines: the service's mailbox, the fixed keywords,
// user id, password, the potentials at probes 10..19 and the field E at cell (99, 99).
// ComposeUnderConstructionMail writes the single line "----- Under construction -----" of the
// assignment kinds that have no answer yet. Which of them a front end composes, if any, is its own
// choice (the window's by the page in front).
// Lines go out one at a time through AddMailLine, so that a fault leaves the lines before it:
// a TankSide of 0 faults at the first probe with 7 lines written; a probe whose cell lies outside
// the grid stops at its line with TFault::ProbeOutside.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "tank_state.h"

namespace message {

// The mailbox of the assignment service, set when the program is built.
std::string_view ServiceMailbox();

using TAddMailLine = std::function<void(const std::string& line)>;

struct TMailInput {
  std::string_view userId;      // exactly as typed
  std::string_view password;    // exactly as typed
  std::string separator = ".";  // decimal separator of the numbers
  std::string_view mailbox = ServiceMailbox();
};

void ComposeVanaMail(const tank::TTank& tank, const TMailInput& input,
                     const TAddMailLine& AddMailLine);

// Reads no tank and never faults.
void ComposeUnderConstructionMail(const TAddMailLine& AddMailLine);

}  // namespace message
