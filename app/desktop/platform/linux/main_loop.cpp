/*
 * Attaches the callback as a source to the default main context, where it repeats until it returns
 * G_SOURCE_REMOVE.
 */
#include "main_loop.hpp"

namespace tw::platform {

void post_main(GSourceFunc fn, gpointer data) {
  GSource* src = g_idle_source_new();
  g_source_set_priority(src, G_PRIORITY_DEFAULT);
  g_source_set_callback(src, fn, data, nullptr);
  g_source_attach(src, nullptr);
  g_source_unref(src);
}

}  // namespace tw::platform
