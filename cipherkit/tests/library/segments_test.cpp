#include "device.h"

namespace library_test {
namespace {

using Step = std::function<Reply(const Bytes&, Piece)>;

/// One way of calling; what any form of a family encrypts, all of them decrypt.
struct Form {
  std::string name;
  Step encrypt, decrypt;
};

struct Family {
  size_t smallest_first_cipher;
  std::vector<Form> forms;
};

/// Runs the data through in a first piece and further ones of `size`; stops at a failure.
Reply InPieces(const Step& step, const Bytes& data, size_t first, size_t size) {
  std::vector<Bytes> pieces = {Slice(data, 0, std::min(first, data.size()))};
  for (size_t at = first; at < data.size(); at += size) {
    pieces.push_back(Slice(data, at, std::min(size, data.size() - at)));
  }
  Bytes joined;
  const auto total = static_cast<uint32_t>(pieces.size());
  for (uint32_t i = 0; i < total; ++i) {
    const Reply reply = step(pieces[i], {9, total, i + 1});
    if (reply.code != 0) return reply;
    for (const Bytes& output : reply.outputs) joined = Join({joined, output});
  }
  return {0, {0}, {joined}};
}

class Segments : public testing::Test {
 protected:
  Segments() {
    device.Connect().FetchSessionKey(session);
    app_head = device.MakeHead(3).value();
  }

  /// A call that takes its segment numbers, `between`, the data and, if it waits, an output.
  Step Counted(const std::string& name, std::vector<Arg> between, size_t growth) {
    return [=](const Bytes& data, Piece piece) {
      std::vector<Arg> arguments = {piece.id, piece.total, piece.current};
      arguments.insert(arguments.end(), between.begin(), between.end());
      arguments.insert(arguments.end(), {data, Out(data.size() + growth)});
      return device.Call(name, arguments);
    };
  }

  Step Async(const std::string& name) {
    return [=](const Bytes& data, Piece piece) {
      return device.Call(name, {kLocalCallback, piece.id, piece.total, piece.current, data});
    };
  }

  Reply Stream(const std::string& direction, int flag, uint32_t current, const Bytes& data) {
    return device.Call("lib_so_local_data_stream_sync_" + direction,
                       {9, flag, current, data, Out(data.size() + 224)});
  }

  Step Streamed(const std::string& direction) {
    return [=](const Bytes& data, Piece piece) {
      const int flag = piece.total == 1 ? 0 : piece.current == 1 ? 1 : piece.current < piece.total ? 2 : 3;
      return Stream(direction, flag, piece.current + 40, data);
    };
  }

  Form Talk() {
    return {"talk", Counted("lib_so_talk_data_segment_encrypt", {session}, session.size() + 211),
            Counted("lib_so_talk_data_segment_decrypt", {session}, 0)};
  }

  Form SplitHead() {
    return {"split head",
            [this](const Bytes& data, Piece piece) {
              return device.Call("lib_so_talk_data_segment_encrypt_V2",
                                 {piece.id, piece.total, piece.current, session, data,
                                  Out(session.size() + 115), Out(data.size() + 96)});
            },
            [this](const Bytes& data, Piece piece) {
              const bool first = piece.current == 1;
              const Bytes head = first ? Slice(data, 0, kTalkHeadSize) : Bytes{0};
              return Counted("lib_so_talk_data_segment_decrypt_V2", {session, head}, 0)(
                  From(data, first ? kTalkHeadSize : 0), piece);
            }};
  }

  std::vector<Family> Families() {
    const Form local = {"local", Counted("lib_so_local_data_sync_encrypt", {}, 224),
                        Counted("lib_so_local_data_sync_decrypt", {}, 0)};
    const Form async = {"async", Async("lib_so_local_data_encrypt_request"),
                        Async("lib_so_local_data_decrypt_request")};
    const Form application = {
        "application",
        [this](const Bytes& data, Piece piece) { return device.AppEncrypt(app_head, data, piece); },
        [this](const Bytes& data, Piece piece) { return device.AppDecrypt(app_head, data, piece); }};
    return {{kTalkHeadSize + 32, {Talk(), SplitHead()}},
            {160, {local, async, {"stream", Streamed("encrypt"), Streamed("decrypt")}}},
            {32, {application}}};
  }

  void ExpectRoundTrips(const Family& family) {
    for (size_t size : {1, 15, 16, 69, 192}) {
      const Bytes plain = Pattern(size);
      for (size_t cut : {16, 32, 48, 80, 4096}) {
        for (const Form& writer : family.forms) {
          const Bytes cipher = InPieces(writer.encrypt, plain, cut, cut).value();
          for (const Form& reader : family.forms) {
            SCOPED_TRACE(testing::Message() << size << " bytes cut by " << cut << " from " << writer.name
                                            << " to " << reader.name);
            const size_t first = family.smallest_first_cipher + cut - 16;
            EXPECT_EQ(InPieces(reader.decrypt, cipher, first, cut).value(), plain);
          }
        }
      }
    }
  }

  void SelectFormat(int version) {
    device.Call("lib_so_encrypt_protocal_version_sellect", {version}).value();
  }

  static constexpr size_t kTalkHeadSize = 128;
  const std::string session = "thirteen long";  // Makes the most padding.
  keycentre::KeyCentre centre;
  Device device{centre, "1"};
  Bytes app_head;
};

TEST_F(Segments, EveryFormReadsEveryOtherHoweverTheDataIsCut) {
  for (const Family& family : Families()) ExpectRoundTrips(family);
}

TEST_F(Segments, Format1ServesConversationsOnlyAndARunningEncryptionKeepsItsFormat) {
  const Form talk = Talk();
  const Bytes start = talk.encrypt(Pattern(32), {1, 2, 1}).value();
  EXPECT_EQ(device.Call("lib_so_encrypt_protocal_version_sellect", {3}).code, -503);
  SelectFormat(1);
  EXPECT_EQ(device.TalkDecrypt(Join({start, talk.encrypt({7}, {1, 2, 2}).value()})).value(),
            Join({Pattern(32), {7}}));

  EXPECT_EQ(device.TalkEncrypt(session, Pattern(20)).value().size(), 32u + 64 + 16);
  EXPECT_EQ(device.LocalEncrypt(Pattern(20)).value().size(), 224u + 16);
  EXPECT_EQ(SplitHead().encrypt(Pattern(20), {}).code, -502);
  EXPECT_EQ(talk.encrypt(Pattern(20), {1, 2, 1}).code, -571);
  ExpectRoundTrips({32 + 64, {talk}});
}

TEST_F(Segments, AlteredDataIsRefusedAtTheEnd) {
  for (const Family& family : Families()) {
    for (const Form& form : family.forms) {
      SCOPED_TRACE(form.name);
      const Bytes cipher = InPieces(form.encrypt, Pattern(100), 100, 16).value();
      const size_t start = family.smallest_first_cipher;
      for (size_t first : {start, cipher.size()}) {
        EXPECT_EQ(InPieces(form.decrypt, Flipped(cipher, start), first, 32).code, -445);
        EXPECT_EQ(InPieces(form.decrypt, Flipped(cipher, cipher.size() - 1), first, 32).code, -448);
      }
      EXPECT_EQ(InPieces(form.decrypt, Slice(cipher, 0, start + 48), start, 16).code, -578);
    }
  }
}

TEST_F(Segments, WrongNumbersChangeNothingButBadDataEndsTheOperation) {
  for (const Family& family : Families()) {
    for (const Form& form : family.forms) {
      SCOPED_TRACE(form.name);
      const Bytes block = Pattern(16);
      const auto encrypt = [&](const Bytes& data, uint32_t total, uint32_t current) {
        return form.encrypt(data, {9, total, current});
      };
      EXPECT_EQ(encrypt(block, 3, 2).code, -581);
      encrypt(Pattern(32, 5), 3, 1).value();  // Abandoned.
      Bytes cipher;
      for (uint32_t current : {1, 2, 3}) {
        for (const Bytes& output : encrypt(block, 3, current).outputs) cipher = Join({cipher, output});
        if (current != 1) continue;
        EXPECT_EQ(encrypt(block, 3, 3).code, -583);
        EXPECT_EQ(encrypt(Pattern(20), 3, 1).code, form.name == "stream" ? -522 : -438);
        if (form.name == "stream") continue;
        EXPECT_EQ(encrypt(block, 4, 2).code, -582);
        EXPECT_EQ(encrypt(block, 0, 1).code, -521);
      }
      EXPECT_EQ(form.decrypt(cipher, {}).value(), Join({block, block, block}));

      encrypt(block, 3, 1).value();
      EXPECT_EQ(encrypt(Pattern(20), 3, 2).code, -438);
      EXPECT_EQ(encrypt(block, 3, 2).code, -581);
    }
  }
}

TEST_F(Segments, AStreamMayEndWithAnEmptyCall) {
  const Bytes start = Stream("encrypt", 1, 0, Pattern(96)).value();
  const Bytes whole_blocks = Join({start, Stream("encrypt", 3, 1, {}).value()});
  for (const auto& [cipher, size, padding] :
       {std::tuple(whole_blocks, 96, 16), std::tuple(device.LocalEncrypt(Pattern(3)).value(), 3, 13)}) {
    EXPECT_EQ(Stream("decrypt", 1, 0, cipher).value(), Join({Pattern(size), Bytes(padding, padding)}));
    const Reply end = Stream("decrypt", 3, 1, {});
    EXPECT_EQ(end.code, 0);
    EXPECT_EQ(end.lengths[0], -padding);
  }
  Stream("decrypt", 1, 0, Flipped(whole_blocks, 170)).value();
  EXPECT_EQ(Stream("decrypt", 3, 1, {}).code, -445);
  Stream("decrypt", 1, 0, Slice(whole_blocks, 0, 192)).value();
  EXPECT_EQ(Stream("decrypt", 3, 1, {}).code, -578);
  EXPECT_EQ(Stream("decrypt", 5, 1, whole_blocks).code, -584);
}

TEST_F(Segments, AnApplicationMayCutAgainAfterASegmentThatIsNotWholeBlocks) {
  const Bytes cipher = device.AppEncrypt(app_head, Pattern(5)).value();
  EXPECT_EQ(device.AppDecrypt(app_head, cipher, {1, 1, 2}).code, -521);
  device.AppDecrypt(app_head, Slice(cipher, 0, 48), {1, 2, 1}).value();
  EXPECT_EQ(device.AppDecrypt(app_head, From(cipher, 49), {1, 2, 2}).code, -579);
  EXPECT_EQ(device.AppDecrypt(app_head, From(cipher, 48), {1, 2, 2}).value(), Pattern(5));
}

}  // namespace
}  // namespace library_test
