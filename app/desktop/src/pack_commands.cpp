// Commands over the pack files and the service's downloads: which pack is open and installed,
// opening a year, installing a pack from a chosen file or from the service, and the cached
// systems guides.
#include <sys/stat.h>

#include "tw/commands.hpp"
#include "tw/service_client.hpp"

namespace tw {

namespace fs = std::filesystem;

namespace {

// The years the service offers packs for.
constexpr std::uint16_t kCatalogue[] = {2026};

Json library_status(AppState& state) {
  const OpenPackName open = open_pack_name(state);
  const bool free = open.open && open.free;
  Json active_year = open.open && !open.free ? Json(open.year) : Json(nullptr);
  Json packs = Json::array();
  for (std::uint16_t year : kCatalogue) {
    std::error_code ec;
    auto st = fs::status(pack_path(state, year), ec);
    bool installed = !ec && fs::exists(st);
    bool previous = fs::is_regular_file(previous_pack_path(state, year), ec) && !ec;
    packs.push_back(Json{{"installed", installed},
                         {"pack_id", "us-" + std::to_string(year)},
                         {"previous", previous},
                         {"year", year}});
  }
  return Json{
      {"active_year", active_year}, {"free", free}, {"packs", packs}, {"server", base_url()}};
}

// A path the page hands over: absolute, one piece of text, and (when it exists) a regular file,
// so reading it can neither block on a pipe nor stream a device.
Status check_chosen_file(const std::string& text) {
  if (text.find('\0') != std::string::npos || !fs::path(text).is_absolute()) {
    return Error("The pack path must be an absolute file path");
  }
  struct stat st {};
  if (::stat(text.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
    return Error("The pack path is not a regular file");
  }
  return {};
}

Result<Json> import_pack_file(AppState& state, const std::string& chosen) {
  if (auto ok = check_chosen_file(chosen); !ok) return ok.error();
  auto image = read_pack_file(chosen, "");
  if (!image) return image.error();

  // The file must be a whole pack before anything is written: a file that fails here leaves the
  // installed pack of its year as it was. The connection checked is the one swapped in.
  Db conn;
  auto counts = load_and_count(*image, conn);
  if (!counts) return counts.error();
  const std::uint16_t year = meta_year(conn.get());
  if (auto st = install_pack_image(state, year, *image); !st) return st.error();
  image->clear();
  image->shrink_to_fit();
  swap_in(state, std::move(conn), year, false);
  return Json{{"counts", *counts}, {"year", year}};
}

}  // namespace

void register_pack_commands(CommandTable& table) {
  table.add("library_status", Runs::NoPack, [](AppState& state, const Request&) {
    return Response::success(library_status(state));
  });

  table.add("open_pack", Runs::Dispatch, [](AppState& state, const Request& req) {
    auto year = arg_u16(req, "year");
    if (!year) return Response::from(year.error());
    return Response::from(open_year(state, *year));
  });

  table.add("import_pack_file", Runs::Dispatch, [](AppState& state, const Request& req) {
    auto chosen = arg_text(req, "packPath");
    if (!chosen) return Response::from(chosen.error());
    return Response::from(import_pack_file(state, *chosen));
  });

  table.add("restore_previous_pack", Runs::Dispatch, [](AppState& state, const Request& req) {
    auto year = arg_u16(req, "year");
    if (!year) return Response::from(year.error());
    return Response::from(restore_previous_pack(state, *year));
  });

  // The Library's "Download from the Tarnwick service": fetches the year's pack unless a whole one
  // is installed, and opens it; answers the status the Library redraws from. On the download
  // queue, where a stalled service holds no export.
  table.add("download_pack", Runs::Download, [](AppState& state, const Request& req) {
    auto year = arg_u16(req, "year");
    if (!year) return Response::from(year.error());
    if (auto st = install_missing_packs(state, {*year}); !st) return Response::from(st.error());
    return Response::success(library_status(state));
  });

  // A download: on the download queue, where a stalled service holds no export.
  table.add("systems_guide", Runs::Download, [](AppState& state, const Request& req) {
    auto slug = arg_text(req, "slug");
    if (!slug) return Response::from(slug.error());
    return Response::from(systems_guide(state, *slug));
  });
}

}  // namespace tw
