#include <sys/stat.h>

#include "base/file_util.h"
#include "base/random.h"
#include "corlix/client.h"
#include "corlix/crash.h"
#include "telemetry_fixture.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

constexpr size_t kChunk = 8 << 20;
constexpr char kDumpName[] = "a_b_c_d_ 37 _16384_9000_meeting_1700000000123_z.dmp";

std::string RandomBytes(size_t size) {
  std::string bytes(size, '\0');
  base::RandBytes(bytes.data(), size);
  return bytes;
}

class UploadTest : public TelemetryTest {
 protected:
  Texts Upload(const base::FilePath& file) {
    Corlix::ICorlixNetwork::GetInstance()->UploadFile(file, Ok(), Fail());
    return TakeCalls();
  }

  bool NewestFileHolds(const std::string& bytes) {
    std::string stored;
    const json media = server_.Order("media");
    return !media.empty() && base::ReadFileToString(base::FilePath(media.back()["path"]), &stored) &&
           stored == bytes;
  }
};

TEST_F(UploadTest, FilesAroundTheChunkSizeArriveIdentical) {
  for (const auto& [size, chunks] : {std::pair<size_t, int>{0, 1}, {kChunk, 1}, {kChunk + 1, 2}}) {
    const std::string bytes = RandomBytes(size);
    const Texts calls = Upload(home_.Write("a\"b\r\n.bin", bytes));
    const json stored = server_.Order("media").back();
    EXPECT_THAT(calls, ElementsAre("ok:" + stored["mediaId"].get<std::string>()));
    EXPECT_EQ(stored["chunks"], chunks);
    EXPECT_EQ(stored["name"], "a%22b%0D%0A.bin");
    EXPECT_TRUE(NewestFileHolds(bytes)) << size;
  }
  EXPECT_FALSE(RequestsTo(kChunkPath).back()["headers"].contains("Expect"));
}

TEST_F(UploadTest, AChunkThatIsNotConfirmedEndsTheUploadUnclosed) {
  const std::pair<json, const char*> cases[] = {
      {{{"drop", true}}, "fail:-1:"},
      {{{"body", "<html>"}}, "fail:-1:"},
      {{{"body", R"({"errCode":"0"})"}}, "fail:-1:"},
      {{{"body", R"({"errCode":0})"}, {"status", 500}}, "fail:-1:"},
      {{{"body", R"({"errCode":0,"errcode":7,"errMsg":"full"})"}}, "fail:7:full"},
  };
  const base::FilePath file = home_.Write("two-chunks", std::string(kChunk + 1, 'x'));
  for (auto [answer, expected] : cases) {
    answer["skip"] = 1;
    Script(kChunkPath, answer);
    EXPECT_THAT(Upload(file), ElementsAre(expected)) << answer;
  }
  EXPECT_EQ(RequestsTo(kChunkPath).size(), 2 * std::size(cases)) << "no chunk is sent twice";
  for (const json& request : RequestsTo(kTransactionPath))
    EXPECT_FALSE(request["query"].contains("upload_id"));
}

TEST_F(UploadTest, AFailedOpenOrCloseNeverReportsCodeZero) {
  const struct {
    const char* body;
    int status;
    const char* expected;
  } cases[] = {
      {R"({"errorCode":5,"errorMsg":"outer","content":{"errCode":6,"uploadId":"u","mediaId":"m"}})", 200,
       "fail:5:outer"},
      {R"({"errorCode":0,"content":{"errCode":6,"errMsg":"inner"}})", 200, "fail:6:inner"},
      {R"({"success":true,"content":{"uploadId":"","mediaId":7}})", 200, "fail:-1:"},
      {R"({"content":{"uploadId":"u","mediaId":"m"}} x)", 200, "fail:-1:"},
      {"[]", 200, "fail:-1:"},
      {R"({"success":true,"errorCode":0,"content":{"uploadId":"u","mediaId":"m"}})", 500, "fail:-1:"},
  };
  const base::FilePath file = home_.Write("small", "x");
  for (const auto& [body, status, expected] : cases) {
    for (const int step : {0, 1}) {
      Script(kTransactionPath, {{"body", body}, {"status", status}, {"skip", step}});
      EXPECT_THAT(Upload(file), ElementsAre(expected)) << body << " at step " << step;
    }
  }
}

TEST_F(UploadTest, AnUploadIdCannotAddParameters) {
  Script(kTransactionPath, {{"body", R"({"content":{"uploadId":"a b&chunk_sequence=9#\n%41"}})"}});
  Upload(home_.Write("small", "x"));
  EXPECT_EQ(RequestsTo(kChunkPath).at(0)["target"],
            "/log/upload/chunk?upload_id=a%20b%26chunk_sequence=9%23%0A%41&chunk_sequence=1");
}

TEST_F(UploadTest, OnlyARegularFileIsSent) {
  ::mkfifo(home_.Path("pipe").value().c_str(), 0600);
  for (const char* name : {"missing", "sarvane", "pipe"})
    EXPECT_THAT(Upload(home_.Path(name)), ElementsAre(StartsWith("fail:-1:")));
  Corlix::ICorlixNetwork::GetInstance()->UploadFile(home_.Path("missing"), nullptr, nullptr);
  EXPECT_THAT(server_.Order("requests"), IsEmpty());
}

TEST_F(UploadTest, AFileThatShrinksIsNotClosedAsComplete) {
  struct Truncating : standin::TelemetryHost {
    using TelemetryHost::TelemetryHost;
    std::string GetFileUploadHost() override {
      EXPECT_EQ(::truncate(file.c_str(), 2), 0);
      return TelemetryHost::GetFileUploadHost();
    }
    std::string file;
  };
  const auto host = std::make_shared<Truncating>(host_->settings());
  host->file = home_.Write("shrinking", "12345").value();
  Corlix::ICorlixClient::GetInstance()->InitAppContextProxy(host);
  EXPECT_THAT(Upload(base::FilePath(host->file)), ElementsAre("fail:-1:get read byte failed"));
  EXPECT_EQ(server_.Order("requests").size(), 1u);
}

TEST_F(UploadTest, ACrashDumpArrivesByteForByteOnTheThirdTry) {
  const std::string dump = RandomBytes(kChunk + 12345);
  Script(kChunkPath, {{"drop", true}, {"times", 2}});
  Corlix::ICorlixCrash::GetInstance()->UploadLocalDump(home_.Write(kDumpName, dump));
  EXPECT_TRUE(NewestFileHolds(dump));
  EXPECT_TRUE(base::PathExists(home_.Path(kDumpName)));
  EXPECT_THAT(LocalLines(), IsEmpty());
}

TEST_F(UploadTest, ADumpRefusedThreeTimesBecomesOneCrashRecord) {
  Script(kTransactionPath, {{"body", R"({"errorCode":7,"errorMsg":"quota"})"}, {"times", 99}});
  Corlix::ICorlixCrash::GetInstance()->UploadLocalDump(home_.Write(kDumpName, "dump"));
  EXPECT_EQ(RequestsTo(kTransactionPath).size(), 3u);
  EXPECT_THAT(ErrorLines(),
              ElementsAre("Corlix upload dump file failed: [ErrorResult] code=7, reason=quota, type=0"));
  Corlix::ICorlixCrash::GetInstance()->UploadLocalDump(
      home_.Write("1_2_3_4_5_6_7_8_9.dmp", "too few fields"));

  Drain();
  EXPECT_THAT(
      Committed("crash"),
      ElementsAre(HasSubstr(
          R"("cpuNum":4,"usedCpu":"37","totalMemory":"16384","usedMemory":"9000","crashTime":1700000000123,)"
          R"("mediaId":"","crashType":"linux crash","crashLevel":"normal","crashModule":"meeting",)"
          R"("clientErrCode":"linux-7","clientErrMsg":"quota","gatherMsg":"upload crash file failed."})")));
}

TEST(CrashParameters, BecomeEnvironmentVariables) {
  Corlix::ICorlixCrash& crash = *Corlix::ICorlixCrash::GetInstance();
  EXPECT_TRUE(crash.SetParamToCrashDumper("DUMP_KEY", -5));
  EXPECT_STREQ(std::getenv("DUMP_KEY"), "-5");
  EXPECT_TRUE(crash.SetParamToCrashDumper("DUMP_KEY", L"会议"));
  EXPECT_STREQ(std::getenv("DUMP_KEY"), "会议");
  EXPECT_FALSE(crash.SetParamToCrashDumper("", "x"));
  EXPECT_FALSE(crash.SetParamToCrashDumper("A=B", "x"));
}

}  // namespace
