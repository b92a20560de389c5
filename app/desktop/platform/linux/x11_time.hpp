#pragma once

#include <gdk/gdk.h>

namespace tw::platform {

// The X server's current time for focus requests (window managers refuse stale ones), or
// GDK_CURRENT_TIME on other display servers. Kept apart: the X headers define names that
// clash with ours.
guint32 server_time(GdkWindow* window);

}  // namespace tw::platform
