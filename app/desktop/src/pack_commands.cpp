// Commands over the pack files: which pack is open, opening a year.
#include "tw/commands.hpp"

namespace tw {

void register_pack_commands(CommandTable& table) {
  table.add("open_pack", Runs::Dispatch, [](AppState& state, const Request& req) {
    auto year = arg_u16(req, "year");
    if (!year) return Response::from(year.error());
    return Response::from(open_year(state, *year));
  });
}

}  // namespace tw
