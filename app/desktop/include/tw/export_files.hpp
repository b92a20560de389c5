// The file commands: where exports go, writing a raw body to a file the user chose, opening the
// last exported plan and turning a WAV recording into AAC with the audio converter.
//
// Failures are one sentence each. The operating system's own text ("No such file or directory
// (os error 2)") is passed on as it stands; a refusal by our own rules names the rule.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "tw/commands.hpp"
#include "tw/state.hpp"
#include "tw/wire.hpp"

namespace tw {

// The folder exports go to, inside Documents or the application data folder.
inline constexpr const char* kExportFolderName = "Guides";
// The file name export_path proposes when nothing usable is left of the given one.
inline constexpr const char* kDefaultExportName = "guide.pdf";
inline constexpr std::size_t kMiB = std::size_t{1024} * 1024;
// The largest body save_bytes writes, and the largest recording encode_aac takes.
inline constexpr std::size_t kSaveBytesCap = kRawBodyCap;
inline constexpr std::size_t kAacInputCap = kRawBodyCap;
// The largest converter output read back; AAC at 192 kbit/s is far smaller than its WAV.
inline constexpr std::size_t kAacOutputCap = 256 * kMiB;
// How much of the converter's standard error is kept for the failure text.
inline constexpr std::size_t kConverterErrorCap = std::size_t{64} * 1024;

// The user's Documents folder: XDG_DOCUMENTS_DIR when set, else the XDG_DOCUMENTS_DIR line of
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config when unset) with "$HOME" expanded. A relative
// value, or one equal to $HOME (the desktop's "no such folder"), counts as none.
std::optional<std::filesystem::path> documents_dir();

// The value of the XDG_DOCUMENTS_DIR line of a user-dirs.dirs text, "$HOME" expanded to home.
std::optional<std::string> user_dirs_documents(std::string_view text, std::string_view home);

// Documents/Guides, else <application data>/Guides; not created.
std::filesystem::path export_folder(const AppState& state);

// The name with everything but ASCII letters, digits, "-", "." and "_" dropped; a name left
// empty or made only of dots becomes kDefaultExportName.
std::string export_file_name(std::string_view name);

// Creates the export folder and answers the full path for the name; the file is not created.
Result<std::string> export_path(const AppState& state, std::string_view name);

// Remembers a path the user chose in a save dialog, for save_bytes.
void remember_saved_path(AppState& state, const std::string& path);

// The target save_bytes may write, from the decoded path: absolute, without NUL, chosen in a save
// dialog this run or inside the export folder once ".." is resolved.
Result<std::filesystem::path> save_target(AppState& state, const std::string& path);

// Refuses, without blocking and without following it, a target that exists and is not a regular
// file (a symbolic link, a FIFO, a device, a folder). A missing target is fine.
Status check_regular_target(const std::filesystem::path& path);

// The sample rates a recording may have; outside them the converter is not started (an absurd
// rate makes it work for minutes on a small file).
inline constexpr std::uint32_t kMinSampleRate = 8'000;
inline constexpr std::uint32_t kMaxSampleRate = 192'000;

// The sample rate in a WAV file's "fmt " chunk, or nothing when the bytes hold none (the
// converter then says what is wrong with them).
std::optional<std::uint32_t> wav_sample_rate(std::string_view wav);

// How long the converter may run on `bytes` of input: the setting's time-out plus its allowance
// per MiB.
std::chrono::milliseconds converter_timeout(const ConverterSetting& converter, std::size_t bytes);

// The converter run on one recording: the AAC bytes or the failure text. A sample rate outside
// kMinSampleRate..kMaxSampleRate is refused before the converter starts.
Result<std::string> encode_aac(const ConverterSetting& converter, std::string_view wav);

// Typesets the plan document (JSON text) and writes the PDF where save_bytes may write, through a
// private temporary file renamed over the target, so a failed export leaves an existing file as it
// was. Remembers the path for open_exported_plan only on success. Answers {"pages", "path"} with
// the path as given.
Result<Json> export_plan(AppState& state, const std::string& plan_json, const std::string& path);

// export_plan (a task), export_path, save_bytes, open_exported_plan and encode_aac.
void register_export_commands(CommandTable& table);

}  // namespace tw
