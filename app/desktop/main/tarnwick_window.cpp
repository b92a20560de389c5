// The desktop window: the program `tarnwick` starts in its own place (same process, same
// arguments) when no --headless is given, so that the headless server never loads the window
// toolkit and its web engine.
#include <cstdio>

#include "tw/context.hpp"
#include "tw/platform/window.hpp"

int main(int argc, char** argv) {
  auto ctx = tw::materialise_context();
  if (!ctx) {
    std::fprintf(stderr, "failed to build the application context: %s\n",
                 ctx.error().chain().c_str());
    return 101;
  }
  return tw::platform::run_window(*ctx, argc, argv);
}
