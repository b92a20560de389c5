/*
 * Checks the rules behind the window's habits as plain function calls, without opening a window:
 * which keys act on it, how zoom steps, what is remembered between runs, which menu entries stay
 * and which theme names count. Most tests are tables whose last column says why a row expects its
 * answer, and that text is printed on failure. The preference tests form a pair: one covers what
 * is read back from the file, the other whether the bounds read back may still be used on the
 * monitors now present.
 */
#include "../linux/window_habits.hpp"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <cmath>
#include <fstream>

#include "../../tests/fixture_pack.hpp"

using tw::platform::WindowKey;
using tw::testing::TempDir;

// Lock keys set modifier bits of their own, so Caps Lock (GDK_LOCK_MASK) and Num Lock (usually
// GDK_MOD2_MASK) must not hide a shortcut. Alt does count: Ctrl+Alt+Q is not Quit. None leaves the
// key to the page.
TEST(WindowKeys, ShortcutsAndWhatStaysWithThePage) {
  struct Case {
    unsigned keyval;
    unsigned mods;
    WindowKey want;
    const char* why;
  } cases[] = {
      {GDK_KEY_q, GDK_CONTROL_MASK, WindowKey::Quit, "Ctrl+Q"},
      {GDK_KEY_Q, GDK_CONTROL_MASK | GDK_LOCK_MASK, WindowKey::Quit, "Caps Lock on still quits"},
      {GDK_KEY_w, GDK_CONTROL_MASK, WindowKey::CloseWindow, "Ctrl+W"},
      {GDK_KEY_plus, GDK_CONTROL_MASK | GDK_SHIFT_MASK, WindowKey::ZoomIn,
       "Ctrl++ is typed with Shift"},
      {GDK_KEY_equal, GDK_CONTROL_MASK, WindowKey::ZoomIn, "Ctrl+= zooms in as in browsers"},
      {GDK_KEY_KP_Add, GDK_CONTROL_MASK | GDK_MOD2_MASK, WindowKey::ZoomIn,
       "keypad plus with Num Lock"},
      {GDK_KEY_minus, GDK_CONTROL_MASK, WindowKey::ZoomOut, "Ctrl+-"},
      {GDK_KEY_0, GDK_CONTROL_MASK, WindowKey::ZoomReset, "Ctrl+0"},
      {GDK_KEY_F11, 0, WindowKey::ToggleFullscreen, "F11"},
      {GDK_KEY_F11, GDK_CONTROL_MASK, WindowKey::None, "Ctrl+F11 is the page's"},
      {GDK_KEY_q, 0, WindowKey::None, "a plain q is typing"},
      {GDK_KEY_q, GDK_CONTROL_MASK | GDK_MOD1_MASK, WindowKey::None,
       "Ctrl+Alt+Q is someone else's"},
      {GDK_KEY_k, GDK_CONTROL_MASK, WindowKey::None, "Ctrl+K opens the page's palette"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tw::platform::window_key(c.keyval, c.mods), c.want) << c.why;
}

// A step goes to the nearest level in the given direction, not by a fixed amount: from 1.17 it is
// 1.25 going in and 1.1 going out. At 3.0 and 0.5 a further step returns the same value.
TEST(WindowZoom, StepsAlongTheLevelsAndStopsAtTheEnds) {
  struct Case {
    double from;
    int dir;
    double want;
    const char* why;
  } cases[] = {
      {1.0, 1, 1.1, "one step in"},
      {1.0, -1, 0.9, "one step out"},
      {1.17, 1, 1.25, "between levels: the next one in"},
      {1.17, -1, 1.1, "between levels: the next one out"},
      {1.1000001, 1, 1.25, "a level read back from a file is that level"},
      {3.0, 1, 3.0, "the largest stays"},
      {0.5, -1, 0.5, "the smallest stays"},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(tw::platform::zoom_step(c.from, c.dir), c.want) << c.why;
}

// Zoom and bounds are judged separately, so damage to one doesn't lose the other. A missing or
// unreadable file gives two empty settings rather than an error.
TEST(WindowPrefs, KeptInTheDataFolderAndBadPartsReadAsNoSetting) {
  using tw::platform::read_window_prefs;
  TempDir dir;
  auto file = dir.path / "window.json";
  EXPECT_EQ(read_window_prefs(file).zoom, std::nullopt);  // missing
  EXPECT_EQ(read_window_prefs(file).bounds, std::nullopt);
  // A maximised window on a named monitor, so the round trip below covers the flag and the nested
  // monitor as well as the numbers.
  const tw::platform::WindowBounds bounds{40, 30, 1200, 760, true, {0, 0, 1920, 1080, "U2720Q"}};
  ASSERT_TRUE(tw::platform::write_window_prefs(file, {1.5, bounds}));
  EXPECT_EQ(read_window_prefs(file).zoom, 1.5);
  EXPECT_EQ(read_window_prefs(file).bounds, bounds);
  // Valid bounds, reused beside a good and a bad zoom. The empty model is accepted, so a monitor
  // without a name doesn't spoil them.
  const std::string good_bounds =
      R"("bounds": {"x": 1, "y": 2, "width": 1100, "height": 700, "maximized": false,
                    "monitor": {"x": 0, "y": 0, "width": 1440, "height": 900, "model": ""}})";
  const struct {
    std::string text;
    // Whether each part is expected to survive reading, not its value.
    bool zoom, bounds;
    const char* why;
  } cases[] = {
      {"{", false, false, "not JSON"},
      {"[]", false, false, "not an object"},
      {R"({"zoom": "big"})", false, false, "a zoom that is no number"},
      {R"({"zoom": 40})", false, false, "a zoom past the last level"},
      {R"({"zoom": 0})", false, false, "a zoom below the first level"},
      {R"({"zoom": 1.25, )" + good_bounds + "}", true, true, "both parts"},
      {R"({"zoom": 0, )" + good_bounds + "}", false, true, "a bad zoom leaves the bounds"},
      {R"({"zoom": 1.25, "bounds": {"x": 1}})", true, false, "bounds cut short leave the zoom"},
      {R"({"bounds": {"x": 1, "y": 2, "width": 0, "height": 700, "maximized": false,
                      "monitor": {"x": 0, "y": 0, "width": 1440, "height": 900}}})",
       false, false, "a window of no width"},
      {R"({"bounds": {"x": 1, "y": 2, "width": 1100, "height": 700, "maximized": "no",
                      "monitor": {"x": 0, "y": 0, "width": 1440, "height": 900}}})",
       false, false, "maximised that is no flag"},
      {R"({"bounds": {"x": 1, "y": 2, "width": 1100, "height": 700, "maximized": false}})", false,
       false, "no monitor"},
  };
  for (const auto& c : cases) {
    // Opening the stream empties the file, and the temporary is destroyed at the end of this
    // statement, which flushes and closes it before the read below.
    std::ofstream(file) << c.text;
    auto prefs = read_window_prefs(file);
    EXPECT_EQ(prefs.zoom.has_value(), c.zoom) << c.why;
    EXPECT_EQ(prefs.bounds.has_value(), c.bounds) << c.why;
  }
  // Writing doesn't create the parent folder; it reports failure instead.
  EXPECT_FALSE(tw::platform::write_window_prefs(dir.path / "missing" / "window.json", {1.1, {}}));
}

// Bounds are restored only if the saved monitor is present with the same place, size and model;
// otherwise the answer is empty. On a match they are fitted into that monitor.
TEST(WindowPrefs, BoundsComeBackOnlyOnTheirMonitorAndStayOnIt) {
  using tw::platform::SavedMonitor;
  using tw::platform::WindowBounds;
  const SavedMonitor left{0, 0, 1920, 1080, "U2720Q"};
  // Starts where the left monitor ends and covers x from 1920 to 3360 and y from 0 to 900. For a
  // 1200 × 760 window the furthest corner is therefore 3360 - 1200 = 2160 and 900 - 760 = 140,
  // which is where the window saved at 3000, 400 ends up.
  const SavedMonitor right{1920, 0, 1440, 900, "X1"};
  const struct {
    WindowBounds saved;
    std::vector<SavedMonitor> now;
    std::optional<WindowBounds> want;
    const char* why;
  } cases[] = {
      {{2000, 50, 1200, 760, false, right},
       {left, right},
       WindowBounds{2000, 50, 1200, 760, false, right},
       "its monitor is there: as it was"},
      {{2000, 50, 1200, 760, true, right},
       {left, right},
       WindowBounds{2000, 50, 1200, 760, true, right},
       "maximised stays maximised"},
      {{2000, 50, 1200, 760, false, right}, {left}, std::nullopt, "its monitor is gone"},
      {{2000, 50, 1200, 760, false, right},
       {left, {1920, 0, 1440, 900, "another"}},
       std::nullopt,
       "another monitor in its place"},
      {{2000, 50, 1200, 760, false, right},
       {left, {1920, 0, 1280, 800, "X1"}},
       std::nullopt,
       "its monitor at another resolution"},
      {{3000, 400, 1200, 760, false, right},
       {right},
       WindowBounds{2160, 140, 1200, 760, false, right},
       "moved back onto the monitor"},
      {{1900, -20, 2000, 600, false, right},
       {right},
       WindowBounds{1920, 0, 1440, 700, false, right},
       "no larger than the monitor, no smaller than the minimum"},
  };
  for (const auto& c : cases) {
    // 1100 and 700 are the minimum width and height. The 2000 × 600 window shows both limits: its
    // width is cut to the monitor's 1440 and its height raised to 700, then its corner moves from
    // 1900, -20 to 1920, 0.
    EXPECT_EQ(tw::platform::restorable_bounds(c.saved, c.now, 1100, 700), c.want) << c.why;
  }
}

// The flag is the devtools switch. Editing and link actions stay without it; the second group is
// tested both ways, to show that the switch alone brings those actions back.
TEST(WindowMenu, OnlyWhatFitsThePlaceUnlessDevtoolsAreOn) {
  for (auto a : {WEBKIT_CONTEXT_MENU_ACTION_COPY, WEBKIT_CONTEXT_MENU_ACTION_PASTE,
                 WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK,
                 WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD}) {
    EXPECT_TRUE(tw::platform::keep_menu_action(a, false)) << a;
  }
  for (auto a : {WEBKIT_CONTEXT_MENU_ACTION_RELOAD, WEBKIT_CONTEXT_MENU_ACTION_GO_BACK,
                 WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT,
                 WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW,
                 WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK}) {
    EXPECT_FALSE(tw::platform::keep_menu_action(a, false)) << a;
    EXPECT_TRUE(tw::platform::keep_menu_action(a, true)) << a;
  }
}

// The answer has three states: an unknown name is empty, not false, so it can't be taken for a
// light theme. Matching is exact, and "Dark" with a capital doesn't count.
TEST(WindowTheme, OnlyTheTwoThemeNamesCount) {
  EXPECT_EQ(tw::platform::page_theme_is_dark("dark"), true);
  EXPECT_EQ(tw::platform::page_theme_is_dark("light"), false);
  EXPECT_EQ(tw::platform::page_theme_is_dark("Dark"), std::nullopt);
  EXPECT_EQ(tw::platform::page_theme_is_dark(""), std::nullopt);
}
