// What a database must be before it counts as a pack: the checks every pack file passes before
// it is installed, written anywhere or swapped in. Pack files come from downloads and from files
// the user picks, so they are treated as hostile: a check fails with a text that names the fault,
// and a file that fails is never installed.
#pragma once

#include <sqlite3.h>

#include <cstdint>

#include "tw/error.hpp"

namespace tw {

// The largest pack file accepted. The biggest real pack is about 60 MB; the cap is checked
// before a byte is read, so a huge or endless file costs nothing.
inline constexpr std::uint64_t kPackSizeCap = std::uint64_t{256} << 20;

// The text of a pack file over the size cap.
inline constexpr const char* kPackTooLargeText = "The pack file is larger than 256 MiB";

// Checks a loaded pack before it is installed or swapped in: SQLite's quick_check passes; every
// table of kRequiredTables (pack_tables.hpp) is an ordinary table (not a view or a virtual table)
// without triggers, with the columns listed there; `states` and `counties` hold rows; numbers are
// numbers or NULL, texts text, codes unique. Fails with "no such table: <name>" for a missing
// table (SQLite's own words) or a text naming the table and the check it failed. Every statement
// runs under the pack connection's deadline, so a crafted file can't hold the check up.
Status check_pack(sqlite3* db);

}  // namespace tw
