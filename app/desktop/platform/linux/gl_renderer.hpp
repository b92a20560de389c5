// The name of the GL renderer this machine draws with, for the page: WebKitGTK shows pages a
// masked renderer name, so the page cannot tell a software renderer from a GPU by itself.
#pragma once

#include <optional>
#include <string>

namespace tw::platform {

// GL_RENDERER of an OpenGL ES context made without a window: on Mesa's surfaceless EGL platform
// when the EGL library offers it (no display connection), else on EGL's default display, current
// without a surface or on a 1 × 1 pixel buffer. Nothing when EGL, a display, a configuration or
// a context is unavailable, or the name is empty. Runs on a thread of its own, so any thread may
// call it: the caller's current context stays current, and a display already in use in this
// process stays initialised. Takes a tenth of a second or more (the driver loads): callers start
// it early.
std::optional<std::string> probe_gl_renderer();

}  // namespace tw::platform
