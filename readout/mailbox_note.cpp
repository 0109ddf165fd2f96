/*
 * Chooses the note by comparing the mailbox's last eight characters with the reserved ending.
 */
#include "mailbox_note.h"

#include <algorithm>

namespace {

constexpr std::string_view kReservedDomain = ".invalid";

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool IsPlaceholderMailbox(std::string_view mailbox) {
  // For a shorter mailbox the unsigned subtraction below would wrap round and substr would throw.
  if (mailbox.size() < kReservedDomain.size()) return false;
  const std::string_view tail = mailbox.substr(mailbox.size() - kReservedDomain.size());
  // Only the mailbox's side is lowered, so kReservedDomain must itself stay in lower case.
  return std::equal(tail.begin(), tail.end(), kReservedDomain.begin(),
                    [](char a, char b) { return AsciiLower(a) == b; });
}

std::string_view MailboxNote(std::string_view mailbox) {
  return IsPlaceholderMailbox(mailbox) ? kMailboxNoteText : std::string_view();
}
