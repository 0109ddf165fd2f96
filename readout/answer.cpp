/*
 * Turns a page's name into its kind and runs that kind's composer. Names match exactly, letter
 * case included; on Mail the sink is not called at all.
 */
#include "answer.h"

TFrontPage FrontPageOfName(std::string_view name) {
  if (name == "VANA1") return TFrontPage::Vana;
  if (name == "TabSheet1") return TFrontPage::Mail;
  return TFrontPage::Other;
}

void ComposeAnswer(TFrontPage page, const tank::TTank& tank, const message::TMailInput& input,
                   const message::TAddMailLine& AddMailLine) {
  switch (page) {
    case TFrontPage::Vana:
      message::ComposeVanaMail(tank, input, AddMailLine);
      return;
    case TFrontPage::Mail:
      return;
    case TFrontPage::Other:
      message::ComposeUnderConstructionMail(AddMailLine);
      return;
  }
}
