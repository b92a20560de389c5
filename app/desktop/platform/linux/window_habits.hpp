#pragma once
// What the window does with the keys, menus and looks a Linux desktop user expects: the
// decisions are plain functions (tested without a display); window.cpp wires them to GTK.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// A monitor as the window remembers it: its place and size on the desktop (logical pixels) and
// its model name (empty where the display gives none).
struct SavedMonitor {
  int x = 0, y = 0, width = 0, height = 0;
  std::string model;
  bool operator==(const SavedMonitor&) const = default;
};

// Where the window was when it was last closed: its size and position while it was last neither
// maximised nor full screen, whether it was maximised, and the monitor it was on.
struct WindowBounds {
  int x = 0, y = 0, width = 0, height = 0;
  bool maximized = false;
  SavedMonitor monitor;
  bool operator==(const WindowBounds&) const = default;
};

// The window's own settings, kept in <data>/window.json:
//   {"zoom": 1.25, "bounds": {"x": 40, "y": 30, "width": 1200, "height": 760, "maximized": false,
//    "monitor": {"x": 0, "y": 0, "width": 1920, "height": 1080, "model": "…"}}}
// A missing or unreadable file reads as no settings, a part that does not parse as no setting of
// that part (the page opens at 100 %; the window is fitted to its monitor). Writing replaces the
// file whole, so a change of one part reads the file first and keeps the other.
struct WindowPrefs {
  std::optional<double> zoom;
  std::optional<WindowBounds> bounds;
};
WindowPrefs read_window_prefs(const std::filesystem::path& file);
[[nodiscard]] Status write_window_prefs(const std::filesystem::path& file,
                                        const WindowPrefs& prefs);

// The bounds to put the window back in: only when the monitor it was on is still there (same
// place, size and model); the size at least `min_width` × `min_height` and at most the monitor's,
// the window moved just enough to lie on the monitor. Nothing otherwise.
std::optional<WindowBounds> restorable_bounds(const WindowBounds& saved,
                                              const std::vector<SavedMonitor>& monitors,
                                              int min_width, int min_height);

// Whether an entry of the page's right-click menu stays, by its WebKit stock action: editing
// entries in text fields, copy on a selection, opening or copying a link, spelling suggestions.
// Navigation (Back, Reload…), media controls and Inspect Element go; with `devtools` (the
// TARNWICK_DEVTOOLS setting) everything stays.
bool keep_menu_action(int webkit_action, bool devtools);

// Whether the theme the page names ("dark" or "light") is the dark one; nothing for any other text.
std::optional<bool> page_theme_is_dark(std::string_view theme);

}  // namespace tw::platform
