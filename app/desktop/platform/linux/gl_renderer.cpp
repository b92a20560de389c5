#include "gl_renderer.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>
#include <system_error>
#include <thread>

namespace tw::platform {

namespace {

// Whether a space-separated EGL extension list names `name` exactly.
bool has_extension(const char* list, const char* name) {
  if (list == nullptr) return false;
  const std::size_t n = std::strlen(name);
  for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name)) {
    bool starts = at == list || at[-1] == ' ';
    bool ends = at[n] == '\0' || at[n] == ' ';
    if (starts && ends) return true;
  }
  return false;
}

EGLDisplay open_display() {
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (has_extension(client, "EGL_MESA_platform_surfaceless")) {
    auto get_platform_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (get_platform_display != nullptr)
      return get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  }
  return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

// The renderer's name from a context on an initialised display; the context and any surface
// are released again.
std::optional<std::string> renderer_on(EGLDisplay display) {
  if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) return std::nullopt;
  const EGLint config_attrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE,
                                 EGL_PBUFFER_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (eglChooseConfig(display, config_attrs, &config, 1, &count) != EGL_TRUE || count < 1)
    return std::nullopt;
  const EGLint context_attrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, context_attrs);
  if (context == EGL_NO_CONTEXT) return std::nullopt;
  EGLSurface surface = EGL_NO_SURFACE;
  if (!has_extension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
    const EGLint pbuffer_attrs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    surface = eglCreatePbufferSurface(display, config, pbuffer_attrs);
  }
  std::optional<std::string> name;
  if (eglMakeCurrent(display, surface, surface, context) == EGL_TRUE) {
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (text != nullptr && *text != '\0') name = text;
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
  if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
  eglDestroyContext(display, context);
  return name;
}

// The probe itself, on a thread that has no current context of its own.
std::optional<std::string> probe_on_this_thread() {
  EGLDisplay display = open_display();
  if (display == EGL_NO_DISPLAY) return std::nullopt;
  // A display that someone in this process already uses (the same platform and native display
  // give the same handle) stays initialised: terminating it would pull it from under them.
  const bool in_use = eglQueryString(display, EGL_VENDOR) != nullptr;
  if (!in_use && eglInitialize(display, nullptr, nullptr) != EGL_TRUE) {
    eglReleaseThread();
    return std::nullopt;
  }
  auto name = renderer_on(display);
  if (!in_use) eglTerminate(display);
  eglReleaseThread();
  return name;
}

}  // namespace

std::optional<std::string> probe_gl_renderer() {
  // On a thread of its own, so that a context current on the calling thread (WebKit's, on the
  // main thread) stays current: a thread has one current context at a time.
  std::optional<std::string> name;
  try {
    std::thread([&name] { name = probe_on_this_thread(); }).join();
  } catch (const std::system_error&) {
    return std::nullopt;
  }
  return name;
}

}  // namespace tw::platform
