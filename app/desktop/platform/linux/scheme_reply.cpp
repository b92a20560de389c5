/*
 * Builds WebKit's responses to scheme requests and carries answers from other threads to the main
 * loop. An immediate answer goes from finish_now to finish_with. A Reply instead queues a
 * PendingFinish, and finish_on_main passes it to finish_now on the main thread. The request's
 * reference moves along that path, from the Reply's state to the PendingFinish, and is released
 * once the request is finished.
 */
#include "scheme_reply.hpp"

#include <libsoup/soup.h>

#include "main_loop.hpp"

namespace tw::platform {

namespace {

struct PendingFinish {
  WebKitURISchemeRequest* req;  // one reference, released here
  IpcAnswer answer;
};

gboolean finish_on_main(gpointer p) {
  auto* f = static_cast<PendingFinish*>(p);
  finish_now(f->req, f->answer);
  g_object_unref(f->req);
  delete f;
  return G_SOURCE_REMOVE;
}

}  // namespace

void finish_with(WebKitURISchemeRequest* req, const SchemeResponse& head, GBytes* body) {
  if (body == nullptr) body = g_bytes_new(nullptr, 0);
  // The stream takes its own reference to the bytes, so the caller's can be released at the end.
  GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
  WebKitURISchemeResponse* r =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(body)));
  if (head.status) webkit_uri_scheme_response_set_status(r, *head.status, nullptr);
  SoupMessageHeaders* h = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  if (!head.content_type.empty()) {
    webkit_uri_scheme_response_set_content_type(r, head.content_type.c_str());
    soup_message_headers_append(h, "Content-Type", head.content_type.c_str());
  }
  for (const auto& [name, value] : head.headers)
    soup_message_headers_append(h, name.c_str(), value.c_str());
  webkit_uri_scheme_response_set_http_headers(r, h);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(req, r);
  g_object_unref(r);
  g_object_unref(stream);
  g_bytes_unref(body);
}

void finish_now(WebKitURISchemeRequest* req, const IpcAnswer& a) {
  // The page's fetch is cross-origin (tarnwick:// to ipc://): it reads only the headers exposed.
  SchemeResponse head{
      static_cast<unsigned>(a.status),
      a.content_type,
      {{"Access-Control-Allow-Origin", kAppOrigin},
       {"Access-Control-Expose-Headers", std::string("Content-Type, ") + kErrorCodeHeader},
       {"Cache-Control", "no-store"}}};
  // Sent only when there is a code, so the page can tell by the header's presence.
  if (!a.error_code.empty()) head.headers.emplace_back(kErrorCodeHeader, a.error_code);
  // g_bytes_new copies the text, so the answer need not outlive this call; finish_with releases
  // the copy.
  finish_with(req, head, g_bytes_new(a.body.data(), a.body.size()));
}

void finish_error(WebKitURISchemeRequest* req, int code, const char* message) {
  GError* e = g_error_new_literal(G_IO_ERROR, code, message);
  webkit_uri_scheme_request_finish_error(req, e);
  g_error_free(e);
}

std::string read_body(WebKitURISchemeRequest* req) {
  std::string body;
  GInputStream* in = webkit_uri_scheme_request_get_http_body(req);
  if (in == nullptr) return body;
  char buf[kBodyReadChunk];
  for (;;) {
    gssize n = g_input_stream_read(in, buf, sizeof buf, nullptr, nullptr);
    // Zero is the end of the stream and a negative value an error; both end the loop.
    if (n <= 0) break;
    body.append(buf, static_cast<std::size_t>(n));
  }
  g_object_unref(in);
  return body;
}

std::map<std::string, std::string> request_headers(WebKitURISchemeRequest* req) {
  std::map<std::string, std::string> out;
  SoupMessageHeaders* h = webkit_uri_scheme_request_get_http_headers(req);
  if (h == nullptr) return out;
  soup_message_headers_foreach(
      h,
      [](const char* name, const char* value, gpointer p) {
        std::string k = name;
        // Lower-case names let callers look up "origin" or "content-type" however the page spelled
        // them. A name that comes twice keeps its last value.
        for (auto& c : k) c = static_cast<char>(g_ascii_tolower(c));
        (*static_cast<std::map<std::string, std::string>*>(p))[k] = value;
      },
      &out);
  return out;
}

// Takes a reference of its own, because the request must outlive the handler that received it.
Reply::Reply(WebKitURISchemeRequest* req)
    : state_(std::make_shared<State>(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(req)))) {}

void Reply::answer(IpcAnswer a) const {
  WebKitURISchemeRequest* req = nullptr;
  {
    std::lock_guard lock(state_->mu);
    // Swapping under the lock hands the request to one caller only; a second answer finds null and
    // is dropped. Posting happens after the lock is released.
    std::swap(req, state_->req);
  }
  if (req == nullptr) return;
  post_main(finish_on_main, new PendingFinish{req, std::move(a)});
}

// Runs when the last copy is gone, so no other thread can hold the state and no lock is taken.
Reply::State::~State() {
  // A handle dropped without an answer still answers, so the page's promise settles.
  if (req != nullptr) {
    // Out of memory here ends the process (the destructor cannot throw), as anywhere else.
    // NOLINTBEGIN(bugprone-unhandled-exception-at-new)
    auto* f =
        new PendingFinish{req, IpcAnswer{500, "application/json", json_text("internal error"), {}}};
    // NOLINTEND(bugprone-unhandled-exception-at-new)
    post_main(finish_on_main, f);
  }
}

}  // namespace tw::platform
