#include <cmath>

#include "tw/platform/window.hpp"

namespace tw::platform {

std::optional<WindowPlacement> placement_for(const MonitorGeometry& m) {
  if (m.width <= 0 || m.height <= 0 || m.scale <= 0) return std::nullopt;
  unsigned W = static_cast<unsigned>(m.width) * static_cast<unsigned>(m.scale);
  unsigned H = static_cast<unsigned>(m.height) * static_cast<unsigned>(m.scale);
  auto size = fit_window(W, H, static_cast<double>(m.scale));
  if (!size) return std::nullopt;
  WindowPlacement p;
  p.width = static_cast<int>(std::lround(size->first));
  p.height = static_cast<int>(std::lround(size->second));
  p.x = m.x + (m.width - p.width) / 2;
  p.y = m.y + (m.height - p.height) / 2;
  // A window wider or taller than its monitor keeps its top-left corner on the screen.
  if (p.x < m.x) p.x = m.x;
  if (p.y < m.y) p.y = m.y;
  return p;
}

}  // namespace tw::platform
