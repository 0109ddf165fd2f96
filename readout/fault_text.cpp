/*
 * Closes a fault's text with a full stop where its last byte calls for one, leaving empty text
 * empty.
 */
#include "fault_text.h"

std::string FaultBoxText(std::string_view message) {
  std::string text(message);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}
