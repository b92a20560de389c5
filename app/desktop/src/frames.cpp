/*
 * Checks a frame's shot name, index and leading bytes, and stores its JPEG as a numbered file in a
 * folder per shot. store_frame checks none of these itself, so callers run the checks first. No
 * state is kept between calls.
 */
#include "tw/frames.hpp"

#include <cstdio>
#include <string>

#include "tw/service_client.hpp"

namespace tw {

namespace {

bool shot_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_' || c == '-';
}

// The digits of the largest index.
constexpr std::size_t kIndexDigits = 4;

}  // namespace

bool frame_shot_ok(std::string_view shot) {
  // With no slash among the allowed characters and no leading dot, the name stays a single folder
  // below dir.
  if (shot.empty() || shot.size() > kMaxShotNameLength || shot.front() == '.') return false;
  if (shot.find("..") != std::string_view::npos) return false;
  for (char c : shot) {
    if (!shot_char(c)) return false;
  }
  return true;
}

std::optional<int> frame_index(std::string_view text) {
  // At most four digits keep value within 9999, so the sum below cannot overflow; "0007" and "7"
  // both give 7.
  if (text.empty() || text.size() > kIndexDigits) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > kMaxFrameIndex) return std::nullopt;
  return value;
}

bool looks_like_jpeg(std::string_view bytes) {
  return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
         static_cast<unsigned char>(bytes[1]) == 0xD8 &&
         static_cast<unsigned char>(bytes[2]) == 0xFF;
}

std::filesystem::path frame_file(const std::filesystem::path& dir, std::string_view shot,
                                 int index) {
  // Sixteen bytes hold any int: the longest name, -2147483648.jpg, is 15 characters plus the
  // terminator.
  char name[16];
  std::snprintf(name, sizeof name, "%04d.jpg", index);
  return dir / std::string(shot) / name;
}

Status store_frame(const std::filesystem::path& dir, std::string_view shot, int index,
                   std::string_view jpeg) {
  auto path = frame_file(dir, shot, index);
  if (auto made = make_folder(path.parent_path()); !made) return made.error();
  return write_file_replacing(path, jpeg);
}

}  // namespace tw
