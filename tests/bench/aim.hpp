// One line per aim that `make bench` gathers into its closing table: the figure, its peer
// measured in the same run, their ratio and the ratio aimed for.
#pragma once

#include <cstdio>

namespace tw::bench {

// Prints "AIM\t<what>\t<ms>\t<peer>\t<peer ms>\t<ratio>\t<= <aim>". A ratio above the aim is
// reported, not failed: the machine may be busy; the table says so plainly.
inline void print_aim(const char* what, double ms, const char* peer, double peer_ms, double aim) {
  double ratio = peer_ms > 0 ? ms / peer_ms : 0;
  std::printf("AIM\t%s\t%.3f\t%s\t%.3f\t%.2f\t<= %.2f\t%s\n", what, ms, peer, peer_ms, ratio, aim,
              ratio <= aim ? "met" : "MISSED");
  std::fflush(stdout);
}

}  // namespace tw::bench
