// Work handed to the GTK main loop from any thread.
#pragma once

#include <glib.h>

namespace tw::platform {

// Queues fn on the main loop from any thread. Unlike g_main_context_invoke, this never runs fn
// in the calling thread, even when no thread is iterating the main context at that moment.
void post_main(GSourceFunc fn, gpointer data);

}  // namespace tw::platform
