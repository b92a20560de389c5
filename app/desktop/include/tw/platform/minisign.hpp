// Minisign public keys and signatures (Ed25519; plain and BLAKE2b-prehashed) and their check.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "tw/error.hpp"

namespace tw::platform {

struct MinisignKey {
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 32> public_key{};
};

struct MinisignSignature {
  bool prehashed = false;  // "ED": the signature covers the BLAKE2b-512 hash of the data
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 64> signature{};
  std::string trusted_comment;
  std::array<std::uint8_t, 64> global_signature{};
};

// A public key given as the key line ("RW..."), as the text of a public key file, or as that
// text in Base64 (how the configuration carries it).
Result<MinisignKey> parse_minisign_key(std::string_view text);

// A signature given as the text of a ".minisig" file, or as that text in Base64 (how release
// manifests carry it).
Result<MinisignSignature> parse_minisign_signature(std::string_view text);

// Checks a signature of `data` with `key`: the key ids must agree, the signature over the data
// (or its hash) and the global signature over the trusted comment must both hold.
Status minisign_verify(const MinisignKey& key, const MinisignSignature& sig, std::string_view data);

// Checks only that the trusted comment is the key holder's (the key ids agree and the global
// signature holds), before the file it signs is at hand.
Status minisign_verify_comment(const MinisignKey& key, const MinisignSignature& sig);

// The same for a file, read in chunks for prehashed signatures.
Status minisign_verify_file(const MinisignKey& key, const MinisignSignature& sig,
                            const std::filesystem::path& file);

// The key id as minisign prints it (16 upper-case hex digits, most significant byte first).
std::string key_id_text(const std::array<std::uint8_t, 8>& id);

}  // namespace tw::platform
