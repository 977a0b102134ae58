/*
 * Pins down the bytes and texts that peers exchange or store: checksums, Base64, GUIDs, sealed
 * bodies, frames, candidate lists and JSON messages. Results are held against something
 * independent of the code under test, such as a plain bitwise loop, libsodium, RapidJSON or
 * published vectors, and malformed input is checked for what it leaves behind. The tests share no
 * state except the process-wide shell service, which those that need it set for themselves.
 */
#include <gmock/gmock.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sodium.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <set>
#include <vector>

#include "p2p/crypto/nonce_reserve.h"
#include "p2p/crypto/p2p_crypto_chacha20.h"
#include "p2p/p2p_candidate.h"
#include "testing/hex.h"
#include "wirehub/call_message.h"
#include "wirehub/crc64.h"
#include "wirehub/crc64_fold.h"
#include "wirehub/ipc_shell_service.h"

namespace {

using namespace ipc_p2p;
using namespace std::string_literals;

const auto FromHex = test_support::StringFromHex;

// The slow reference for the fast kernels. It starts from all ones, takes the lowest bit of each
// byte first and inverts the result, so empty input gives 0, the value a running checksum starts
// from.
uint64_t BitwiseCrc(std::string_view data) {
  uint64_t crc = ~uint64_t{0};
  for (const char byte : data) {
    crc ^= static_cast<uint8_t>(byte);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (crc & 1 ? 0xC96C5795D7870F42 : 0);
  }
  return ~crc;
}

TEST(Crc64, EveryKernelMatchesABitwiseOneAtEveryLengthAlignmentAndSplit) {
  // A fixed value ties the checksum to a known result, which agreement between two implementations
  // alone would not.
  EXPECT_EQ(wirehub::crc64_update(0, "123456789", 9), 0x995DC9BBDF1939FAu);
  std::string data;
  // The top byte of a wrapping 32-bit product looks random but is the same in each run, so a
  // failure can be repeated.
  for (uint32_t i = 0; i < 70000; ++i) data += static_cast<char>(i * i * 2654435761u >> 24);
  // One byte at a time past every kernel's threshold and a few of its blocks.
  for (size_t length = 0; length < 69000; length += length < 2400 ? 1 : 4099) {
    // Each input ends where its buffer does, so that ASan sees a kernel read past the end; one in nine
    // also starts where it does.
    const std::vector<char> buffer(data.begin(), data.begin() + length % 9 + length);
    // For length 20 the buffer holds 22 bytes and the input starts at offset 2. The next length
    // starts one byte further on, so the alignment changes along with the length.
    const char* const start = buffer.data() + length % 9;
    const uint64_t expected = BitwiseCrc({start, length});
    for (size_t first = 0; first < std::size(wirehub::crc64::kFoldKernels); ++first) {
      const auto& kernel = *wirehub::crc64::kFoldKernels[first];
      // A kernel this processor cannot run is skipped, so a pass covers only those it supports.
      if (!kernel.supported()) continue;
      const auto update = [first](uint64_t crc, const char* bytes, size_t count) {
        return wirehub::crc64::Update(first, crc, bytes, count);
      };
      ASSERT_EQ(update(0, start, length), expected) << kernel.name << " " << length;

      // A long tail after a short head runs the wide kernels from a CRC other than 0.
      for (const size_t cut : {length / 3, length % 61}) {
        // Length 100 is cut at 33 and at 39. Below 61 the second cut equals the length and leaves
        // an empty tail, and below 3 the first leaves an empty head.
        const uint64_t head = update(0, start, cut);
        const uint64_t tail = update(0, start + cut, length - cut);
        // A checksum may be carried on from the head, or made from two parts computed apart, for
        // which the length of the second part is needed.
        ASSERT_EQ(update(head, start + cut, length - cut), expected)
            << kernel.name << " " << length << "/" << cut;
        ASSERT_EQ(wirehub::crc64_combine(head, tail, length - cut), expected) << kernel.name << " " << length;
      }
    }
  }
}

TEST(Shell, Base64FollowsRfc4648AndRejectsTheRest) {
  wirehub::P2PFileShellService shell;
  // The last vector begins with a NUL, which the s suffix keeps, and its encoding uses both "+"
  // and "/".
  const std::pair<std::string, std::string> kVectors[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}, {"\0\xff\xfe"s, "AP/+"}};
  std::string out;
  for (const auto& [plain, encoded] : kVectors) {
    EXPECT_TRUE(shell.Base64Encode(plain, &out) && out == encoded) << encoded;
    EXPECT_TRUE(shell.Base64Decode(encoded, &out) && out == plain) << encoded;
  }
  for (const char* invalid : {"Z", "Zg=", "====", "Zm9v!mFy", "Zg==Zg==", "\xff\xff\xff\xff"}) {
    // The old content shows that a failed decode empties the output and does not merely leave it
    // alone. The inputs cover missing and misplaced padding, a foreign character, and bytes
    // outside ASCII.
    out = "stale";
    EXPECT_TRUE(!shell.Base64Decode(invalid, &out) && out.empty()) << invalid;
  }
}

// The reversal goes byte by byte: a third group of 4ABC is written BC4A. The fourth group keeps
// its order, so its variant digit, 8 to B, still comes first.
TEST(Shell, AGuidHasItsFirstThreeGroupsReversed) {
  // The version digit of a UUID leads its third group; reversed, it is the third digit.
  EXPECT_THAT(wirehub::P2PFileShellService().NewGuid(),
              testing::MatchesRegex(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{2}4[0-9A-F]-)"
                                    R"([89AB][0-9A-F]{3}-[0-9A-F]{12}\})"));
}

TEST(Crypto, AgreesOnTheSecretOfRfc7748) {
  // Deriving from the class lets the test put the RFC's private key in place of a random one.
  struct Alice : crypto::P2PCryptoChaCha20 {
    Alice() { private_key_ = FromHex("7707424a079a42c75475c4f8a03391df5bd0a774af47a81c34a6d18b90bf13eb"); }
  } alice;
  const auto bob = FromHex("de9edb7d7b7dc1b4d35b61c2ece435373f8343c85b78674dadfc7e146f882b4f");
  ASSERT_TRUE(alice.InitSharedSecret({{"e_p_k", bob}}));
  // The peer's key goes in as raw bytes, and the secret is the plain X25519 result with no hash
  // applied to it.
  EXPECT_EQ(alice.shared_secret(),
            FromHex("4a5d9d5ba4ce2de1728e3bf480350f25e07e21c947d19e3376f09b3c1e161742"));
}

TEST(Crypto, NegotiationSurvivesAForeignCryptoIdAndFailuresLeaveTheOutputAlone) {
  wirehub::P2PFileShellService shell;
  const auto offer = shell.NewCryptoContext(-1, true);
  std::string sealed = "untouched";
  // No answer has been seen yet, so there is no secret to seal with.
  EXPECT_EQ(offer->Encrypt("no secret yet", &sealed), -1);

  const auto answer = shell.NegotiateCryptoContextWithOffer(offer->GetEncryptContext());
  auto info = answer->GetEncryptContext();
  // The answer is already made, and only the id reported back changes. The offering side then gets
  // a new context, which must still share its secret with the answer.
  info["e_id"] = "7";
  const auto degraded = shell.NegotiateCryptoContextWithAnswer(offer, info);
  ASSERT_TRUE(degraded && degraded != offer);
  EXPECT_EQ(degraded->Encrypt("", &sealed), -1);
  EXPECT_EQ(sealed, "untouched");

  // Sealing adds 28 bytes, a nonce of 12 in front and a tag of 16 behind, so 4 become 32.
  ASSERT_EQ(degraded->Encrypt("text", &sealed), 32);
  std::string plain;
  EXPECT_EQ(answer->Decrypt(sealed, &plain), 4);
  // Byte 13 is the second of the sealed text. The tag no longer matches, and the output keeps what
  // the earlier call wrote.
  sealed[13] ^= 1;
  EXPECT_EQ(answer->Decrypt(sealed, &plain), -1);
  EXPECT_EQ(plain, "text");
}

// Large bodies take another implementation of the cipher than small ones, and are opened piecewise.
TEST(Crypto, SealsAndOpensAsLibsodiumDoesOnEitherSideOfEachSwitch) {
  wirehub::P2PFileShellService shell;
  const auto context = shell.NewMultipointCryptoContext(2);
  const auto* const key = reinterpret_cast<const unsigned char*>(context->shared_secret().data());
  // The sizes lie just below, at and just above 1024 and 32768, so an error at either switch shows
  // up on the side where it occurs.
  for (const size_t size : {1, 1023, 1024, 1025, 32767, 32768, 32769, 100000}) {
    std::string plain(size, '\0');
    randombytes_buf(plain.data(), plain.size());
    const auto* const plain_bytes = reinterpret_cast<const unsigned char*>(plain.data());

    std::string sealed;
    ASSERT_EQ(context->Encrypt(plain, &sealed), static_cast<int>(size + 28)) << size;
    std::string opened(size, '\0');
    const auto* const sealed_bytes = reinterpret_cast<const unsigned char*>(sealed.data());
    // Sealed here and opened by libsodium, with the nonce read from the first 12 bytes. The loop
    // then goes the other way, since two errors that cancel out would pass a round trip.
    EXPECT_EQ(crypto_aead_chacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(opened.data()),
                                                        nullptr, nullptr, sealed_bytes + 12, size + 16,
                                                        nullptr, 0, sealed_bytes, key),
              0)
        << size;
    EXPECT_EQ(opened, plain) << size;

    std::string theirs(size + 28, '\0');
    auto* const theirs_bytes = reinterpret_cast<unsigned char*>(theirs.data());
    randombytes_buf(theirs_bytes, 12);
    crypto_aead_chacha20poly1305_ietf_encrypt(theirs_bytes + 12, nullptr, plain_bytes, size, nullptr, 0,
                                              nullptr, theirs_bytes, key);
    opened.clear();
    EXPECT_EQ(context->Decrypt(theirs, &opened), static_cast<int>(size)) << size;
    EXPECT_EQ(opened, plain) << size;
    // One flip each in the nonce, the first byte of the body and the last byte of the tag. A body
    // opened piecewise must not reach the output before its tag has been checked.
    for (const size_t flipped : {size_t{0}, size_t{12}, size + 27}) {
      std::string bad = theirs;
      bad[flipped] ^= 1;
      EXPECT_EQ(context->Decrypt(bad, &opened), -1) << size << " " << flipped;
      EXPECT_EQ(opened, plain) << size;
    }
  }
}

TEST(Crypto, AMessageIsSealedWhereItWasWrittenAndReadsBack) {
  biz::P2PShellService::SetInstance(std::make_unique<wirehub::P2PFileShellService>());
  const auto context = biz::P2PShellService::GetInstance()->NewMultipointCryptoContext(2);
  for (const size_t size : {1, 5000, 300000}) {
    // A quote takes two bytes once escaped, so the text grows to about twice the size of the body.
    const auto request = wirehub::MakeRequest(0, "a.b", std::string(size, '"'));
    const auto packet = wirehub::ToPacket(*request);
    // A copy is needed, because sealing overwrites the text where it stands.
    const std::string text(packet->text());
    const auto frame = packet->TakeAsSealedBuffer(*context);
    ASSERT_TRUE(frame);
    // Puts the bytes into a fresh buffer and returns the number of frames decoded, or -1 for a bad
    // one.
    const auto decode = [&](const std::string& bytes, std::string& seen) {
      base::Buffer buffer;
      std::memcpy(buffer.Reserve(bytes.size()), bytes.data(), bytes.size());
      buffer.Commit(bytes.size());
      return idl::DecodeAllPacket(context, &buffer, [&](const auto& p) { seen = p->content; });
    };
    std::string seen;
    EXPECT_EQ(decode(*frame, seen), 1);
    EXPECT_EQ(seen, text) << size;

    // The seal holds, but the checksum, taken as the body is opened, does not.
    std::string bad_checksum = *frame;
    bad_checksum[10] ^= 1;
    // Emptied first, so that the text of the good frame cannot pass for one delivered now.
    seen.clear();
    EXPECT_EQ(decode(bad_checksum, seen), -1) << size;
    EXPECT_EQ(seen, "");
  }
}

TEST(Crypto, NoncesRepeatNeitherInAThreadNorInAForkedChild) {
  using Nonce = std::array<unsigned char, 12>;
  std::set<Nonce> seen;
  Nonce nonce{};
  for (int i = 0; i < 2000; ++i) {  // across several refills
    crypto::DrawNonce(nonce.data(), nonce.size());
    EXPECT_TRUE(seen.insert(nonce).second);
  }
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  // The child starts with a copy of whatever nonces the parent holds in reserve. If it drew from
  // that copy, it would get the same one as the parent's next draw below.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    crypto::DrawNonce(nonce.data(), nonce.size());
    // _exit skips the exit handlers and buffered output that the child inherited from the test
    // program.
    _exit(write(pipe_ends[1], nonce.data(), nonce.size()) == static_cast<ssize_t>(nonce.size()) ? 0 : 1);
  }
  Nonce childs{};
  EXPECT_EQ(read(pipe_ends[0], childs.data(), childs.size()), static_cast<ssize_t>(childs.size()));
  int status = 0;
  waitpid(child, &status, 0);
  close(pipe_ends[0]);
  close(pipe_ends[1]);
  crypto::DrawNonce(nonce.data(), nonce.size());
  EXPECT_NE(childs, nonce);
  EXPECT_EQ(seen.count(childs), 0u);
}

TEST(Crypto, AMultipointSecretTravelsOnlyUnderId2) {
  wirehub::P2PFileShellService shell;
  EXPECT_FALSE(shell.NewMultipointCryptoContext(3));
  const auto owner = shell.NewMultipointCryptoContext(2);
  biz::InfoMap info{{"e_id", "2"}, {"e_s_s", owner->shared_secret()}};
  EXPECT_TRUE(shell.IsSharedSecretEqual(shell.NegotiateCryptoContextWithMultipointOffer(info), info));
  // The secret is unchanged, so the id alone makes both calls below refuse.
  info["e_id"] = "3";
  EXPECT_FALSE(shell.NegotiateCryptoContextWithMultipointOffer(info));
  EXPECT_FALSE(shell.IsSharedSecretEqual(owner, info));
}

TEST(Frames, WholeOnesAreDeliveredUpToTheFirstBadOne) {
  biz::P2PShellService::SetInstance(std::make_unique<wirehub::P2PFileShellService>());
  // The last byte of the third frame is changed, while the two before it stay whole.
  std::string bad = *idl::Packet("three", 3).DumpAsBuffer();
  bad.back() ^= 1;
  const std::string bytes =
      *idl::Packet("one", 1).DumpAsBuffer() + *idl::Packet("two", 2).DumpAsBuffer() + bad;
  base::Buffer buffer;
  std::memcpy(buffer.Reserve(bytes.size()), bytes.data(), bytes.size());
  buffer.Commit(bytes.size());

  std::string seen;
  // The result is -1 even though two frames were delivered, so a caller cannot take it to mean
  // that nothing was. The bad frame stays in the buffer, and those before it are consumed.
  EXPECT_EQ(idl::DecodeAllPacket(nullptr, &buffer, [&](const auto& p) { seen += p->content; }), -1);
  EXPECT_EQ(seen, "onetwo");
  EXPECT_EQ(buffer.Readable(), bad);
}

TEST(Candidates, ReadWiderThanTheyAreWritten) {
  const std::string kept = "kept,1,2~1;";
  // Each text is paired with what the candidate is written as afterwards. Empty entries, empty
  // fields and an address with port 0 are dropped, and " +7001x" is read as 7001. Where no entry
  // is usable, the earlier content stays.
  const std::pair<const char*, std::string> kCases[] = {
      {"127.0.0.1,7000,2~1", "127.0.0.1,7000,2~1;"},
      {";a,7000,2~1;;b,,7001,23~~2;", "a,7000,2~1;b,7001,23~2;"},
      {"a,0,2~1;a, +7001x,2~1;", "a,7001,2~1;"},
      {"a,7000,2~3;", kept},
      {"a,7000,2;", kept},
      {"a,7000~1;", kept},
      {"a,7000,24~1;", kept},
      {";;", kept},
      {"", kept},
  };
  for (const auto& [text, written] : kCases) {
    biz::P2PCandidate candidate;
    biz::P2PCandidate::Parse(kept, &candidate);
    // The expected result follows from the second column: parsing succeeds exactly where the
    // content is replaced.
    EXPECT_EQ(biz::P2PCandidate::Parse(text, &candidate), written != kept) << text;
    EXPECT_EQ(candidate.Serialize(), written) << text;
  }
}

TEST(Candidates, ARangeFollowsTheFirstPortWithoutOverflow) {
  const auto widen = [](const char* text, int count) {
    biz::P2PCandidate candidate;
    biz::P2PCandidate::Parse(text, &candidate);
    candidate.BuildRangeFromFirstAddress(count);
    return candidate.Serialize();
  };
  // Only the first address is widened: a count of 2 after port 70 adds 71 and 72, behind the
  // entries already there.
  EXPECT_EQ(widen("a,70,2~1;b,90,2~1", 2), "a,70,2~1;b,90,2~1;a,71,2~1;a,72,2~1;");
  EXPECT_EQ(widen("a,70,2~1", -1), "a,70,2~1;");
  // Ten more ports would pass the largest int, so the range ends there after a single one.
  EXPECT_EQ(widen("a,2147483646,2~1", 10), "a,2147483646,2~1;a,2147483647,2~1;");
}

TEST(Messages, TextsEndAtTheFirstNulAndTheFirstMemberOfANameCounts) {
  // The s suffix keeps the NUL and the text behind it in the string; without it there would be
  // nothing to cut off.
  const auto request = wirehub::MakeRequest(0, "a.b", "{\"k\":1}\0hidden"s);
  request->mid = 7;
  EXPECT_EQ(wirehub::ToPacket(*request)->text(),
            R"({"ver":1,"type":0,"mid":7,"uri":"a.b","body":"{\"k\":1}"})");

  // The id inside "x" is not a member of the message itself, and of the two at the top level the
  // first, 3, counts. A type of 1.5 and a uri of 5 have the wrong kind and read as 0 and empty.
  // The channel id comes from the caller.
  idl::Packet packet(R"({"x":{"mid":1},"ver":2,"type":1.5,"mid":3,"mid":4,"body":"a\u0000b","uri":5})", 0);
  const auto read = wirehub::ReadRequest(packet, 9);
  EXPECT_EQ(std::tie(read->ver, read->type, read->mid, read->uri, read->body, read->channel_id),
            std::make_tuple(2, 0, 3, "", "a", 9));
}

TEST(Messages, EveryByteIsEscapedAsRapidJsonDoes) {
  // Each of these bytes becomes an escape of six characters, the largest growth there is. The loop
  // then runs through 1 to 255 and leaves out 0, which would end the text.
  std::string body(2000, '\x1f');
  for (int i = 0; i < 3000; ++i) body += static_cast<char>(i % 255 + 1);
  rapidjson::StringBuffer quoted;
  rapidjson::Writer<rapidjson::StringBuffer>(quoted).String(body.c_str());
  EXPECT_EQ(wirehub::ToPacket(*wirehub::MakeRequest(0, "", body))->text(),
            R"({"ver":1,"type":0,"mid":0,"uri":"","body":)"s + quoted.GetString() + "}");
}

TEST(Messages, AResponseNeedsAnIdAndAReadableCode) {
  // The id must be an integer that fits 64 signed bits, so 9223372036854775808 is one too many,
  // and 1e0 counts as a fraction. An error code may be missing, but one of the wrong kind makes
  // the response unreadable. Blanks around the object are allowed, other text is not.
  const std::pair<const char*, bool> kCases[] = {
      {R"( {"mid":0} )", true},
      {R"({"mid":9223372036854775807,"error_code":-2147483648})", true},
      {R"({"mid":9223372036854775808})", false},
      {R"({"mid":1e0})", false},
      {R"({"mid":0,"error_code":null})", false},
      {R"({"mid":0,"error_code":"7"})", false},
      {R"({"mid":0} trailing)", false},
      {R"({"mid":0)", false},
      {"", false},
  };
  for (const auto& [text, readable] : kCases) {
    idl::Packet packet(text, 1);
    EXPECT_EQ(wirehub::ReadResponse(packet, 1) != nullptr, readable) << text;
  }
}

}  // namespace
