#include "window_habits.hpp"

#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>
#include <webkit2/webkit2.h>

#include <array>
#include <cmath>

#include "tw/service_client.hpp"
#include "tw/state.hpp"

namespace tw::platform {

namespace {

// The zoom levels of the common browsers, so a step here feels like a step there.
constexpr std::array<double, 13> kZoomLevels = {0.5,  0.67, 0.75, 0.8, 0.9, 1.0, 1.1,
                                                1.25, 1.5,  1.75, 2.0, 2.5, 3.0};
// Two zoom values this close are one level (stored values pass through JSON and back).
constexpr double kZoomSame = 1e-3;

constexpr unsigned kShortcutModifiers = GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK;

}  // namespace

WindowKey window_key(unsigned keyval, unsigned modifiers) {
  const unsigned mods = modifiers & kShortcutModifiers;
  if (mods == 0 && keyval == GDK_KEY_F11) return WindowKey::ToggleFullscreen;
  if (mods != GDK_CONTROL_MASK) return WindowKey::None;
  switch (gdk_keyval_to_lower(keyval)) {
    case GDK_KEY_q:
      return WindowKey::Quit;
    case GDK_KEY_w:
      return WindowKey::CloseWindow;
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

std::optional<double> valid_zoom(double zoom) {
  if (!std::isfinite(zoom) || zoom < kZoomLevels.front() - kZoomSame ||
      zoom > kZoomLevels.back() + kZoomSame) {
    return std::nullopt;
  }
  return zoom;
}

std::optional<double> read_zoom(const std::filesystem::path& file) {
  auto text = read_file(file);
  if (!text) return std::nullopt;
  Json doc = Json::parse(*text, nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  auto it = doc.find("zoom");
  if (it == doc.end() || !it->is_number()) return std::nullopt;
  return valid_zoom(it->get<double>());
}

Status write_zoom(const std::filesystem::path& file, double zoom) {
  Json doc = {{"zoom", zoom}};
  auto written = write_file_replacing(file, doc.dump());
  if (!written) return written.error().context("cannot keep the window's zoom in " + file.string());
  return {};
}

bool keep_menu_action(int webkit_action, bool devtools) {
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

std::optional<bool> page_theme_is_dark(std::string_view theme) {
  if (theme == "dark") return true;
  if (theme == "light") return false;
  return std::nullopt;
}

}  // namespace tw::platform
