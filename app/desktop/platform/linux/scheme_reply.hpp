// Answers to the window's scheme requests (tarnwick:// and ipc://): the one builder of WebKit
// responses, the request's body and headers, and a reply handle that works from any thread.
#pragma once

#include <webkit2/webkit2.h>

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tw/platform/ipc.hpp"

namespace tw::platform {

// The largest piece of a request body read in one call.
inline constexpr std::size_t kBodyReadChunk = std::size_t{64} << 10;

// The head of one answer to a scheme request. Without a status WebKit reports a plain success;
// a content type, when given, is also sent as the Content-Type header.
struct SchemeResponse {
  std::optional<unsigned> status;
  std::string content_type;
  std::vector<std::pair<std::string, std::string>> headers;
};

// Finishes the request with that head and `body`, taking over the caller's reference to the
// body (null: an empty body).
void finish_with(WebKitURISchemeRequest* req, const SchemeResponse& head, GBytes* body);

// Finishes the request with a command's or service's answer and the headers the page's
// cross-origin fetch needs. Main thread only.
void finish_now(WebKitURISchemeRequest* req, const IpcAnswer& a);

// Fails the request as a load error: the page sees a failed fetch, not an HTTP status.
void finish_error(WebKitURISchemeRequest* req, int code, const char* message);

// The request's whole body (empty when it has none).
std::string read_body(WebKitURISchemeRequest* req);

// The request's headers with lower-case names.
std::map<std::string, std::string> request_headers(WebKitURISchemeRequest* req);

// A reply handle that may be used from any thread, exactly once; the answer is delivered on the
// main loop, so the main thread never waits for a command. Copies share the one answer; the
// last copy dropped without an answer answers 500 "internal error", so the page's promise
// settles.
class Reply {
 public:
  explicit Reply(WebKitURISchemeRequest* req);

  void operator()(const Response& res) const { answer(answer_of(res)); }
  void answer(IpcAnswer a) const;

 private:
  struct State {
    explicit State(WebKitURISchemeRequest* r) : req(r) {}
    ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    std::mutex mu;
    WebKitURISchemeRequest* req;  // one reference until answered
  };
  std::shared_ptr<State> state_;
};

}  // namespace tw::platform
