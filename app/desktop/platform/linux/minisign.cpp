/*
 * Parses minisign public keys and signatures into fixed-size fields and checks Ed25519 signatures
 * with libsodium. A check compares key ids first, then the signature over the message, then the
 * global signature that binds the trusted comment to it. The message is either the data itself or
 * its BLAKE2b hash, as the signature's algorithm letters say. Callers parse both parts first and
 * pass the results to a verify function; failures come back as errors.
 */
#include "tw/platform/minisign.hpp"

#include <sodium.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace tw::platform {

namespace {

// The static is initialised once, even when several threads arrive together. sodium_init gives 1
// when the library was already started, so only a negative value is a failure.
bool sodium_ready() {
  static const bool ok = sodium_init() >= 0;
  return ok;
}

std::string trim(std::string_view s) {
  auto b = s.find_first_not_of(" \t\r\n\f\v");
  if (b == std::string_view::npos) return {};
  auto e = s.find_last_not_of(" \t\r\n\f\v");
  return std::string(s.substr(b, e - b + 1));
}

bool decode_base64(std::string_view text, std::vector<std::uint8_t>& out) {
  out.clear();
  // Nothing decodes to nothing; the library must not be handed the null buffer of an empty vector.
  if (text.empty()) return true;
  // Base64 never decodes to more bytes than it has characters, so the text's length is room
  // enough; the buffer is cut to the real length at the end.
  out.assign(text.size(), 0);
  std::size_t len = 0;
  const char* end = nullptr;
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), " \t\r\n", &len, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    return false;
  }
  // Given an end pointer, the decoder reports success even when it stops at a character it cannot
  // use. Only an end at the very end of the text means that everything was decoded.
  if (end != text.data() + text.size()) return false;
  out.resize(len);
  return true;
}

// Splits at line feeds and drops one carriage return before each. Blank lines at the end are
// removed, but those in between stay, because the parsers pick lines by their position.
std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    auto nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? text.npos : nl - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (nl == std::string_view::npos) break;
    pos = nl + 1;
  }
  while (!lines.empty() && trim(lines.back()).empty()) lines.pop_back();
  return lines;
}

// Text that is itself Base64 of a minisign file (starts with "untrusted comment:").
bool unwrap_base64_file(std::string_view text, std::string& out) {
  std::vector<std::uint8_t> bytes;
  if (!decode_base64(trim(text), bytes)) return false;
  std::string s(bytes.begin(), bytes.end());
  if (s.rfind("untrusted comment:", 0) != 0) return false;
  out = std::move(s);
  return true;
}

}  // namespace

// Prints the id's last byte first: bytes 01 02 03 04 05 06 07 08 become "0807060504030201". Each
// snprintf also writes a NUL, which the next pair overwrites, so the buffer needs 17 characters.
std::string key_id_text(const std::array<std::uint8_t, 8>& id) {
  char buf[17];
  for (std::size_t i = 0; i < 8; ++i) std::snprintf(buf + 2 * i, 3, "%02X", id[7 - i]);
  return std::string(buf, 16);
}

// Accepts three forms: the bare key line, a whole key file with its comment line, and Base64 of
// such a file.
Result<MinisignKey> parse_minisign_key(std::string_view text) {
  if (!sodium_ready()) return Error("the crypto library could not start");
  std::string body = trim(text);
  if (body.empty()) return Error("the public key is empty");
  std::string unwrapped;
  // A bare key line is Base64 too, but it does not decode to the comment's opening words, so the
  // body stays as it was.
  if (body.rfind("untrusted comment:", 0) != 0 && unwrap_base64_file(body, unwrapped))
    body = unwrapped;
  std::string line = body;
  if (body.rfind("untrusted comment:", 0) == 0) {
    auto lines = lines_of(body);
    if (lines.size() < 2) return Error("the public key file has no key line");
    line = trim(lines[1]);
  }
  std::vector<std::uint8_t> raw;
  if (!decode_base64(line, raw)) return Error("the public key is not valid Base64");
  // Two bytes of algorithm, 8 of key id and 32 of key make 42.
  if (raw.size() != 42) return Error("the public key has the wrong length");
  if (raw[0] != 'E' || raw[1] != 'd') return Error("the public key uses an unknown algorithm");
  MinisignKey key;
  std::memcpy(key.key_id.data(), raw.data() + 2, 8);
  std::memcpy(key.public_key.data(), raw.data() + 10, 32);
  return key;
}

// Takes a signature file or Base64 of one. Unlike a key, a bare signature line is refused, since
// the trusted comment and global signature are needed as well.
Result<MinisignSignature> parse_minisign_signature(std::string_view text) {
  if (!sodium_ready()) return Error("the crypto library could not start");
  std::string body = trim(text);
  std::string unwrapped;
  if (body.rfind("untrusted comment:", 0) != 0) {
    if (!unwrap_base64_file(body, unwrapped))
      return Error("the signature is not a minisign signature");
    body = unwrapped;
  }
  auto lines = lines_of(body);
  // The four lines are the untrusted comment, the signature, the trusted comment and the global
  // signature.
  if (lines.size() < 4) return Error("the signature is incomplete");
  std::vector<std::uint8_t> raw;
  // Two bytes of algorithm, 8 of key id and 64 of signature make 74.
  if (!decode_base64(trim(lines[1]), raw) || raw.size() != 74) {
    return Error("the signature line is malformed");
  }
  MinisignSignature sig;
  // "Ed" signs the content itself, "ED" its hash; the verify functions choose their message by
  // this flag.
  if (raw[0] == 'E' && raw[1] == 'd') {
    sig.prehashed = false;
  } else if (raw[0] == 'E' && raw[1] == 'D') {
    sig.prehashed = true;
  } else {
    return Error("the signature uses an unknown algorithm");
  }
  std::memcpy(sig.key_id.data(), raw.data() + 2, 8);
  std::memcpy(sig.signature.data(), raw.data() + 10, 64);
  const std::string prefix = "trusted comment: ";
  if (lines[2].rfind(prefix, 0) != 0) return Error("the signature has no trusted comment");
  // Not trimmed, because the global signature covers the comment's exact bytes and a lost space
  // would make it fail.
  sig.trusted_comment = lines[2].substr(prefix.size());
  std::vector<std::uint8_t> global;
  if (!decode_base64(trim(lines[3]), global) || global.size() != 64) {
    return Error("the global signature is malformed");
  }
  std::memcpy(sig.global_signature.data(), global.data(), 64);
  return sig;
}

namespace {

// Checked before any signature so that a wrong key is reported as such, with both ids, and not as
// altered data.
Status same_key(const MinisignKey& key, const MinisignSignature& sig) {
  if (sig.key_id != key.key_id) {
    return Error("the signature was made with another key (key id " + key_id_text(sig.key_id) +
                 ", expected " + key_id_text(key.key_id) + ")");
  }
  return {};
}

// The global signature covers the file's signature followed by the trusted comment.
Status global_holds(const MinisignKey& key, const MinisignSignature& sig) {
  std::string global(sig.signature.begin(), sig.signature.end());
  global += sig.trusted_comment;
  if (crypto_sign_verify_detached(sig.global_signature.data(),
                                  reinterpret_cast<const unsigned char*>(global.data()),
                                  global.size(), key.public_key.data()) != 0) {
    return Error("the signature's trusted comment has been altered");
  }
  return {};
}

// The message must already be in the form that was signed: the content, or its hash when
// sig.prehashed is set.
Status check_parts(const MinisignKey& key, const MinisignSignature& sig,
                   const unsigned char* message, std::size_t message_len) {
  if (auto st = same_key(key, sig); !st) return st;
  if (crypto_sign_verify_detached(sig.signature.data(), message, message_len,
                                  key.public_key.data()) != 0) {
    return Error("the signature does not match the file");
  }
  return global_holds(key, sig);
}

}  // namespace

// Shows that the trusted comment belongs to this signature and key without needing the file.
// Success says nothing about the file's content, which takes one of the two functions below.
Status minisign_verify_comment(const MinisignKey& key, const MinisignSignature& sig) {
  if (!sodium_ready()) return Error("the crypto library could not start");
  if (auto st = same_key(key, sig); !st) return st;
  return global_holds(key, sig);
}

Status minisign_verify(const MinisignKey& key, const MinisignSignature& sig,
                       std::string_view data) {
  if (!sodium_ready()) return Error("the crypto library could not start");
  if (!sig.prehashed) {
    return check_parts(key, sig, reinterpret_cast<const unsigned char*>(data.data()), data.size());
  }
  // The full 64-byte unkeyed hash; minisign_verify_file must use the same length, or the two would
  // disagree on one signature.
  unsigned char hash[crypto_generichash_BYTES_MAX];
  crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(data.data()),
                     data.size(), nullptr, 0);
  return check_parts(key, sig, hash, sizeof hash);
}

Status minisign_verify_file(const MinisignKey& key, const MinisignSignature& sig,
                            const std::filesystem::path& file) {
  if (!sodium_ready()) return Error("the crypto library could not start");
  std::ifstream in(file, std::ios::binary);
  if (!in) return Error("cannot read " + file.string());
  // Without prehashing the signature covers the content itself, so the whole file has to be in
  // memory.
  if (!sig.prehashed) {
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return minisign_verify(key, sig, data);
  }
  crypto_generichash_state st;
  crypto_generichash_init(&st, nullptr, 0, crypto_generichash_BYTES_MAX);
  std::vector<char> buf(1 << 16);
  while (in) {
    in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
    auto n = in.gcount();
    // The last, shorter read already puts the stream in a failed state, yet its bytes count. With
    // 65536-byte pieces a file of 70000 bytes gives 65536, then 4464.
    if (n > 0) crypto_generichash_update(&st, reinterpret_cast<unsigned char*>(buf.data()), n);
  }
  // Reaching the end sets the fail bit as well, so only bad() tells a read error from a normal
  // end.
  if (in.bad()) return Error("cannot read " + file.string());
  unsigned char hash[crypto_generichash_BYTES_MAX];
  crypto_generichash_final(&st, hash, sizeof hash);
  return check_parts(key, sig, hash, sizeof hash);
}

}  // namespace tw::platform
