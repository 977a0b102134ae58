#include <gtest/gtest.h>

#include "base/strings.h"
#include "codec/json_helper.h"
#include "gateway/signed_header.h"
#include "testing/scoped_env.h"
#include "util/time_helper.h"

namespace {

using Biz::JsonHelper;

TEST(TimeHelper, SummerTimeSurvivesTheRoundTrip) {
  const test_support::ScopedEnv zone("TZ", "Europe/Berlin");
  constexpr int64_t kJulyNoonUtc = 1'688'212'800;
  Biz::TimeHelper time;
  time.FromTimestamp(kJulyNoonUtc);
  EXPECT_EQ(time.GetTimestamp(), kJulyNoonUtc);
  EXPECT_EQ(time.GetFormatTime(), "2023-07-01 14:00:00");

  time.FromTimeFormat("2024-2");
  EXPECT_EQ(time.GetTimeSplicing(), "20240201140000");
  time.FromTimeSplicing("2023-02-30");
  EXPECT_EQ(time.GetFormatTime(), "2023-03-02 00:00:00");
}

TEST(HttpBody, NamesMergeWithoutCaseAndZeroIsDropped) {
  Biz::HttpBodyBase body;
  body.AddParam("zero", "0");
  body.AddParam("empty", "");
  EXPECT_EQ(body.GetJsonStr(), "{}");
  body.AddParam("Uid", "b");
  body.AddParam("uid", "a");
  body.AddParam("tenantId", "7&/");
  EXPECT_EQ(body.GetSerializeStr(), "tenantId=7&/&Uid=a&Uid=b");
  EXPECT_EQ(body.GetJsonStr(), R"({"tenantId":"7&/"})");
}

TEST(Hmac, TakesAnEmptyKeyAndKnownDigestsOnly) {
  unsigned char* mac = nullptr;
  unsigned length = 0;
  EXPECT_EQ(Biz::HmacEncode("blake2", "", 0, "", 0, mac, length), -1);
  EXPECT_EQ(mac, nullptr);
  ASSERT_EQ(Biz::HmacEncode("SHA256", nullptr, 0, "", 0, mac, length), 0);
  EXPECT_EQ(base::HexEncode({reinterpret_cast<char*>(mac), length}),
            "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
  std::free(mac);
}

TEST(JsonHelper, ValuesConvertBetweenKinds) {
  rapidjson::Document object(rapidjson::kObjectType);
  JsonHelper::toJson("cut", std::string("4\0x", 3), &object);
  JsonHelper::toJson("float", 0.1f, &object);
  JsonHelper::toJson("long", 1LL << 40, &object);
  JsonHelper::toJson("flag", true, &object);
  JsonHelper::toJson("partly", "12x", &object);
  JsonHelper::toJsonBytes("bytes", std::string("\0\xff", 2), &object);
  EXPECT_EQ(
      Biz::WriteJson(object),
      R"({"cut":"4","float":0.10000000149011612,"long":1099511627776,"flag":true,"partly":"12x","bytes":"AP8="})");

  int number = 0;
  EXPECT_TRUE(JsonHelper::fromJson(object["partly"], &number));
  EXPECT_FALSE(JsonHelper::fromJson(object["flag"], &number));
  EXPECT_EQ(number, 12);
  EXPECT_FALSE(Biz::ParseInt(object, "partly", number));
  EXPECT_FALSE(Biz::ParseInt(object, "long", number));
  EXPECT_TRUE(Biz::ParseInt(object, "flag", number));
  EXPECT_EQ(number, 1);
  std::string text;
  EXPECT_TRUE(JsonHelper::fromJsonBytes(object["bytes"], &text));
  EXPECT_EQ(text, std::string("\0\xff", 2));
}

}  // namespace
