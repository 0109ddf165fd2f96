// The error box's text from a fault's message.
#include <gtest/gtest.h>

#include "fault_text.h"
#include "test_support.h"

namespace {

using tank::testing::PrintTo;
using tank::testing::RowName;

// A fault's message becomes the text of the error box, with a full stop added or not depending on
// its last character. One table covers the messages that faults carry and the characters on either
// side of the full stop in the character order.
struct FaultTextRow {
  const char* message;
  const char* text;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class FaultBoxTextTest : public ::testing::TestWithParam<FaultTextRow> {};

TEST_P(FaultBoxTextTest, AddsAFullStopAfterALaterCharacter) {
  EXPECT_EQ(FaultBoxText(GetParam().message), GetParam().text);
}

// The last byte is compared with the full stop, 0x2E, and a larger one gets a full stop added. The
// slash is 0x2F and gets it; the minus sign is 0x2D and does not. The byte 0xBE must count as
// unsigned, since as a signed char it would be negative and sort before. An empty message has no
// last byte to look at.
INSTANTIATE_TEST_SUITE_P(
    Messages, FaultBoxTextTest,
    ::testing::Values(
        FaultTextRow{"Invalid floating point operation", "Invalid floating point operation.",
                     "a floating-point fault gets its full stop"},
        FaultTextRow{"Floating point division by zero", "Floating point division by zero.",
                     "division by zero"},
        FaultTextRow{"Done.", "Done.", "a full stop already there stays single"},
        FaultTextRow{"Probe point 19", "Probe point 19.", "a digit sorts after the full stop"},
        FaultTextRow{"see a/b/", "see a/b/.", "a slash sorts after the full stop"},
        FaultTextRow{"value -", "value -", "a minus sign sorts before it"},
        FaultTextRow{"first,", "first,", "a comma sorts before it"},
        FaultTextRow{"Stop!", "Stop!", "an exclamation mark sorts before it"},
        FaultTextRow{"Why?", "Why?.", "a question mark sorts after it"},
        FaultTextRow{"blank ", "blank ", "a trailing blank sorts before it"},
        FaultTextRow{"Chyba \xc5\xbe", "Chyba \xc5\xbe.", "a non-ASCII last letter sorts after it"},
        FaultTextRow{"", "", "an empty message stays empty"}),
    RowName{});

}  // namespace
