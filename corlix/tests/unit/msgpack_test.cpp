#include <gmock/gmock.h>

#include "codec/msgpack_helper.h"
#include "pendrel/model/log_model.h"
#include "testing/child_process.h"
#include "testing/hex.h"
#include "testing/paths.h"

namespace {

using Biz::MsgPackHelper;
using namespace pendrelLogModel;
using testing::ElementsAre;
using testing::Pair;

const auto Bytes = test_support::StringFromHex;

std::string PackedByPython(const std::string& values) {
  const std::string script =
      "import msgpack, sys\nfor v in [" + values + "]: sys.stdout.buffer.write(msgpack.packb(v))";
  return test_support::RunCommand({test_support::kPython, "-c", script}).output;
}

TEST(MsgPack, EveryFormIsAsSmallAsPythonWritesIt) {
  std::vector<long long> numbers = {0, -1, INT64_MAX, INT64_MIN};
  for (const int bits : {5, 7, 8, 15, 16, 31, 32}) {
    const long long edge = 1LL << bits;
    numbers.insert(numbers.end(), {edge - 1, edge, -edge, -edge - 1});
  }
  std::string packed;
  std::string values;
  for (const long long number : numbers) {
    MsgPackHelper::packb(number, &packed);
    values += std::to_string(number) + ',';
  }
  for (const size_t size : {0, 31, 32, 255, 256, 65535, 65536}) {
    MsgPackHelper::packb(std::string(size, 'x'), &packed);
    values += "'x'*" + std::to_string(size) + ',';
  }
  MsgPackHelper::packb('A', &packed);
  MsgPackHelper::packb(false, &packed);
  MsgPackHelper::packb(0.1, &packed);
  MsgPackHelper::packb(1.5f, &packed);
  std::string expected = PackedByPython(values + "True, False, 0.1") + Bytes("ca 3fc00000");
  ASSERT_TRUE(packed == expected);

  Biz::MsgPackReader reader(&expected);
  for (const long long number : numbers) {
    int64_t read = 0;
    ASSERT_TRUE(reader.ReadInteger(&read));
    EXPECT_EQ(read, number);
  }
}

TEST(MsgPack, SkippingConsumesExactlyOneSoundObject) {
  std::string buffer =
      PackedByPython("{'a': [None, 1.5, b'x'*300, 2**64-1, {i: i for i in range(70000)}], 'b': [[]]*20}, 1");
  EXPECT_TRUE(MsgPackHelper::skipOneObject(&buffer));
  EXPECT_EQ(buffer, "\x01");

  buffer = std::string(64, '\x91') + '\x01';
  EXPECT_TRUE(MsgPackHelper::skipOneObject(&buffer));
  for (std::string bad :
       {Bytes(""), Bytes("c1"), Bytes("d4 01 02"), Bytes("d9 0a 01020304"), Bytes("df ffffffff 01"),
        std::string(65, '\x91') + '\x01', std::string(1'000'000, '\x91')}) {
    EXPECT_FALSE(MsgPackHelper::skipOneObject(&bad));
  }
}

TEST(LogModel, ARequestSurvivesBothForms) {
  LogCommitItem item;
  item.set_bizType("é😀");
  item.set_logs({"x"});
  LogCommitRequest request;
  request.set_logCommitItems({item, {}});
  request.set_extensions({{"b", "1"}, {"B", "2"}});
  std::string packed;
  ASSERT_TRUE(request.packb(&packed));
  EXPECT_EQ(packed, PackedByPython(R"({2: [{1: '\xe9\U0001f600', 2: ['x']}, {}], 3: {'B': '2', 'b': '1'}})"));

  std::string input = packed + "rest";
  LogCommitRequest unpacked;
  ASSERT_TRUE(unpacked.unpackb(&input));
  EXPECT_EQ(input, "rest");
  std::string text;
  ASSERT_TRUE(unpacked.toJson(&text));
  EXPECT_EQ(
      text,
      R"({"logCommitItems":[{"bizType":"\u00E9\uD83D\uDE00","logs":["x"]},{}],"extensions":{"B":"2","b":"1"}})");

  LogCommitRequest parsed;
  std::string repacked;
  ASSERT_TRUE(parsed.fromJson(text) && parsed.packb(&repacked));
  EXPECT_EQ(repacked, packed);
}

TEST(LogModel, NilsAndUnknownFieldsArePassedOver) {
  std::string packed =
      PackedByPython("{9: [1, {2: 3}], 1: None, 2: {None: 1, 'a': None, 'b': -3}}, {2: ['a', None, 'b']}");
  LogCommitResponse response;
  LogCommitItem item;
  ASSERT_TRUE(response.unpackb(&packed) && item.unpackb(&packed));
  EXPECT_FALSE(response.has_success());
  EXPECT_THAT(response.resultSizeMap(), ElementsAre(Pair("b", -3)));
  EXPECT_THAT(item.logs(), ElementsAre("a", "b"));

  LogUploadRequest upload;
  ASSERT_TRUE(upload.fromJson(R"({"4":"zip","bizType":null,"size":1})"));
  EXPECT_EQ(upload.fileType(), "zip");
  EXPECT_FALSE(upload.has_bizType());
}

TEST(LogModel, DamagedInputIsRefused) {
  for (const char* hex : {"", "90", "81 a161 01", "81 01 05", "81 01 c401 61", "81 01 d964 616263",
                          "81 02 dd ffffffff", "81 03 df ffffffff"}) {
    std::string packed = Bytes(hex);
    EXPECT_FALSE(LogCommitRequest().unpackb(&packed)) << hex;
  }
  for (std::string packed :
       {Bytes("81 02 81 a161 ce80000000"), Bytes("81 09") + std::string(1'000'000, '\x91')}) {
    EXPECT_FALSE(LogCommitResponse().unpackb(&packed));
  }
  for (const char* text : {"[]", "{} x", R"({"logCommitItems":{}})", R"({"logCommitItems":[1]})",
                           R"({"logCommitItems":[{"logs":"a"}]})", R"({"extensions":[]})", R"({"1":5})"}) {
    EXPECT_FALSE(LogCommitRequest().fromJson(text)) << text;
  }
  LogCommitItem item;
  item.set_bizType("cut \xf0");
  std::string text = "unchanged";
  EXPECT_FALSE(item.toJson(&text));
  EXPECT_EQ(text, "unchanged");
}

}  // namespace
