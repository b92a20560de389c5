// Assets on tarnwick://localhost/: the asset table's files, with single byte ranges for media.
#include <libsoup/soup.h>

#include "shell_impl.hpp"

namespace tw::platform {

namespace {

// A slice of an asset's body that keeps the shared body alive until WebKit has read it, so the
// bytes are never copied.
GBytes* shared_slice(const std::shared_ptr<const std::string>& body, std::size_t offset,
                     std::size_t length) {
  auto* keep = new std::shared_ptr<const std::string>(body);
  return g_bytes_new_with_free_func(
      (*keep)->data() + offset, length,
      [](gpointer k) { delete static_cast<std::shared_ptr<const std::string>*>(k); }, keep);
}

}  // namespace

void Shell::Impl::on_app_request(WebKitURISchemeRequest* req, gpointer p) {
  auto* self = static_cast<Impl*>(p);
  const char* uri = webkit_uri_scheme_request_get_uri(req);
  if (uri == nullptr || !is_app_url(uri)) {
    finish_error(req, G_IO_ERROR_NOT_FOUND, "not found");
    return;
  }
  const char* path = webkit_uri_scheme_request_get_path(req);
  auto asset = serve_asset(self->ctx, path != nullptr ? path : "/", self->service_source);
  if (!asset) {
    finish_error(req, G_IO_ERROR_NOT_FOUND, "not found");
    return;
  }
  // Media elements ask for slices; entry pages are always answered whole.
  const std::size_t size = asset->body->size();
  ByteRange range{0, size == 0 ? 0 : size - 1};
  RangeAnswer kind = RangeAnswer::Whole;
  if (!asset->csp) {
    SoupMessageHeaders* in = webkit_uri_scheme_request_get_http_headers(req);
    const char* value = in != nullptr ? soup_message_headers_get_one(in, "Range") : nullptr;
    if (value != nullptr) kind = parse_range(value, size, range);
  }
  if (kind == RangeAnswer::Unsatisfiable) {
    finish_with(req,
                SchemeResponse{416, {}, {{"Content-Range", "bytes */" + std::to_string(size)}}},
                nullptr);
    return;
  }
  SchemeResponse head;
  head.content_type = asset->content_type;
  head.headers.emplace_back("X-Content-Type-Options", "nosniff");
  if (asset->csp) {
    head.headers.emplace_back("Content-Security-Policy", *asset->csp);
    head.headers.emplace_back("Cache-Control", "no-store");
  } else {
    head.headers.emplace_back("Accept-Ranges", "bytes");
  }
  std::size_t offset = 0;
  std::size_t length = size;
  if (kind == RangeAnswer::Partial) {
    offset = range.first;
    length = range.last - range.first + 1;
    head.status = 206;
    head.headers.emplace_back("Content-Range", "bytes " + std::to_string(range.first) + "-" +
                                                   std::to_string(range.last) + "/" +
                                                   std::to_string(size));
  }
  finish_with(req, head, shared_slice(asset->body, offset, length));
}

}  // namespace tw::platform
