#include "../linux/window_habits.hpp"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <cmath>
#include <fstream>

#include "../../tests/fixture_pack.hpp"

using tw::platform::WindowKey;
using tw::testing::TempDir;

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

TEST(WindowZoom, KeptInTheDataFolderAndBadFilesReadAsNoSetting) {
  TempDir dir;
  auto file = dir.path / "window.json";
  EXPECT_EQ(tw::platform::read_zoom(file), std::nullopt);  // missing
  ASSERT_TRUE(tw::platform::write_zoom(file, 1.5));
  EXPECT_EQ(tw::platform::read_zoom(file), 1.5);
  for (const char* text : {"{", "[]", "{\"zoom\": \"big\"}", "{\"zoom\": 40}", "{\"zoom\": 0}"}) {
    std::ofstream(file) << text;
    EXPECT_EQ(tw::platform::read_zoom(file), std::nullopt) << text;
  }
  EXPECT_FALSE(tw::platform::write_zoom(dir.path / "missing" / "window.json", 1.1));
}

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

TEST(WindowTheme, OnlyTheTwoThemeNamesCount) {
  EXPECT_EQ(tw::platform::page_theme_is_dark("dark"), true);
  EXPECT_EQ(tw::platform::page_theme_is_dark("light"), false);
  EXPECT_EQ(tw::platform::page_theme_is_dark("Dark"), std::nullopt);
  EXPECT_EQ(tw::platform::page_theme_is_dark(""), std::nullopt);
}
