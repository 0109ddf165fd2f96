// The placeholder rule and the note beside the answer.
#include <gtest/gtest.h>

#include "mailbox_note.h"
#include "test_support.h"

namespace {

using tank::testing::PrintTo;
using tank::testing::RowName;

// Checks that a mailbox counts as a placeholder when it ends in ".invalid", whatever the letter
// case, and that the note appears on the same condition. Each row's address goes to both
// functions, so the rule and the note cannot drift apart unnoticed.
struct MailboxRow {
  const char* mailbox;
  bool placeholder;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class MailboxNoteTest : public ::testing::TestWithParam<MailboxRow> {};

TEST_P(MailboxNoteTest, NotesOnlyAnAddressInTheReservedDomain) {
  EXPECT_EQ(IsPlaceholderMailbox(GetParam().mailbox), GetParam().placeholder);
  // For an address that is no placeholder the expected note is an empty view, not some other text.
  EXPECT_EQ(MailboxNote(GetParam().mailbox),
            GetParam().placeholder ? kMailboxNoteText : std::string_view());
}

// The dot belongs to the ending: "vana1@invalid" lacks it and fails. "invalid" has 7 characters
// against the ending's 8, so a comparison from the end must allow for shorter input.
INSTANTIATE_TEST_SUITE_P(
    Mailboxes, MailboxNoteTest,
    ::testing::Values(MailboxRow{"vana1@assignments.invalid", true, "the built-in placeholder"},
                      MailboxRow{"vana1@ASSIGNMENTS.Invalid", true, "the domain in any case"},
                      MailboxRow{".invalid", true, "nothing but the domain"},
                      MailboxRow{"vana1@service.test", false, "a test domain is a real address"},
                      MailboxRow{"vana1@service.edu", false, "an ordinary address"},
                      MailboxRow{"vana1@invalid", false, "no dot before the word"},
                      MailboxRow{"vana1@x.invalid.edu", false, "the word inside the domain"},
                      MailboxRow{"invalid", false, "shorter than the domain"},
                      MailboxRow{"", false, "an empty mailbox"}),
    RowName{});

}  // namespace
