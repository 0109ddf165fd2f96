// The answer of "Make e-mail", chosen by the page in front, as the window and the web page both
// compose it: the "VANA 1" answer on the page "VANA 1", nothing on "e-mail" itself, and the
// placeholder line on the pages of the assignment kinds not built yet.
//
// The pages go by their names in main/form1.ui (the web page's index.html keeps them):
// "VANA1" → Vana, "TabSheet1" → Mail, "TabSheet2", "COUL1", "KOAX1" and any other → Other.
#pragma once

#include <string_view>

#include "result_mail.h"
#include "tank_state.h"

enum class TFrontPage {
  Vana,   // "VANA 1": the answer of the tank
  Mail,   // "e-mail": nothing
  Other,  // any other page: "----- Under construction -----"
};

TFrontPage FrontPageOfName(std::string_view name);

// Lines go out through AddMailLine one at a time; faults as ComposeVanaMail does, on Vana only.
void ComposeAnswer(TFrontPage page, const tank::TTank& tank, const message::TMailInput& input,
                   const message::TAddMailLine& AddMailLine);
