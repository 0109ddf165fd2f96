// The note beside the answer while its first line is the placeholder mailbox: an address in the
// reserved ".invalid" domain can never receive mail, so the user is told to replace it before
// sending. The window and the page show the same note by the same rule; nothing of the answer
// changes. "vana1@assignments.invalid" and "x@Y.INVALID" are placeholders; "vana1@service.test"
// is not.
#pragma once

#include <string_view>

// True when `mailbox` ends with ".invalid", compared without regard to ASCII case.
bool IsPlaceholderMailbox(std::string_view mailbox);

// The note's words.
constexpr std::string_view kMailboxNoteText =
    "Line 1 is a placeholder: replace it with the service's address before sending.";

// The note for `mailbox`: kMailboxNoteText for a placeholder, else empty (no note shown).
std::string_view MailboxNote(std::string_view mailbox);
