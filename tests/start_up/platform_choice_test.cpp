// The platform chosen before the application object exists: never one that makes Qt abort where
// another would open, and one line saying what is missing where none can.
#include <gtest/gtest.h>

#include <string>

#include "start_up.h"

namespace {

// Builds display facts by hand and checks what ChoosePlatform makes of them, so no real display,
// socket or plugin is needed. Facts fills in a plausible session, and the test adjusts two of them
// further before putting them in its table. A row expects a platform to force, a message saying
// what is missing, or two empty strings when the choice stays with Qt or the user.
TDisplayFacts Facts(std::string display, std::string wayland, bool waylandPlugin,
                    bool socketExists = true) {
  TDisplayFacts facts;
  facts.x11Display = std::move(display);
  facts.waylandDisplay = std::move(wayland);
  if (!facts.waylandDisplay.empty()) facts.waylandSocket = "/run/user/0/" + facts.waylandDisplay;
  facts.waylandSocketExists = socketExists;
  facts.waylandPlugin = waylandPlugin;
  facts.x11Plugin = true;
  return facts;
}

struct TRow {
  TDisplayFacts facts;
  // Empty together with an empty message means that nothing is forced; empty with a message means
  // that no window can be opened.
  std::string platform;
  std::string missing;
  const char* shows;
};

TEST(PlatformChoiceTest, ChoosesWhatCanOpenOrSaysWhatIsMissing) {
  // Has no display of either kind, so without the next line it would get the message of the
  // table's last row; the user's setting has to win before displays are looked at.
  TDisplayFacts chosen = Facts("", "", false);
  chosen.qpaPlatform = "offscreen";
  TDisplayFacts noRuntime = Facts("", "wayland-0", true, false);
  // An empty socket path stands for an unset XDG_RUNTIME_DIR and has a message of its own, unlike
  // a known path where no socket exists.
  noRuntime.waylandSocket.clear();
  const TRow rows[] = {
      {chosen, "", "", "the user's QT_QPA_PLATFORM is left alone"},
      {Facts(":0", "", false), "", "", "X11 alone: Qt's own choice"},
      {Facts(":0", "wayland-0", true), "", "", "both, with the plugin: Qt's own choice"},
      {Facts("", "wayland-0", true), "wayland", "", "Wayland alone, with the plugin"},
      {Facts(":0", "wayland-0", false), "xcb", "", "no Wayland plugin: X11 where it exists"},
      {Facts(":0", "wayland-0", true, false), "xcb", "", "no Wayland socket: X11"},
      {Facts("", "wayland-0", false), "",
       "cannot open the window: WAYLAND_DISPLAY is set, but Qt's Wayland platform plugin is not "
       "installed (Debian package qt6-wayland), and DISPLAY is not set for X11",
       "no Wayland plugin and no X11"},
      {Facts("", "wayland-0", true, false), "",
       "cannot open the window: WAYLAND_DISPLAY is set, but there is no Wayland socket at "
       "'/run/user/0/wayland-0', and DISPLAY is not set for X11",
       "no compositor and no X11"},
      {noRuntime, "",
       "cannot open the window: WAYLAND_DISPLAY is set, but XDG_RUNTIME_DIR, the folder of its "
       "socket, is not, and DISPLAY is not set for X11",
       "no runtime folder"},
      {Facts("", "", false), "",
       "no display to open the window on (DISPLAY is not set); use --solve to solve without one",
       "no display at all"},
  };
  for (const TRow& row : rows) {
    const TPlatformChoice choice = ChoosePlatform(row.facts);
    EXPECT_EQ(choice.platform, row.platform) << row.shows;
    EXPECT_EQ(choice.missing, row.missing) << row.shows;
  }
}

}  // namespace
