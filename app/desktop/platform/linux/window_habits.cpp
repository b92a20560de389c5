/*
 * Holds the decisions behind the window's keys, zoom, saved place, right-click menu and title bar
 * theme, as functions that keep no state between calls. The window code passes in plain values
 * such as a key, a zoom or a list of monitors, and applies the answer itself. Preferences make a
 * round trip through a JSON file: what is read back is checked field by field, and whatever does
 * not pass counts as not set. A saved place must then also fit the monitors present before it is
 * used.
 */
#include "window_habits.hpp"

#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "tw/service_client.hpp"
#include "tw/json_read.hpp"
#include "tw/state.hpp"

namespace tw::platform {

namespace {

// The zoom levels of the common browsers, so a step here feels like a step there.
constexpr std::array<double, 13> kZoomLevels = {0.5,  0.67, 0.75, 0.8, 0.9, 1.0, 1.1,
                                                1.25, 1.5,  1.75, 2.0, 2.5, 3.0};
// Two zoom values this close are one level (stored values pass through JSON and back).
constexpr double kZoomSame = 1e-3;

// Shift, Caps Lock and Num Lock are left out, so they never stop a shortcut from matching.
constexpr unsigned kShortcutModifiers = GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK;

}  // namespace

WindowKey window_key(unsigned keyval, unsigned modifiers) {
  const unsigned mods = modifiers & kShortcutModifiers;
  if (mods == 0 && keyval == GDK_KEY_F11) return WindowKey::ToggleFullscreen;
  // Control must be the only one of the three: Ctrl+Alt+Q is left to the page.
  if (mods != GDK_CONTROL_MASK) return WindowKey::None;
  // With Shift or Caps Lock the key arrives as a capital, so letters are lowered before the
  // comparison.
  switch (gdk_keyval_to_lower(keyval)) {
    case GDK_KEY_q:
      return WindowKey::Quit;
    case GDK_KEY_w:
      return WindowKey::CloseWindow;
    // Where plus is the shifted equals key, both count, so zooming in works with or without Shift.
    case GDK_KEY_plus:
    case GDK_KEY_equal:
    case GDK_KEY_KP_Add:
      return WindowKey::ZoomIn;
    case GDK_KEY_minus:
    case GDK_KEY_underscore:
    case GDK_KEY_KP_Subtract:
      return WindowKey::ZoomOut;
    case GDK_KEY_0:
    case GDK_KEY_KP_0:
      return WindowKey::ZoomReset;
    default:
      return WindowKey::None;
  }
}

// Moves to the next level beyond the current zoom, which need not be a level itself: 1.2 goes up
// to 1.25 or down to 1.1. At either end the last level is returned again. The tolerance keeps a
// stored 1.0999 from stepping up to 1.1, which would look like no step; it goes to 1.25.
double zoom_step(double current, int direction) {
  if (direction > 0) {
    for (double level : kZoomLevels) {
      if (level > current + kZoomSame) return level;
    }
    return kZoomLevels.back();
  }
  for (auto it = kZoomLevels.rbegin(); it != kZoomLevels.rend(); ++it) {
    if (*it < current - kZoomSame) return *it;
  }
  return kZoomLevels.front();
}

// Accepts any finite value within the range of the levels, give or take the tolerance, and does
// not round it to a level.
std::optional<double> valid_zoom(double zoom) {
  if (!std::isfinite(zoom) || zoom < kZoomLevels.front() - kZoomSame ||
      zoom > kZoomLevels.back() + kZoomSame) {
    return std::nullopt;
  }
  return zoom;
}

namespace {

// A number written with a fraction, such as 10.0, is not an integer here and is refused.
std::optional<int> json_int(const Json& obj, const char* key) {
  auto it = obj.find(key);
  if (it == obj.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<int>();
}

std::optional<SavedMonitor> parse_monitor(const Json& m) {
  if (!m.is_object()) return std::nullopt;
  auto x = json_int(m, "x"), y = json_int(m, "y"), w = json_int(m, "width"),
       h = json_int(m, "height");
  auto model = m.find("model");
  if (!x || !y || !w || !h || *w <= 0 || *h <= 0) return std::nullopt;
  // A missing model is read as an empty one; a model of another type refuses the whole monitor.
  if (model != m.end() && !model->is_string()) return std::nullopt;
  return SavedMonitor{*x, *y, *w, *h, model != m.end() ? model->get<std::string>() : ""};
}

// All or nothing: one missing or mistyped field, in the monitor too, drops the whole place.
// Positions may be negative, but sizes must be above zero.
std::optional<WindowBounds> parse_bounds(const Json& b) {
  if (!b.is_object()) return std::nullopt;
  auto x = json_int(b, "x"), y = json_int(b, "y"), w = json_int(b, "width"),
       h = json_int(b, "height");
  auto maximized = b.find("maximized");
  auto monitor = b.find("monitor");
  if (!x || !y || !w || !h || *w <= 0 || *h <= 0) return std::nullopt;
  if (maximized == b.end() || !maximized->is_boolean() || monitor == b.end()) return std::nullopt;
  auto mon = parse_monitor(*monitor);
  if (!mon) return std::nullopt;
  return WindowBounds{*x, *y, *w, *h, maximized->get<bool>(), std::move(*mon)};
}

}  // namespace

// Failures give empty preferences, not an error. Zoom and bounds are judged apart, so a bad place
// does not lose a good zoom.
WindowPrefs read_window_prefs(const std::filesystem::path& file) {
  WindowPrefs prefs;
  auto text = read_file(file, kRecordJsonLimits.max_bytes + 1);
  if (!text) return prefs;
  auto read = read_json(*text, kRecordJsonLimits, "The window settings");
  if (!read || !read->is_object()) return prefs;
  const Json& doc = *read;
  if (auto it = doc.find("zoom"); it != doc.end() && it->is_number()) {
    prefs.zoom = valid_zoom(it->get<double>());
  }
  if (auto it = doc.find("bounds"); it != doc.end()) prefs.bounds = parse_bounds(*it);
  return prefs;
}

// Writes the whole document anew, so a value unset in prefs disappears from the file. To change
// one value, read the file first, as update_prefs does.
Status write_window_prefs(const std::filesystem::path& file, const WindowPrefs& prefs) {
  Json doc = Json::object();
  if (prefs.zoom) doc["zoom"] = *prefs.zoom;
  if (const auto& b = prefs.bounds) {
    doc["bounds"] = {{"x", b->x},
                     {"y", b->y},
                     {"width", b->width},
                     {"height", b->height},
                     {"maximized", b->maximized},
                     {"monitor",
                      {{"x", b->monitor.x},
                       {"y", b->monitor.y},
                       {"width", b->monitor.width},
                       {"height", b->monitor.height},
                       {"model", b->monitor.model}}}};
  }
  auto written = write_file_replacing(file, doc.dump());
  if (!written) {
    return written.error().context("cannot keep the window's settings in " + file.string());
  }
  return {};
}

std::optional<WindowBounds> restorable_bounds(const WindowBounds& saved,
                                              const std::vector<SavedMonitor>& monitors,
                                              int min_width, int min_height) {
  if (std::find(monitors.begin(), monitors.end(), saved.monitor) == monitors.end()) {
    return std::nullopt;
  }
  const SavedMonitor& m = saved.monitor;
  WindowBounds out = saved;
  // The minimum is applied last and wins: on a monitor 800 wide with a minimum of 900, the width
  // is 900.
  out.width = std::max(std::min(saved.width, m.width), min_width);
  out.height = std::max(std::min(saved.height, m.height), min_height);
  // On the monitor: the far edge pulled in first, then the near one, so a window larger than the
  // monitor keeps its top-left corner on it.
  out.x = std::max(std::min(saved.x, m.x + m.width - out.width), m.x);
  // On a monitor at y 0 and 1080 high, a window 600 high saved at y 700 moves up to 480.
  out.y = std::max(std::min(saved.y, m.y + m.height - out.height), m.y);
  return out;
}

bool keep_menu_action(int webkit_action, bool devtools) {
  // Separators are not decided here; the caller handles them before asking.
  if (devtools) return true;
  switch (static_cast<WebKitContextMenuAction>(webkit_action)) {
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY:
    case WEBKIT_CONTEXT_MENU_ACTION_CUT:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT:
    case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
    case WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS:
    case WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR:
    case WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI:
    case WEBKIT_CONTEXT_MENU_ACTION_UNICODE:
    case WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS:
      return true;
    default:
      return false;
  }
}

// The match is exact, and any other text gives no answer, on which the caller leaves the title bar
// as it is.
std::optional<bool> page_theme_is_dark(std::string_view theme) {
  if (theme == "dark") return true;
  if (theme == "light") return false;
  return std::nullopt;
}

}  // namespace tw::platform
