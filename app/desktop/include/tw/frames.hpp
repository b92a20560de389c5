// The headless server's store of captured film frames: `tarnwick --headless --frames <dir>`
// takes JPEG frames the designer renders and keeps each as <dir>/<shot>/<index>.jpg.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

#include "tw/error.hpp"

namespace tw {

// The route frames are posted to, with the query keys `shot` and `i`.
inline constexpr const char* kFramePath = "/api/frame";
// The largest frame body taken.
inline constexpr std::size_t kFrameBodyCap = std::size_t{8} << 20;
inline constexpr int kMaxFrameIndex = 9999;
inline constexpr std::size_t kMaxShotNameLength = 100;

// Whether a shot name is safe as a folder name: 1 to 100 of A-Z, a-z, 0-9, ".", "_" and "-",
// not beginning with "." (so never "." or "..") and holding no "..".
bool frame_shot_ok(std::string_view shot);

// The frame index of the query text: decimal digits only, 0 to kMaxFrameIndex.
std::optional<int> frame_index(std::string_view text);

// Whether the bytes start as a JPEG file does (the start-of-image marker).
bool looks_like_jpeg(std::string_view bytes);

// The file a frame goes to: <dir>/<shot>/<index, four digits>.jpg.
std::filesystem::path frame_file(const std::filesystem::path& dir, std::string_view shot,
                                 int index);

// Writes one checked frame through a temporary file in its shot's folder (made as needed). The
// shot and index must have passed frame_shot_ok and frame_index.
Status store_frame(const std::filesystem::path& dir, std::string_view shot, int index,
                   std::string_view jpeg);

}  // namespace tw
