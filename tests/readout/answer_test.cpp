// The answer of "Make e-mail" by the page in front, the page told by its name in the form.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "answer.h"
#include "sheet.h"
#include "test_support.h"

namespace {

using tank::testing::MakeTank;
using tank::testing::PrintTo;
using tank::testing::RowName;

// A page's name is first turned into a TFrontPage, and that value decides which answer
// ComposeAnswer writes to the line callback. The first table pins the names, and the tests after
// it pin what each of the three page kinds produces. The helper Answer collects the lines for one
// page from a freshly made tank.
struct PageRow {
  const char* name;
  TFrontPage page;
  const char* what;  // cppcheck-suppress unusedStructMember
};

class FrontPageOfNameTest : public ::testing::TestWithParam<PageRow> {};

TEST_P(FrontPageOfNameTest, TellsThePage) {
  EXPECT_EQ(FrontPageOfName(GetParam().name), GetParam().page);
}

// Names match exactly. A page without an answer of its own, an unknown name and an empty one all
// become Other, which leads to the placeholder.
INSTANTIATE_TEST_SUITE_P(
    Names, FrontPageOfNameTest,
    ::testing::Values(PageRow{"VANA1", TFrontPage::Vana, "VANA 1 answers"},
                      PageRow{"TabSheet1", TFrontPage::Mail, "the e-mail page"},
                      PageRow{"TabSheet2", TFrontPage::Other, "the user page Quellor"},
                      PageRow{"COUL1", TFrontPage::Other, "COUL 1 is not built yet"},
                      PageRow{"KOAX1", TFrontPage::Other, "KOAX 1 is not built yet"},
                      PageRow{"vana1", TFrontPage::Other, "names are told apart by case"},
                      PageRow{"", TFrontPage::Other, "no name"}),
    RowName{});

// A tank with the default sheet's parameters: its answer needs a tank side.
std::unique_ptr<tank::TTank> SheetTank() {
  auto tank = MakeTank();
  // With the side still 0, the Vana answer would fault at its first probe line.
  tank::ApplySheet(*tank, tank::DefaultSheet());
  return tank;
}

std::vector<std::string> Answer(TFrontPage page) {
  auto tank = SheetTank();
  message::TMailInput input;
  input.userId = "user";
  input.password = "secret";
  std::vector<std::string> lines;
  // The tank is made anew for each call, but with the same sheet and credentials as in the Vana
  // test below, so the two answers can be compared line by line.
  ComposeAnswer(page, *tank, input, [&](const std::string& line) { lines.push_back(line); });
  return lines;
}

TEST(ComposeAnswer, VanaGivesTheTanksAnswer) {
  auto tank = SheetTank();
  message::TMailInput input;
  input.userId = "user";
  input.password = "secret";
  std::vector<std::string> expected;
  // The expected lines come from the composer itself, so this test fixes which composer is chosen
  // and not the wording. The check for the user id then shows that the input was passed on and
  // that the answers are not both empty.
  message::ComposeVanaMail(*tank, input,
                           [&](const std::string& line) { expected.push_back(line); });
  EXPECT_EQ(Answer(TFrontPage::Vana), expected);
  EXPECT_THAT(Answer(TFrontPage::Vana), ::testing::Contains("user"));
}

TEST(ComposeAnswer, MailPageGivesNothing) {
  // The callback is not called at all, so the caller gets no lines, not even an empty one.
  EXPECT_THAT(Answer(TFrontPage::Mail), ::testing::IsEmpty());
}

TEST(ComposeAnswer, OtherPagesGiveThePlaceholder) {
  EXPECT_THAT(Answer(TFrontPage::Other), ::testing::ElementsAre("----- Under construction -----"));
}

}  // namespace
