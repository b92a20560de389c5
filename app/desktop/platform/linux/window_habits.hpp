#pragma once
// What the window does with the keys, menus and looks a Linux desktop user expects: the
// decisions are plain functions (tested without a display); window.cpp wires them to GTK.

#include <filesystem>
#include <optional>
#include <string_view>

#include "tw/error.hpp"

namespace tw::platform {

enum class WindowKey { None, Quit, CloseWindow, ZoomIn, ZoomOut, ZoomReset, ToggleFullscreen };

// The action of a key press; `keyval` and `modifiers` as GDK gives them (Shift, Lock and the
// keyboard-layout bits are ignored, so Ctrl+Shift+= and Ctrl++ both zoom in). Anything else,
// including plain letters and Ctrl+Alt combinations, is left to the page.
WindowKey window_key(unsigned keyval, unsigned modifiers);

// The page zoom one step in (`direction` > 0) or out from `current`, along the usual browser
// levels (50 % … 300 %); a value between levels moves to the next level on that side.
double zoom_step(double current, int direction);

// A stored zoom inside the levels' range, or nothing (missing, not a number, out of range).
std::optional<double> valid_zoom(double zoom);

// The window's own settings, kept in <data>/window.json: {"zoom": 1.25}. A missing or unreadable
// file reads as no setting (the page opens at 100 %); writing replaces the file whole.
std::optional<double> read_zoom(const std::filesystem::path& file);
[[nodiscard]] Status write_zoom(const std::filesystem::path& file, double zoom);

// Whether an entry of the page's right-click menu stays, by its WebKit stock action: editing
// entries in text fields, copy on a selection, opening or copying a link, spelling suggestions.
// Navigation (Back, Reload…), media controls and Inspect Element go; with `devtools` (the
// TARNWICK_DEVTOOLS setting) everything stays.
bool keep_menu_action(int webkit_action, bool devtools);

// Whether the theme the page names ("dark" or "light") is the dark one; nothing for any other text.
std::optional<bool> page_theme_is_dark(std::string_view theme);

}  // namespace tw::platform
