// The bridge to the typesetting engine: compiles a Typst main source with named in-memory files,
// the fixed guide files and the embedded fonts, and answers the PDF with its page count.
//
// The engine runs in a Node helper process (engine/typeset.mjs) that is started on first use
// without a shell, kept warm, and fed one job at a time over a framed binary protocol; each job
// gets a fresh compiler. A job that crashes the helper or runs past its limits fails with a
// "typesetting failed: " error and the helper is started again for the next job. A job is timed
// by the helper's own processor time, not the clock: a busy machine stretches a large guide's
// time by the clock many times over (a Texas guide took 23 minutes under load) but not its work.
// A runaway document is stopped at `job_cpu_limit`, a helper that hangs without working at
// `stall_timeout`. The engine memoises work inside the helper from job to job (same output, less
// time for repeated inputs); the helper retires itself after a job once the next job could take
// that memory past `recycle_mib`, judged by the most any one job after its first has added. An
// engine told to stay ready starts a replacement right after a helper retires, without waiting
// for a job, and a helper started that way (or by `warm`) first typesets a small warm-up
// document that reads every fixed guide file and sets text in every font face, so the next job
// finds the engine's caches filled; the warm-up's own result is dropped. At its start the helper
// takes half the recycle size from the engine's allocator and gives it back, so that a first large
// job grows the engine's memory once rather than hundreds of times (each growth cost a garbage
// collection); the pages stay untouched, and so not resident, until a job uses them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "tw/error.hpp"

namespace tw {

// One named file of a run. The name is a path from the virtual root with forward slashes
// ("data.json", "maps/us.svg").
struct VirtualFile {
  std::string name;
  std::string bytes;
};

// The result of one run: the complete PDF file and the number of pages of the document.
struct Rendered {
  std::string pdf;
  std::uint32_t pages = 0;
};

// The 34 picture models of the fit rules (templates/systems-fit.json), in table order; each is
// "systems/<model>.png".
const std::vector<std::string>& system_picture_models();

// Reads the main template `name` ("guide.typ", "plan.typ") from <resources>/templates.
Result<std::string> load_template(std::string_view name);

// The fixed files added to every run, in their order: atlas.typ, paper.jpg, mark.svg,
// mark-cream.svg, systems-fit.json, the editions' modules, the 34 pictures, then the guide's
// document module and chapters (guide/*.typ). Read from <resources>/templates once and kept for
// the life of the process.
Result<std::shared_ptr<const std::vector<VirtualFile>>> fixed_guide_files();

// The warm-up document: imports every fixed Typst file that stands alone (not the guide's
// chapters, which read a job's data.json), reads the data file, places every picture and sets a
// line in each font face of `faces` (the helper's "family\tstyle\tweight\tstretch" lines). It
// needs no file but `fixed`.
std::string warm_up_main(std::string_view faces, const std::vector<VirtualFile>& fixed);

// Checks a caller's file name and answers it in normal form (no "." or empty components).
// Refuses empty names, NUL bytes, absolute paths and any ".." component.
Result<std::string> normalise_virtual_name(std::string_view name);

// The most a job's own files and main source may hold together (the fixed guide files not
// counted): the largest state guide's are about 6 MiB. A larger job is refused before the engine
// sees it, with kTypesetTooLargeText.
inline constexpr std::size_t kTypesetInputCap = std::size_t{32} << 20;
inline constexpr const char* kTypesetTooLargeText =
    "The document is too large to typeset (more than 32 MiB)";

// Which jobs go first. A Later job (a plan export) waits while any First job (a guide) waits, so
// that a guide waits at most for the one job already running.
enum class TypesetPriority { First, Later };

// Whose turn it is at an engine: one job at a time, every waiting First job before any waiting
// Later job, jobs of one priority in no set order.
class TypesetTurns {
 public:
  void enter(TypesetPriority priority);
  void leave();
  // The jobs waiting for their turn.
  unsigned waiting() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable turn_;
  bool busy_ = false;
  unsigned waiting_ = 0;
  unsigned waiting_first_ = 0;
};

// How a helper process is started and how long it may take.
struct TypesetEngineConfig {
  std::filesystem::path node;    // the Node executable (absolute)
  std::filesystem::path script;  // the helper script
  std::filesystem::path fonts;   // directory of the font files the engine gets, all of them
  // The helper's start, by the clock.
  std::chrono::milliseconds start_timeout{60'000};
  // The most processor time one job may use: about six times the largest guide's. A state guide
  // has 16 pages and 2 per county, so Texas's (254 counties, 533 pages) is the largest; composed
  // and typeset it took 94 s of processor time (2 min 29 s by the clock, on a shared machine).
  std::chrono::milliseconds job_cpu_limit{600'000};
  // A helper on a job that uses less than a hundredth of one core for this long is hung. A busy
  // machine slows a working helper but never stops it for this long.
  std::chrono::milliseconds stall_timeout{60'000};
  // The helper leaves after a job once the engine's memory passed this size, or would pass it
  // if the next job added as much as the largest addition so far (the engine keeps memoised
  // work from job to job and its memory never shrinks). A 264-page guide left the engine at
  // about 520 MiB and each further new guide adds about 90 MiB, so a helper serves about six
  // new guides before it is replaced; the Texas guide takes the helper to about 2.2 GiB, so it
  // is always the helper's last.
  unsigned recycle_mib = 1024;
  // Whether a helper started ahead of a job (`warm`, `stay_ready`) typesets the warm-up document.
  bool warm_up = true;

  // The configuration of the installed helper under the resources directory.
  static Result<TypesetEngineConfig> from_resources();
};

// One warm helper process. Jobs are run one at a time; callers on other threads wait their turn
// (TypesetTurns).
// The process is started on the first job and again after it died or was stopped on a time-out.
class TypesetEngine {
 public:
  explicit TypesetEngine(TypesetEngineConfig config);
  ~TypesetEngine();
  TypesetEngine(const TypesetEngine&) = delete;
  TypesetEngine& operator=(const TypesetEngine&) = delete;

  // Compiles `main` (virtual path main.typ) with `files` (already in lookup order; a later file
  // replaces an earlier one of the same name) and exports PDF.
  Result<Rendered> run(std::string_view main, const std::vector<const VirtualFile*>& files,
                       TypesetPriority priority = TypesetPriority::First);

  // Starts the helper now if it is not running (a no-op when it is) and, with `warm_up`, has it
  // typeset the warm-up document (a warm-up that fails leaves the helper as it is, or gone when
  // it stopped: the next job starts one). Fails only when the helper cannot start.
  Status warm();

  // For the app's own engine: starts a helper now and from then on a replacement right after
  // each helper retires, both in the background. One-shot callers leave it off.
  void stay_ready();

  // The helper's process id, or -1 when none is running.
  int pid() const;

  // The font faces the running helper reported ("family\tstyle\tweight\tstretch" lines).
  std::string font_faces() const;

 private:
  struct Impl;
  Result<Rendered> run_job(std::string_view main, const std::vector<const VirtualFile*>& files,
                           TypesetPriority priority, bool& retired);
  void start_in_background();
  std::unique_ptr<Impl> impl_;
};

// The process-wide engine of `typeset`, configured from the resources directory.
Result<TypesetEngine*> default_typeset_engine();

// Typesets `main` with the caller's files, the fixed guide files and the embedded fonts.
// With TW_GUIDE_DUMP set to a non-empty directory, first writes every file of the run there.
// Errors: kTypesetTooLargeText, a file-system error of the dump, "typesetting failed: ..." or
// "pdf export failed: ...".
Result<Rendered> typeset(std::string_view main, const std::vector<VirtualFile>& files,
                         TypesetPriority priority = TypesetPriority::First);

// The same on a given engine (tests and benchmarks use their own).
Result<Rendered> typeset_with(TypesetEngine& engine, std::string_view main,
                              const std::vector<VirtualFile>& files,
                              TypesetPriority priority = TypesetPriority::First);

}  // namespace tw
