/*
 * Checks the embedded interface files, the way they are served with their content types and
 * security policies, the compiled-in context, and the size the window gets on a given screen. The
 * serving tests share one context built on first use, while the context tests build their own
 * through materialise_context. Expected policy hashes are computed here from the served page, so
 * they follow the page when its script changes.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <pthread.h>

#include <regex>
#include <stdexcept>

#include "tw/context.hpp"

using namespace tw;

namespace {

const AppContext& ctx() {
  static AppContext c = generate_context();
  return c;
}

std::string sha256_b64(const std::string& s) {
  unsigned char md[32];
  unsigned len = 0;
  EVP_Digest(s.data(), s.size(), md, &len, EVP_sha256(), nullptr);
  // The 32 digest bytes encode to 44 characters, and EVP_EncodeBlock adds a terminating NUL, so 64
  // bytes are enough. The returned length leaves the NUL out.
  unsigned char out[64];
  int n = EVP_EncodeBlock(out, md, static_cast<int>(len));
  return std::string(reinterpret_cast<char*>(out), static_cast<size_t>(n));
}

}  // namespace

TEST(AssetTable, HoldsTheBuiltInterface) {
  const AssetTable& t = AssetTable::embedded();
  for (const char* p : {"/index.html", "/mobile.html", "/sim.html", "/icon.svg"})
    EXPECT_NE(t.find(p), nullptr) << p;
  // Sorted and unique, so lookup by exact path works.
  auto recs = t.records();
  for (size_t i = 1; i < recs.size(); ++i)
    EXPECT_LT(std::string(recs[i - 1].path), std::string(recs[i].path));
  // Every entry decompresses to its recorded size.
  for (const auto& r : recs) EXPECT_EQ(t.bytes(r)->size(), r.raw_size) << r.path;
}

TEST(AssetTable, ServingFallbacksAndTypes) {
  struct Case {
    std::string request, served, type;
  } cases[] = {
      {"/index.html", "/index.html", "text/html"},
      {"/", "/index.html", "text/html"},
      {"", "/index.html", "text/html"},
      {"/mobile", "/mobile.html", "text/html"},
      {"/sim.html?x=1#frag", "/sim.html", "text/html"},
      {"/nope.png", "/index.html", "text/html"},
      {"/icon.svg", "/icon.svg", "image/svg+xml"},
      {"icon.svg", "/icon.svg", "image/svg+xml"},
      {"/%69con.svg", "/icon.svg", "image/svg+xml"},
  };
  for (const auto& c : cases) {
    auto a = serve_asset(ctx(), c.request);
    ASSERT_TRUE(a.has_value()) << c.request;
    EXPECT_EQ(a->path, c.served) << c.request;
    // Parameters such as a charset are cut off before comparing. Without a ";" the find gives npos
    // and the whole type is compared.
    EXPECT_EQ(a->content_type.substr(0, a->content_type.find(';')), c.type) << c.request;
    // The policy goes by the page served, not the path asked for, so the fallback for "/nope.png"
    // must carry one exactly when "/index.html" does.
    EXPECT_EQ(a->csp.has_value(), is_entry_page(c.served)) << c.request;
  }
}

TEST(AssetTable, ContentTypesByExtension) {
  struct Case {
    const char* path;
    const char* type;
  } cases[] = {
      {"/a.wasm", "application/wasm"},
      {"/m/x.glb", "model/gltf-binary"},
      {"/a.mjs", "text/javascript"},
      {"/a.js", "text/javascript"},
      {"/d.json", "application/json"},
      {"/i.SVG", "image/svg+xml"},
      {"/f.woff2", "font/woff2"},
      {"/v.mp4", "video/mp4"},
      {"/s.mp3", "audio/mpeg"},
      {"/s.css", "text/css"},
      {"/noext", "application/octet-stream"},
      {"/dir.v2/noext", "application/octet-stream"},
  };
  // The extension is matched without regard to case, as "/i.SVG" shows, and a dot in a directory
  // name does not start one: "/dir.v2/noext" gets the default type.
  for (const auto& c : cases) EXPECT_EQ(content_type_for(c.path), c.type) << c.path;
}

TEST(AssetTable, EntryPagePolicyCarriesItsInlineScriptHash) {
  for (const char* page : {"/index.html", "/mobile.html"}) {
    auto a = serve_asset(ctx(), page, "http://127.0.0.1:9");
    ASSERT_TRUE(a && a->csp);
    std::smatch m;
    // Captures the text between bare script tags, across line breaks and up to the first closing
    // tag. A browser hashes exactly this text, white space included, so the capture must not be
    // trimmed.
    std::regex script(R"(<script>([\s\S]*?)</script>)");
    ASSERT_TRUE(std::regex_search(*a->body, m, script)) << page;
    std::string expected = "'sha256-" + sha256_b64(m[1].str()) + "'";
    const std::string& csp = *a->csp;
    // Narrows the policy to one directive, from its name to the next ";", so that a source added
    // to or missing from script-src shows up as a difference.
    auto script_src = csp.substr(csp.find("script-src"));
    script_src = script_src.substr(0, script_src.find(';'));
    EXPECT_EQ(script_src, "script-src 'self' 'wasm-unsafe-eval' " + expected) << page;
    EXPECT_NE(
        csp.find("connect-src 'self' ipc: ipc://localhost blob: data: https: http://127.0.0.1:9"),
        std::string::npos);
    // A result of 0 from rfind with position 0 means that the policy starts with this text, so the
    // order of these directives is checked as well.
    EXPECT_EQ(csp.rfind("default-src 'self'; img-src 'self' data: blob: https: http://127.0.0.1:9; "
                        "media-src 'self' blob: data:; "
                        "style-src 'self' 'unsafe-inline'; font-src 'self' data:; ",
                        0),
              0u);
  }
  // The designer page has no inline script.
  auto sim = serve_asset(ctx(), "/sim.html");
  ASSERT_TRUE(sim && sim->csp);
  EXPECT_EQ(sim->csp->find("sha256-"), std::string::npos);
}

TEST(Context, CompiledInConfiguration) {
  auto c = materialise_context();
  ASSERT_TRUE(c.ok());
  EXPECT_EQ(c->product, "Tarnwick");
  EXPECT_EQ(c->version, "0.1.8");
  EXPECT_EQ(c->identifier, "com.tarnwick.desktop");
  EXPECT_EQ(c->window.label, "main");
  EXPECT_EQ(c->window.title, "Tarnwick");
  EXPECT_EQ(c->window.width, 1380);
  EXPECT_EQ(c->window.height, 880);
  EXPECT_EQ(c->window.min_width, 1100);
  EXPECT_EQ(c->window.min_height, 700);
  EXPECT_NE(c->updater.endpoint.find("/latest.json"), std::string::npos);
  EXPECT_EQ(c->updater.endpoint.rfind("https://", 0), 0u);
  EXPECT_NE(c->assets, nullptr);
}

TEST(Context, MaterialisedOnAnEightMebibyteStackAndFailuresComeBack) {
  // Static storage lets the lambda write the size without capturing anything.
  static std::size_t stack = 0;
  auto measured = materialise_context([] {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
      pthread_attr_getstacksize(&attr, &stack);
      pthread_attr_destroy(&attr);
    }
    // An empty context will do, as only the stack size of the running thread is wanted here.
    return AppContext{};
  });
  ASSERT_TRUE(measured.ok());
  EXPECT_GE(stack, 8u * 1024 * 1024);

  // A failure inside the thread is the caller's error (the program then ends with status 101),
  // not an exception escaping the thread.
  auto failed = materialise_context([]() -> AppContext { throw std::runtime_error("no assets"); });
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().message(), "no assets");
}

TEST(WindowFit, ScreensFromTheTable) {
  struct Case {
    unsigned w, h;
    double scale;
    std::optional<std::pair<double, double>> size;
  } cases[] = {
      {1920, 1080, 1, std::nullopt},
      {1512, 982, 1, std::nullopt},
      {1440, 900, 1, std::make_pair(1353.6, 810.0)},
      {2880, 1800, 2, std::make_pair(1353.6, 810.0)},
      {1280, 800, 1, std::make_pair(1203.2, 720.0)},
      {1024, 768, 1, std::make_pair(1100.0, 700.0)},
      {3840, 2160, 2, std::nullopt},
      {1920, 900, 1, std::make_pair(1380.0, 810.0)},
  };
  // The expected sizes are 94% of the scaled width and 90% of the scaled height, held between the
  // 1100x700 minimum and the 1380x880 default. 1440x900 gives 1353.6x810, 1024x768 would give
  // 962.56x691.2 and is raised to the minimum, and 1920x900 is capped at 1380 wide. No size is
  // expected where the default already fits, as on 1512x982 with 1421.28x883.8 available.
  for (const auto& c : cases) {
    auto got = fit_window(c.w, c.h, c.scale);
    ASSERT_EQ(got.has_value(), c.size.has_value()) << c.w << "x" << c.h;
    if (got) {
      EXPECT_NEAR(got->first, c.size->first, 1e-9) << c.w << "x" << c.h;
      EXPECT_NEAR(got->second, c.size->second, 1e-9) << c.w << "x" << c.h;
    }
  }
}
