// Developer command line over the same core as the app:
//   twpipe invoke <command> [json]   prints the result, or the error text on stderr (exit 1)
//   twpipe typeset <main.typ> <out.pdf> [file ...]   typesets a template with its files
//   twpipe guide [--pack FILE] <sku> <out.pdf>   exports a guide as the app does (stages on stderr)
//   twpipe plan-pdf <plan.json> <out.pdf>   typesets a master plan document as export_plan does
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <future>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tw/commands.hpp"
#include "tw/context.hpp"
#include "tw/export_files.hpp"
#include "tw/json_read.hpp"
#include "tw/plan.hpp"
#include "tw/service_client.hpp"
#include "tw/startup.hpp"
#include "tw/typeset_cli.hpp"
#include "tw/wire.hpp"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: twpipe invoke <command> [json]\n"
               "       twpipe typeset <main.typ> <out.pdf> [file|dir|name=path ...]\n"
               "       twpipe guide [--pack FILE] <sku> <out.pdf>\n"
               "       twpipe plan-pdf <plan.json> <out.pdf>\n");
  return 2;
}

int print_response(const tw::Response& res) {
  if (!res.ok) {
    std::fprintf(stderr, "%s\n", res.error.c_str());
    return 1;
  }
  if (res.bytes) {
    std::fwrite(res.bytes->data(), 1, res.bytes->size(), stdout);
  } else if (res.text) {
    std::cout << *res.text << "\n";
  } else {
    std::cout << tw::json_text(res.value) << "\n";
  }
  return 0;
}

// A line on stderr whenever the export's stage changes, and every tenth of the counties drawn.
void report_progress(tw::CommandTable& table, const std::future<tw::Response>& done) {
  std::string last;
  while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
    tw::Request poll;
    poll.name = "guide_progress";
    tw::Response res = table.call(std::move(poll));
    if (!res.ok || !res.value.is_array() || res.value.empty()) continue;
    const tw::Json& e = res.value[0];
    const std::string stage = e["stage"].get<std::string>();
    const auto n = e["done"].get<std::size_t>(), total = e["total"].get<std::size_t>();
    std::string line = stage, key = stage;
    if (stage == "composing" && total > 0) {
      line += " " + std::to_string(n) + "/" + std::to_string(total);
      key += std::to_string(n * 10 / total);
    }
    if (key != last) std::fprintf(stderr, "%s\n", line.c_str());
    last = key;
  }
}

int run_guide(tw::CommandTable& table, const std::string& sku, const std::string& out_arg) {
  // The path on the command line is the user's own choice, as a save dialog's would be.
  std::error_code ec;
  const std::string out = std::filesystem::absolute(out_arg, ec).string();
  if (ec) {
    std::fprintf(stderr, "%s: %s\n", out_arg.c_str(), ec.message().c_str());
    return 1;
  }
  tw::remember_saved_path(table.state(), out);
  tw::Request req;
  req.name = "export_guide";
  req.args = tw::Json{{"path", out}, {"sku", sku}};
  auto result = std::async(std::launch::async,
                           [&table, req]() mutable { return table.call(std::move(req)); });
  report_progress(table, result);
  // The command wrote where the absolute path points; the answer echoes the path as it was given.
  tw::Response res = result.get();
  if (res.ok && res.value.is_object() && res.value.contains("path")) res.value["path"] = out_arg;
  return print_response(res);
}

// The plan renderer on a document file; the PDF replaces `out` through a temporary file.
int run_plan_pdf(const std::string& in, const std::string& out) {
  auto text = tw::read_file(in, tw::kPlanJsonLimits.max_bytes + 1);
  if (!text) {
    std::fprintf(stderr, "%s\n", tw::err(text.error()).c_str());
    return 1;
  }
  auto plan = tw::read_json(*text, tw::kPlanJsonLimits, "The plan");
  if (!plan) {
    std::fprintf(stderr, "%s: %s\n", in.c_str(), tw::err(plan.error()).c_str());
    return 1;
  }
  tw::plan::PlanOptions options;
  options.site_url = tw::generate_context().site_url;
  auto rendered = tw::plan::render_plan(*plan, options);
  if (!rendered) {
    std::fprintf(stderr, "%s\n", tw::err(rendered.error()).c_str());
    return 1;
  }
  if (auto st = tw::write_file_replacing(out, rendered->pdf); !st) {
    std::fprintf(stderr, "%s\n", tw::err(st.error()).c_str());
    return 1;
  }
  std::cout << tw::json_text(tw::Json{{"pages", rendered->pages}, {"path", out}}) << "\n";
  return 0;
}

// The guide verb's code and output file, with `--pack FILE` before, between or after them.
struct GuideArgs {
  std::string sku;
  std::string out;
  std::optional<std::string> pack;
};

std::optional<GuideArgs> guide_args(int argc, char** argv) {
  GuideArgs args;
  std::vector<std::string> positional;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--pack") != 0) {
      positional.emplace_back(argv[i]);
      continue;
    }
    if (i + 1 == argc || args.pack) return std::nullopt;  // no file, or two packs
    args.pack = argv[++i];
  }
  if (positional.size() != 2) return std::nullopt;
  args.sku = positional[0];
  args.out = positional[1];
  return args;
}

int run(int argc, char** argv) {
  if (argc < 2) return usage();
  std::string verb = argv[1];
  if (verb == "typeset") return tw::run_typeset_cli({argv + 2, argv + argc}, stdout, stderr);
  if (verb == "plan-pdf") return argc == 4 ? run_plan_pdf(argv[2], argv[3]) : usage();
  std::optional<GuideArgs> guide;
  if (verb == "guide") {
    guide = guide_args(argc, argv);
    if (!guide) return usage();
  } else if (verb != "invoke" || argc < 3 || argc > 4) {
    return usage();
  }

  auto ctx = tw::materialise_context();
  if (!ctx) {
    std::fprintf(stderr, "failed to build the application context: %s\n",
                 ctx.error().chain().c_str());
    return 101;
  }
  auto state = tw::setup(*ctx, stderr);
  if (!state) {
    std::fprintf(stderr, "%s\n", tw::err(state.error()).c_str());
    return 1;
  }
  tw::CommandTable table(**state);
  tw::register_commands(table);
  if (guide) {
    if (guide->pack) {
      if (auto st = tw::open_pack_file(**state, *guide->pack); !st) {
        std::fprintf(stderr, "%s\n", tw::err(st.error()).c_str());
        return 1;
      }
    }
    return run_guide(table, guide->sku, guide->out);
  }

  tw::Request req;
  req.name = argv[2];
  if (argc == 4) {
    auto args = tw::read_json(argv[3], tw::kArgsJsonLimits, "The arguments");
    if (!args) {
      std::fprintf(stderr, "invalid JSON arguments\n");
      return 2;
    }
    req.args = std::move(*args);
  }
  return print_response(table.call(std::move(req)));
}

}  // namespace

// An exception that reaches here (out of memory, a result that cannot be written as JSON) ends
// the run with its message and exit code 1, like any other failure, instead of an abort.
int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
