// The answer text for the assignment service ("Make e-mail").
//
// On the "VANA 1" page: 18 lines (the service's mailbox, the fixed keywords, user id, password,
// the potentials at probes 10..19 and the field E at cell (99, 99)); on the "Quellor", "COUL 1" and
// "KOAX 1" pages the single line "----- Under construction -----"; on the "e-mail" page nothing.
// Lines go out one at a time through AddMailLine, so that a fault leaves the lines before it:
// a TankSide of 0 faults at the first probe with 7 lines written; a probe whose cell lies outside
// the grid stops at its line with TFault::ProbeOutside.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "tank_state.h"

namespace message {

// Page indices of the window's page control.
enum TPage : int { kPageQuellor = 0, kPageCoul = 1, kPageVana = 2, kPageKoax = 3, kPageMail = 4 };

inline constexpr std::string_view kUnderConstruction = "----- Under construction -----";

// The mailbox of the assignment service, set when the program is built.
std::string_view ServiceMailbox();

using TAddMailLine = std::function<void(const std::string& line)>;

struct TMailInput {
  int page = kPageVana;         // the page in front
  std::string_view userId;      // exactly as typed
  std::string_view password;    // exactly as typed
  std::string separator = ".";  // decimal separator of the numbers
  std::string_view mailbox = ServiceMailbox();
};

void ComposeMail(const tank::TTank& tank, const TMailInput& input, const TAddMailLine& AddMailLine);

}  // namespace message
