/*
 * Checks the reading of minisign keys and signatures, and verification with them, against output
 * of the real minisign tool. MinisignKeys makes a fresh key pair for a test and signs through the
 * tool, so these tests need the program installed. Each test parses the key text and the signature
 * text first and then verifies the data with the two results.
 */
#include "tw/platform/minisign.hpp"

#include <gtest/gtest.h>
#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "minisign_fixture.hpp"

using namespace tw::platform;
namespace fs = std::filesystem;
using tw::testing::MinisignKeys;

TEST(Minisign, KeysInTheirThreeWrittenForms) {
  MinisignKeys keys;
  auto from_file = parse_minisign_key(keys.public_file_text);
  ASSERT_TRUE(from_file) << from_file.error().message();
  auto from_line = parse_minisign_key(keys.public_line);
  ASSERT_TRUE(from_line);
  // Blanks and a line end around the Base64 form are accepted, as they may surround a value copied
  // into a configuration.
  auto from_base64 = parse_minisign_key("  " + keys.public_base64() + "\n");
  ASSERT_TRUE(from_base64);
  EXPECT_EQ(from_file->public_key, from_line->public_key);
  EXPECT_EQ(from_file->public_key, from_base64->public_key);
  // minisign prints the id without leading zeros; ours is zero-padded to 16 digits.
  auto unpadded = [](std::string s) {
    // The minimum leaves one digit when the id is all zeros: for "0000" no other digit is found,
    // so size - 1 = 3 characters go and "0" remains.
    return s.erase(0, std::min(s.find_first_not_of('0'), s.size() - 1));
  };
  EXPECT_EQ(unpadded(key_id_text(from_file->key_id)), unpadded(keys.key_id));
}

TEST(Minisign, MalformedKeysAreRefused) {
  const char* bad[] = {"",
                       "   ",
                       "not base64!",
                       "RWQ=",
                       "untrusted comment: x\n",
                       "dW50cnVzdGVkIGNvbW1lbnQ6IHgK"};  // Base64 of a file with no key line
  for (const char* k : bad) EXPECT_FALSE(parse_minisign_key(k)) << k;
}

TEST(Minisign, PrehashedAndLegacySignaturesVerify) {
  MinisignKeys keys;
  std::string data = "the release artefact\n" + std::string(100000, 'x');
  auto key = parse_minisign_key(keys.public_line);
  ASSERT_TRUE(key);
  for (bool legacy : {false, true}) {
    std::string sig_text = keys.sign(data, legacy);
    auto sig = parse_minisign_signature(sig_text);
    ASSERT_TRUE(sig) << sig.error().message();
    // Signing with `legacy` passes -l to the tool, and the parsed signature has to tell the two
    // kinds apart, since they are verified differently.
    EXPECT_EQ(sig->prehashed, !legacy);
    auto ok = minisign_verify(*key, *sig, data);
    EXPECT_TRUE(ok) << (ok ? "" : ok.error().message());
    // The Base64 form that release manifests carry reads the same.
    auto wrapped = parse_minisign_signature(MinisignKeys::base64(sig_text));
    ASSERT_TRUE(wrapped);
    EXPECT_TRUE(minisign_verify(*key, *wrapped, data));
    // And the file form, read in chunks.
    fs::path file = keys.dir / "artefact.bin";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read back.
    std::ofstream(file, std::ios::binary) << data;
    EXPECT_TRUE(minisign_verify_file(*key, *sig, file));
  }
}

TEST(Minisign, TamperingAndOtherKeysAreDetected) {
  MinisignKeys keys;
  MinisignKeys other;
  std::string data = "version 0.1.9";
  auto key = parse_minisign_key(keys.public_line);
  auto other_key = parse_minisign_key(other.public_line);
  ASSERT_TRUE(key && other_key);
  auto sig = parse_minisign_signature(keys.sign(data, false));
  ASSERT_TRUE(sig);

  // The changed text has the same length as the signed one, so only the content can give it away.
  auto changed = minisign_verify(*key, *sig, "version 0.1.8");
  ASSERT_FALSE(changed);
  EXPECT_EQ(changed.error().message(), "the signature does not match the file");

  auto truncated = minisign_verify(*key, *sig, data.substr(0, data.size() - 1));
  EXPECT_FALSE(truncated);

  // A signature made with a different key is reported as such, and not as a changed file, because
  // the key ids are compared.
  auto wrong_key = minisign_verify(*other_key, *sig, data);
  ASSERT_FALSE(wrong_key);
  EXPECT_NE(wrong_key.error().message().find("another key"), std::string::npos);

  // A key with the right id but other key bytes still fails on the signature itself.
  MinisignKey forged = *other_key;
  // With the id copied over, the comparison of ids passes and only the signature check is left to
  // refuse the key.
  forged.key_id = key->key_id;
  EXPECT_FALSE(minisign_verify(forged, *sig, data));

  auto altered_comment = *sig;
  // The data and its own signature are untouched here. The global signature covers the trusted
  // comment as well, so text appended to the comment has to fail with its own message.
  altered_comment.trusted_comment += " file:evil";
  auto comment = minisign_verify(*key, altered_comment, data);
  ASSERT_FALSE(comment);
  EXPECT_EQ(comment.error().message(), "the signature's trusted comment has been altered");
}

TEST(Minisign, MalformedSignaturesAreRefused) {
  MinisignKeys keys;
  std::string good = keys.sign("x", false);
  // A signature file has four lines: untrusted comment, signature, trusted comment, global
  // signature. Taking a good one apart lets the later cases break one part each while the rest
  // stays valid.
  std::istringstream in(good);
  std::string l1, l2, l3, l4;
  std::getline(in, l1);
  std::getline(in, l2);
  std::getline(in, l3);
  std::getline(in, l4);
  const std::string bad[] = {
      "",
      "garbage",
      l1 + "\n" + l2 + "\n",                               // no trusted comment
      l1 + "\n" + l2 + "\n" + "comment: x\n" + l4 + "\n",  // not a trusted comment line
      l1 + "\nRWQ=\n" + l3 + "\n" + l4 + "\n",             // short signature line
      l1 + "\n" + l2 + "\n" + l3 + "\nAAAA\n",             // short global signature
  };
  for (const auto& s : bad) EXPECT_FALSE(parse_minisign_signature(s)) << s;
}
