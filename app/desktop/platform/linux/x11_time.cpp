/*
 * Asks the X server for its time, and uses GDK_CURRENT_TIME for a null or non-X11 window.
 */
#include "x11_time.hpp"

#include <gdk/gdkx.h>

namespace tw::platform {

guint32 server_time(GdkWindow* window) {
  if (window != nullptr && GDK_IS_X11_WINDOW(window)) return gdk_x11_get_server_time(window);
  return GDK_CURRENT_TIME;
}

}  // namespace tw::platform
