// Developer command line over the same core as the app:
//   twpipe invoke <command> [json]   prints the result, or the error text on stderr (exit 1)
//   twpipe typeset <main.typ> <out.pdf> [file ...]   typesets a template with its files
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "tw/commands.hpp"
#include "tw/context.hpp"
#include "tw/startup.hpp"
#include "tw/typeset_cli.hpp"
#include "tw/wire.hpp"

namespace {

int usage() {
  std::fprintf(stderr, "usage: twpipe invoke <command> [json]\n"
                       "       twpipe typeset <main.typ> <out.pdf> [file|dir|name=path ...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  std::string verb = argv[1];
  if (verb == "typeset") return tw::run_typeset_cli({argv + 2, argv + argc}, stdout, stderr);
  if (verb != "invoke" || argc < 3 || argc > 4) return usage();

  auto ctx = tw::materialise_context();
  if (!ctx) {
    std::fprintf(stderr, "failed to build the application context: %s\n", ctx.error().chain().c_str());
    return 101;
  }
  auto state = tw::setup(*ctx, stderr);
  if (!state) {
    std::fprintf(stderr, "%s\n", tw::err(state.error()).c_str());
    return 1;
  }
  tw::CommandTable table(**state);
  tw::register_commands(table);

  tw::Request req;
  req.name = argv[2];
  if (argc == 4) {
    req.args = tw::Json::parse(argv[3], nullptr, false);
    if (req.args.is_discarded()) {
      std::fprintf(stderr, "invalid JSON arguments\n");
      return 2;
    }
  }
  tw::Response res = table.call(std::move(req));
  if (!res.ok) {
    std::fprintf(stderr, "%s\n", res.error.c_str());
    return 1;
  }
  if (res.bytes) {
    std::fwrite(res.bytes->data(), 1, res.bytes->size(), stdout);
  } else {
    std::cout << tw::json_text(res.value) << "\n";
  }
  return 0;
}
