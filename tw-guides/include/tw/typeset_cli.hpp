// The developer command `twpipe typeset <main.typ> <out.pdf> [file|dir|name=path ...]`.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tw {

// `args` are the words after "typeset". Each extra argument is a file, a directory (every
// regular file under it), or name=path. Without an explicit name a file is named by its path
// relative to the main source's folder (or by its file name when it lies outside that folder).
// Answers the process exit code: 0 written, 1 failed, 2 bad usage.
int run_typeset_cli(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

}  // namespace tw
