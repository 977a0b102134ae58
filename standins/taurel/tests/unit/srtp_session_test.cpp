// libsrtp is the independent end: what it protects must pass here and the reverse, byte for byte alike.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "base/wire_bytes.h"
#include "core/handles.h"
#include "net/srtp/key_derivation.h"
#include "net/srtp_session.h"
#include "support/libsrtp_end.h"
#include "testing/hex.h"

namespace taurel {
namespace {

using test_support::FromHex;

// The 30 bytes are a 16-byte AES key followed by a 14-byte salt. Different seeds give different
// keys, and the same seed gives the same key at both ends.
Bytes MasterKey(std::uint8_t seed) {
  Bytes key(30);
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(seed + 7 * i);
  return key;
}

// A recipe for a plain packet. Tests keep the recipe and serialise it again when they need the
// plaintext, because protecting and unprotecting change the bytes in place.
struct Packet {
  bool rtcp;
  std::uint32_t ssrc;
  std::uint16_t sequence;
  std::size_t payload;
  int csrcs = 0;
  // Zero differs from -1: it sets the extension bit and writes an extension header with no words
  // after it.
  int extension_words = -1;  // none
};

// Depends on nothing but the recipe, so two calls with equal recipes give equal bytes. The tests
// use this to compare a decrypted packet with its plaintext.
Bytes Serialise(const Packet& packet) {
  Bytes bytes;
  if (packet.rtcp) {
    // Version 2 and packet type 200, with the length left at zero until the payload is in place.
    bytes = {0x80, 200, 0, 0};
    base::AppendBigEndian(bytes, packet.ssrc);
  } else {
    // The contributor count shares this byte with the version and the extension bit, so `csrcs`
    // must stay within 0 to 15. With 3 contributors and an extension the byte is 0x80 | 0x10 | 3 =
    // 0x93.
    bytes = {static_cast<std::uint8_t>(0x80 | (packet.extension_words >= 0 ? 0x10 : 0) | packet.csrcs), 96};
    base::AppendBigEndian(bytes, packet.sequence);
    base::AppendBigEndian(bytes, std::uint32_t{packet.sequence * 960u});
    base::AppendBigEndian(bytes, packet.ssrc);
    for (int i = 0; i < packet.csrcs; ++i) base::AppendBigEndian(bytes, std::uint32_t(0x1000 + i));
    if (packet.extension_words >= 0) {
      base::AppendBigEndian(bytes, std::uint16_t{0xBEDE});
      base::AppendBigEndian(bytes, static_cast<std::uint16_t>(packet.extension_words));
      for (int i = 0; i < 4 * packet.extension_words; ++i)
        bytes.push_back(static_cast<std::uint8_t>(0xE0 + i));
    }
  }
  // Starting from the sequence number makes neighbouring packets differ in their payload, so that
  // mixing them up would show.
  for (std::size_t i = 0; i < packet.payload; ++i)
    bytes.push_back(static_cast<std::uint8_t>(packet.sequence + i));
  // RTCP gives its length in 32-bit words, less one: 8 bytes of header and 24 of payload make 32 /
  // 4 - 1 = 7. The division drops a remainder, so RTCP payloads should be multiples of four bytes.
  if (packet.rtcp) base::StoreBigEndian(static_cast<std::uint16_t>(bytes.size() / 4 - 1), &bytes[2]);
  return bytes;
}

// Where a bit is changed on the way: in the clear header, in the first encrypted byte or at the
// very end of the packet.
enum class Flip { kNone, kHeader, kPayload, kTag };

// One arrival at the receivers. `packet` is an index into the row's packets and may come up
// repeatedly, which is how a row expresses a replay. `accepted` is the answer expected of both
// ends.
struct Delivery {
  std::size_t packet;
  bool accepted;
  Flip flip = Flip::kNone;
};

// The packets are protected in the order listed, and only then delivered in the order of
// `deliveries`. Sending order and arrival order are therefore independent.
struct Case {
  std::string name;
  std::vector<Packet> packets;
  std::vector<Delivery> deliveries;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const Case& row, std::ostream* out) { *out << row.name; }

Packet Rtp(std::uint16_t sequence, std::uint32_t ssrc = 0x11223344, std::size_t payload = 160) {
  return {false, ssrc, sequence, payload};
}
// The sequence stays 0 because RTCP has none. The sender appends its own SRTCP index, so several
// equal Rtcp() packets still differ once protected.
Packet Rtcp(std::uint32_t ssrc = 0x11223344, std::size_t payload = 24) { return {true, ssrc, 0, payload}; }

std::vector<Delivery> AllInOrder(std::size_t count) {
  std::vector<Delivery> deliveries;
  for (std::size_t i = 0; i < count; ++i) deliveries.push_back({i, true});
  return deliveries;
}

// The rows pin the edges of the replay window and the guess of the roll-over count. After 2024 has
// arrived, 1001 is 1023 behind and still taken, while 1000 is 1024 behind and refused. In the rows
// with flipped bits, the intact packet follows its damaged copy and must pass, which shows that a
// refusal does not mark the index as seen.
std::vector<Case> Cases() {
  std::vector<Case> cases = {
      {"CsrcsAndExtension",
       {{false, 1, 10, 100, 3, 2}, {false, 1, 11, 0, 15, 0}, {false, 1, 12, 17, 0, 5}},
       AllInOrder(3)},
      {"EmptyAndLargePayloads",
       {Rtp(1, 2, 0), Rtp(2, 2, 1), Rtp(3, 2, 1400), Rtp(4, 2, 16 * 1024 + 3)},
       AllInOrder(4)},
      {"AcrossTheSequenceWrap", {Rtp(65533), Rtp(65534), Rtp(65535), Rtp(0), Rtp(1), Rtp(2)}, AllInOrder(6)},
      {"OutOfOrderAcrossTheWrap",
       {Rtp(65534), Rtp(65535), Rtp(0), Rtp(1)},
       {{0, true}, {2, true}, {1, true}, {3, true}, {1, false}}},
      {"OutOfOrderInsideTheWindow",
       {Rtp(100), Rtp(101), Rtp(102), Rtp(103), Rtp(400)},
       {{4, true}, {2, true}, {0, true}, {1, true}, {3, true}, {2, false}}},
      {"ReplayRefused", {Rtp(7), Rtp(8)}, {{0, true}, {1, true}, {0, false}, {1, false}}},
      {"OlderThanTheWindowRefused", {Rtp(1000), Rtp(1001), Rtp(2024)}, {{2, true}, {1, true}, {0, false}}},
      {"FlippedBitsChangeNothing",
       {Rtp(40), Rtp(41), Rtp(42)},
       {{0, false, Flip::kHeader},
        {0, true},
        {1, false, Flip::kPayload},
        {1, true},
        {2, false, Flip::kTag},
        {2, true}}},
      {"SeveralSsrcs",
       {Rtp(5, 1), Rtp(5, 2), Rtp(40000, 3), Rtp(6, 1), Rtp(40001, 3), Rtcp(2), Rtcp(3)},
       {{0, true}, {1, true}, {2, true}, {0, false}, {4, true}, {3, true}, {5, true}, {6, true}, {1, false}}},
      {"RtcpInOrderAndOut",
       {Rtcp(), Rtcp(9, 0), Rtcp(9, 400), Rtcp()},
       {{1, true}, {0, true}, {3, true}, {2, true}, {1, false}, {3, false}}},
      {"RtcpFlippedBitsChangeNothing",
       {Rtcp(), Rtcp(), Rtcp()},
       {{0, false, Flip::kHeader},
        {0, true},
        {1, false, Flip::kPayload},
        {1, true},
        {2, false, Flip::kTag},
        {2, true}}},
  };
  // SRTCP's window is 128 indices wide.
  Case rtcp_window{"RtcpOlderThanTheWindowRefused", {}, {}};
  // The packets are equal, but their indices rise by one. After number 129, number 2 is 127 behind
  // and fits; number 1 is 128 behind and does not.
  for (int i = 0; i < 130; ++i) rtcp_window.packets.push_back(Rtcp());
  rtcp_window.deliveries = {{129, true}, {2, true}, {1, false}, {0, false}};
  cases.push_back(rtcp_window);
  return cases;
}

// Changes the packet in place. `clear_bytes` is the length of the unencrypted start, and so the
// offset of the first encrypted byte.
void FlipBit(Bytes& packet, Flip flip, std::size_t clear_bytes) {
  switch (flip) {
    case Flip::kNone:
      return;
    case Flip::kHeader:
      // Alters the RTP payload type or the RTCP packet type, and leaves the SSRC and sequence
      // alone. The receiver still looks at the right stream, and it is the authentication that
      // must fail.
      packet[1] ^= 0x01;
      return;
    case Flip::kPayload:
      packet[clear_bytes] ^= 0x80;
      return;
    case Flip::kTag:
      packet.back() ^= 0x01;
      return;
  }
}

class SrtpInterop : public testing::TestWithParam<Case> {};

TEST_P(SrtpInterop, BothEndsAgree) {
  const Case& row = GetParam();
  // Ours sends what libsrtp receives, and libsrtp sends what ours receives, under the same key.
  SrtpSession ours({MasterKey(1), MasterKey(1)});
  LibSrtp their_sender(MasterKey(1), ssrc_any_outbound);
  LibSrtp their_receiver(MasterKey(1), ssrc_any_inbound);
  ASSERT_TRUE(ours.ok());

  // Three lists in step with `row.packets`: the plaintext, our protected form and libsrtp's.
  // Deliveries pick from them by index.
  std::vector<Bytes> plain, from_ours, from_theirs;
  for (const Packet& packet : row.packets) {
    plain.push_back(Serialise(packet));
    from_ours.push_back(plain.back());
    from_theirs.push_back(plain.back());
    ASSERT_TRUE(ours.Protect(from_ours.back(), packet.rtcp));
    ASSERT_TRUE(their_sender.Protect(from_theirs.back(), packet.rtcp));
    // Decrypting each other's packets would not be enough: equal bytes also pin the layout and the
    // tag.
    EXPECT_EQ(from_ours.back(), from_theirs.back()) << "packet " << plain.size() - 1;
    EXPECT_NE(from_ours.back(), plain.back());
  }
  for (std::size_t step = 0; step < row.deliveries.size(); ++step) {
    const Delivery& delivery = row.deliveries[step];
    const Packet& packet = row.packets[delivery.packet];
    // RTCP leaves its first 8 bytes clear. For RTP the clear part is as long as the same packet
    // without payload: 3 contributors and 2 extension words give 12 + 12 + 4 + 8 = 36.
    const std::size_t clear =
        packet.rtcp ? 8 : Serialise({false, 0, 0, 0, packet.csrcs, packet.extension_words}).size();
    // Copies, because unprotecting works in place and a later step may deliver the same packet
    // again.
    Bytes to_ours = from_theirs[delivery.packet];
    Bytes to_theirs = from_ours[delivery.packet];
    FlipBit(to_ours, delivery.flip, clear);
    FlipBit(to_theirs, delivery.flip, clear);
    // Taken after the flip, since a refused packet must be left exactly as it arrived. That is
    // asked of our end only.
    const Bytes sent = to_ours;

    EXPECT_EQ(ours.Unprotect(to_ours, packet.rtcp), delivery.accepted) << "step " << step;
    EXPECT_EQ(their_receiver.Unprotect(to_theirs, packet.rtcp), delivery.accepted) << "step " << step;
    if (delivery.accepted) {
      EXPECT_EQ(to_ours, plain[delivery.packet]) << "step " << step;
      EXPECT_EQ(to_theirs, plain[delivery.packet]) << "step " << step;
    } else {
      EXPECT_EQ(to_ours, sent) << "step " << step;
    }
  }
}

// The names become part of the test names, where GoogleTest takes no spaces or punctuation, so a
// new row needs a plain CamelCase name.
INSTANTIATE_TEST_SUITE_P(Srtp, SrtpInterop, testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

TEST(Srtp, AWrongKeyIsRefusedAndLeavesNoStreamBehind) {
  // The first key protects what we send and the second opens what we receive, so the peer sends
  // under key 2. Nothing arrives under key 3.
  SrtpSession ours({MasterKey(1), MasterKey(2)});
  LibSrtp stranger(MasterKey(3), ssrc_any_outbound);
  LibSrtp peer(MasterKey(2), ssrc_any_outbound);
  for (const Packet& packet : {Rtp(60000), Rtcp()}) {
    Bytes forged = Serialise(packet);
    ASSERT_TRUE(stranger.Protect(forged, packet.rtcp));
    EXPECT_FALSE(ours.Unprotect(forged, packet.rtcp));
  }
  // Had the forgery made a stream at 60000, a first packet at 5 would be taken for the next cycle's.
  for (const Packet& packet : {Rtp(5), Rtcp()}) {
    Bytes genuine = Serialise(packet);
    ASSERT_TRUE(peer.Protect(genuine, packet.rtcp));
    EXPECT_TRUE(ours.Unprotect(genuine, packet.rtcp));
    EXPECT_EQ(genuine, Serialise(packet));
  }
}

// The index fixes the keystream. Two different packets under one index would reveal the XOR of
// their contents, so a second packet with sequence 9 on the same SSRC must not go out.
TEST(Srtp, AnIndexIsNeverSentTwice) {
  SrtpSession ours({MasterKey(1), MasterKey(1)});
  Bytes first = Serialise(Rtp(9)), again = Serialise(Rtp(9));
  EXPECT_TRUE(ours.Protect(first, false));
  EXPECT_FALSE(ours.Protect(again, false));
}

TEST(Srtp, TruncatedAndMalformedPacketsAreRefused) {
  SrtpSession ours({MasterKey(1), MasterKey(1)});
  LibSrtp peer(MasterKey(1), ssrc_any_outbound);
  for (const Packet& packet : {Packet{false, 4, 1, 8, 2, 3}, Rtcp(4)}) {
    Bytes whole = Serialise(packet);
    ASSERT_TRUE(peer.Protect(whole, packet.rtcp));
    // Stops one short of the whole packet. The complete one is never delivered, so no cut can be
    // refused merely as a replay.
    for (std::size_t size = 0; size < whole.size(); ++size) {
      Bytes cut(whole.begin(), whole.begin() + size);
      EXPECT_FALSE(ours.Unprotect(cut, packet.rtcp)) << size;
    }
  }
  // An extension longer than the packet, on the way out.
  Bytes too_long = FromHex("90600001 00000000 00000005 bede0009 00000000");
  // The extension header announces nine words, which is 36 bytes, but only four bytes follow.
  EXPECT_FALSE(ours.Protect(too_long, false));
  // RTCP needs 8 bytes before its encrypted part begins; these have 0, 1 and 7.
  for (Bytes tiny : {Bytes{}, Bytes{0x80}, Bytes(7, 0x80)}) EXPECT_FALSE(ours.Protect(tiny, true));
}

// A long meeting brings far more streams than the table holds, one colleague's arrival after another, while
// the streams of those who stay go on.
TEST(Srtp, NewStreamsPastTheBoundAreDecryptedAndALiveStreamStillRefusesReplays) {
  // Lies outside the newcomers' range of 1 to 1100, so that no newcomer shares its stream.
  constexpr std::uint32_t kLive = 0xA0D10;
  constexpr std::uint32_t kNewcomers = 1100;
  static_assert(kNewcomers > StreamTable::kMaxStreams);
  SrtpSession ours({MasterKey(1), MasterKey(1)});
  LibSrtp peer(MasterKey(1), ssrc_any_outbound);
  auto from_peer = [&](const Packet& packet) {
    Bytes bytes = Serialise(packet);
    EXPECT_TRUE(peer.Protect(bytes, packet.rtcp));
    return bytes;
  };
  // Takes the bytes by value, so the stored packets stay protected and can be replayed at the end.
  auto arrives = [&](Bytes bytes, bool rtcp) { return ours.Unprotect(bytes, rtcp); };

  std::vector<Bytes> live_rtp, live_rtcp;
  std::uint32_t decrypted = 0;
  for (std::uint32_t newcomer = 1; newcomer <= kNewcomers; ++newcomer) {
    // The live stream is the oldest one in the table, and speaks now and then.
    if (newcomer % 50 == 1) {
      // Runs for newcomers 1, 51 and so on up to 1051, so the live stream sends 22 packets of each
      // kind, with RTP sequences 0 to 21.
      live_rtp.push_back(from_peer(Rtp(static_cast<std::uint16_t>(live_rtp.size()), kLive)));
      live_rtcp.push_back(from_peer(Rtcp(kLive)));
      ASSERT_TRUE(arrives(live_rtp.back(), false)) << newcomer;
      ASSERT_TRUE(arrives(live_rtcp.back(), true)) << newcomer;
    }
    // Every fifth newcomer is first heard through RTCP, so new streams must be accepted from
    // either kind of packet.
    const Packet first =
        newcomer % 5 == 0 ? Rtcp(newcomer) : Rtp(static_cast<std::uint16_t>(newcomer), newcomer);
    Bytes packet = from_peer(first);
    const Bytes plain = Serialise(first);
    if (ours.Unprotect(packet, first.rtcp) && packet == plain) ++decrypted;
  }
  EXPECT_EQ(decrypted, kNewcomers);

  std::size_t replays_taken = 0;
  // All of these are still inside the replay window, so they are refused only if the stream kept
  // its record of what it has received.
  for (const Bytes& packet : live_rtp) replays_taken += arrives(packet, false);
  for (const Bytes& packet : live_rtcp) replays_taken += arrives(packet, true);
  EXPECT_EQ(replays_taken, 0u);
  // And it goes on where it was.
  EXPECT_TRUE(arrives(from_peer(Rtp(static_cast<std::uint16_t>(live_rtp.size()), kLive)), false));
}

// A colleague's video that nobody watches is not forwarded for a while, and then comes back on its SSRC with
// its numbers going on where they stopped, perhaps past a roll-over that a new stream could not guess.
TEST(Srtp, AStreamForgottenWhileQuietIsDecryptedWhenItReturnsAndItsOldPacketsStayRefused) {
  constexpr std::uint32_t kQuiet = 0x5EED;
  constexpr std::uint32_t kNewcomers = 1100;
  constexpr std::size_t kKept = 5;
  // 100 stays in the first cycle of sequence numbers. 70000 passes one roll-over and stops in the
  // second cycle, at 70000 - 65536 = 4464, which the receiver must still know when the stream
  // returns.
  for (const std::uint32_t sent_before : {100u, 70000u}) {
    SCOPED_TRACE(sent_before);
    SrtpSession ours({MasterKey(1), MasterKey(1)});
    LibSrtp peer(MasterKey(1), ssrc_any_outbound);
    std::uint32_t sequence = 0;
    std::vector<Bytes> old;
    auto speaks = [&](const Packet& packet) {
      Bytes bytes = Serialise(packet);
      EXPECT_TRUE(peer.Protect(bytes, packet.rtcp));
      // Saved before Unprotect decrypts `bytes` in place, because a replay needs the protected
      // form.
      Bytes copy = bytes;
      const bool taken = ours.Unprotect(bytes, packet.rtcp) && bytes == Serialise(packet);
      if (old.size() < kKept || packet.rtcp) old.push_back(copy);
      return taken;
    };
    std::uint32_t taken_before = 0;
    for (; sequence < sent_before; ++sequence) {
      // Empties the list five packets before the end, so that it collects the last five: for 100
      // these are 95 to 99. With the RTCP packet after the loop, six are kept for replaying.
      if (sequence + kKept == sent_before) old.clear();
      taken_before += speaks(Rtp(static_cast<std::uint16_t>(sequence), kQuiet, 8));
    }
    taken_before += speaks(Rtcp(kQuiet));
    EXPECT_EQ(taken_before, sent_before + 1);

    std::uint32_t newcomers_taken = 0;
    // More streams than the table holds, while the quiet one says nothing, so its place is given
    // away.
    for (std::uint32_t newcomer = 1; newcomer <= kNewcomers; ++newcomer) {
      Bytes packet = Serialise(Rtp(7, newcomer, 8));
      ASSERT_TRUE(peer.Protect(packet, false));
      newcomers_taken += ours.Unprotect(packet, false);
    }
    EXPECT_EQ(newcomers_taken, kNewcomers);

    // Copied before the stream speaks again, since `speaks` adds the later RTCP packet to `old`.
    const std::vector<Bytes> replays = old;
    std::uint32_t taken_after = 0;
    for (std::uint32_t i = 0; i < 10; ++i, ++sequence)
      taken_after += speaks(Rtp(static_cast<std::uint16_t>(sequence), kQuiet, 8));
    taken_after += speaks(Rtcp(kQuiet));
    EXPECT_EQ(taken_after, 11u);

    std::size_t replays_taken = 0;
    for (const Bytes& packet : replays) {
      Bytes bytes = packet;
      // The second byte stays clear in both kinds: 200 marks these RTCP packets, while the RTP
      // ones carry 96.
      replays_taken += ours.Unprotect(bytes, packet[1] == 200);
    }
    EXPECT_EQ(replays_taken, 0u) << replays.size() << " replayed";
  }
}

// Each round adds a stream and then marks the live one as heard last. At the end the table holds
// stream 1 and the newest kMaxStreams - 1. As kLast is kMaxStreams + 100, those are the streams
// from 102 on, and 101 is the last one forgotten.
TEST(Srtp, AFullTableForgetsTheStreamQuietLongestAndStaysBounded) {
  constexpr std::uint32_t kLive = 1;
  constexpr std::uint32_t kLast = StreamTable::kMaxStreams + 100;
  StreamTable table(StreamTable::WhenFull::kForgetTheQuietest);
  for (std::uint32_t ssrc = 1; ssrc <= kLast; ++ssrc) {
    SrtpStream* added = table.Add(ssrc);
    SrtpStream* live = table.Find(kLive);
    ASSERT_TRUE(added && live) << ssrc;
    table.Heard(*added);
    table.Heard(*live);
  }
  std::size_t held = 0;
  for (std::uint32_t ssrc = 1; ssrc <= kLast; ++ssrc) held += table.Find(ssrc) != nullptr;
  EXPECT_EQ(held, StreamTable::kMaxStreams);
  EXPECT_TRUE(table.Find(kLive));
  EXPECT_FALSE(table.Find(2));
  EXPECT_FALSE(table.Find(kLast - StreamTable::kMaxStreams + 1));
  EXPECT_TRUE(table.Find(kLast - StreamTable::kMaxStreams + 2));
}

// The sending side fills up where the receiving side forgets: of kMaxStreams + 10 new streams the
// last ten are turned away. If stream 1 had been dropped to make room, its sequence 9 could be
// sent again under the same keystream.
TEST(Srtp, ASendingStreamIsNeverForgottenSoNoIndexIsSentTwice) {
  SrtpSession ours({MasterKey(1), MasterKey(1)});
  std::size_t sent = 0;
  for (std::uint32_t ssrc = 1; ssrc <= StreamTable::kMaxStreams + 10; ++ssrc) {
    Bytes packet = Serialise(Rtp(9, ssrc, 4));
    sent += ours.Protect(packet, false);
  }
  EXPECT_EQ(sent, StreamTable::kMaxStreams);
  Bytes again = Serialise(Rtp(9, 1, 4));
  EXPECT_FALSE(ours.Protect(again, false));
}

TEST(Srtp, KeysAreDerivedAsInTheStandard) {
  // RFC 3711, B.3.
  Bytes master = FromHex("E1F97A0D3E018BE0D64FA32C06DE4139 0EC675AD498AFEEBB6960B3AABE6");
  const auto keys = DeriveSessionKeys(master);
  ASSERT_TRUE(keys);
  EXPECT_EQ(Bytes(keys->rtp.cipher_key.begin(), keys->rtp.cipher_key.end()),
            FromHex("C61E7A93744F39EE10734AFE3FF7A087"));
  EXPECT_EQ(Bytes(keys->rtp.salt.begin(), keys->rtp.salt.end()), FromHex("30CBBC08863D8C85D49DB34A9AE1"));
  EXPECT_EQ(Bytes(keys->rtp.auth_key.begin(), keys->rtp.auth_key.end()),
            FromHex("CEBE321F6FF7716B6FD4AB49AF256A156D38BAA4"));
  // 29 bytes are no complete key and salt. One such key is enough to make a session report that it
  // is not ok, even when the other key is good.
  master.pop_back();
  EXPECT_FALSE(DeriveSessionKeys(master));
  EXPECT_FALSE(SrtpSession({master, MasterKey(1)}).ok());
}

}  // namespace
}  // namespace taurel
