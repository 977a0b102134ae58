#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <utime.h>

#include <csignal>

#include "base/file_util.h"
#include "base/random.h"
#include "base/strings.h"
#include "corlix/client.h"
#include "corlix/log.h"
#include "telemetry_fixture.h"

namespace {

using testing::_;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Pair;
using testing::StartsWith;
using testing::UnorderedElementsAre;

constexpr std::time_t kHour = 3600;

class LogPullTest : public TelemetryTest {
 protected:
  base::FilePath WriteLog(const std::string& name, const std::string& contents, std::time_t modified = 0) {
    const base::FilePath path = home_.Write("sarvane/log/" + name, contents);
    const utimbuf times{modified, modified};
    if (modified != 0) ::utime(path.value().c_str(), &times);
    return path;
  }

  Texts Pull(const std::string& task) {
    Corlix::ICorlixLog::GetInstance()->UploadLocalLog(
        task, Ok(), [this](const std::string& text) { calls_.push_back(text); });
    return TakeCalls();
  }

  static std::string Task(std::time_t start, std::time_t end) {
    return json{{"logId", 7}, {"taskType", "pull"}, {"startTime", start * 1000}, {"endTime", end * 1000}}
        .dump();
  }

  std::multimap<std::string, std::string> NewestArchive() {
    const json media = server_.Order("media").back();
    EXPECT_EQ(test_support::RunCommand({"unzip", "-tq", media["path"]}).exit_code, 0);
    std::multimap<std::string, std::string> entries;
    for (const json& entry : server_.Order("archive", {{"media_id", media["mediaId"]}}))
      entries.emplace(entry[0], entry[1]);
    return entries;
  }

  Texts TraceEvents() {
    Texts events;
    for (const json& line : LocalLines())
      events.push_back(json::parse(line["message"].get<std::string>())["eventCode"]);
    return events;
  }

  const std::time_t now_ = std::time(nullptr);
  const base::FilePath archive_ = home_.Path("sarvane/log/log.zip");
};

TEST_F(LogPullTest, ATaskDeliversExactlyItsWindowAndTheNextRunStartsAfresh) {
  const std::time_t start = now_ - 100 * kHour;
  const std::time_t end = now_ - 50 * kHour;
  WriteLog("before.log", "no", start - 1);
  WriteLog("first.log", "first second", start);
  WriteLog("会议.log", "last second", end);
  WriteLog("after.log", "no", end + 1);
  WriteLog("empty.log", "", start);
  WriteLog("other.txt", "no", start);
  WriteLog("deeper/first.log", "below", end);
  WriteLog("OrvisaLogs/deeper/rtc.log", "once", end);
  WriteLog("pendrellogs/old.pendrel", "records", start);
  WriteLog("OrvisaLogs/rtc.INFO", "meeting", start);
  WriteLog("OrvisaLogs/nodot", "no", start);
  WriteLog("log.zip", "left over");

  EXPECT_THAT(Pull(Task(start, end)), ElementsAre("ok:"));
  EXPECT_THAT(NewestArchive(),
              UnorderedElementsAre(
                  Pair("first.log", "first second"), Pair("会议.log", "last second"),
                  Pair("deeper/first.log", "below"), Pair("pendrellogs/old.pendrel", "records"),
                  Pair("OrvisaLogs/rtc.INFO", "meeting"), Pair("OrvisaLogs/deeper/rtc.log", "once")));
  EXPECT_FALSE(base::PathExists(archive_));
  EXPECT_EQ(server_.Order("reports").at(0), (json{{"tenantId", "7"},
                                                  {"accountId", "1001"},
                                                  {"deviceId", "device-1"},
                                                  {"mediaId", server_.Order("media")[0]["mediaId"]},
                                                  {"logId", "7"},
                                                  {"taskType", "pull"},
                                                  {"accessKey", host_->settings().access_key}}));

  // In this zone it is about noon, so midnight cannot pass during the test.
  const test_support::ScopedEnv zone("TZ", "NOON" + std::to_string(now_ / kHour % 24 - 12));
  WriteLog("live.log", "this very second");
  EXPECT_THAT(Pull(""), ElementsAre("ok:"));
  EXPECT_THAT(NewestArchive(), UnorderedElementsAre(Pair("live.log", "this very second"),
                                                    Pair(EndsWith(".pendrel"), HasSubstr("corlixSync"))));
  json report = server_.Order("reports").at(1);
  EXPECT_FALSE(report.contains("logId"));
  EXPECT_EQ((json{report["taskType"], report["platform"], report["terminalType"], report["startTime"]}),
            (json{"push", "PC", "stand-in", std::to_string((now_ / kHour - 12) * kHour * 1000)}));
}

TEST_F(LogPullTest, ALogStillWrittenAfterTheWindowIsCollected) {
  const base::FilePath log = WriteLog("long.log", "begun inside", now_ + 2 * kHour);
  struct statx status {};
  ::statx(AT_FDCWD, log.value().c_str(), 0, STATX_BTIME, &status);
  if (!(status.stx_mask & STATX_BTIME)) GTEST_SKIP() << "this file system keeps no birth times";
  EXPECT_THAT(Pull(Task(now_ - kHour, now_ + kHour)), ElementsAre("ok:"));
  EXPECT_EQ(NewestArchive().count("long.log"), 1u);
}

TEST_F(LogPullTest, SwitchesAndLimitsLeaveFilesOut) {
  host_->SetConfiguration("switch_upload_pendrel_log", "false");
  host_->SetConfiguration("switch_upload_meeting_log", "False");
  ASSERT_EQ(::truncate(WriteLog("huge.log", "").value().c_str(), (60 << 20) + 1), 0);
  ::mkfifo(home_.Path("sarvane/log/pipe.log").value().c_str(), 0600);
  for (int i = 0; i < 1001; ++i) WriteLog("OrvisaLogs/" + std::to_string(i) + ".txt", "x");

  EXPECT_THAT(Pull(Task(now_ - kHour, now_ + kHour)), ElementsAre("ok:"));
  const auto entries = NewestArchive();
  EXPECT_EQ(entries.size(), 1000u);
  EXPECT_THAT(entries, testing::Each(Pair(StartsWith("OrvisaLogs/"), _)));
}

TEST_F(LogPullTest, TheLimitKeepsTheNewestFilesOfTheWindow) {
  host_->SetConfiguration("switch_upload_pendrel_log", "false");
  const std::time_t start = now_ - 10 * kHour;
  // Names in the order of age, so that a listing in path order meets the oldest first.
  for (int i = 0; i < 1200; ++i) WriteLog(base::StringPrintf("OrvisaLogs/%04d.txt", i), "x", start - 100 + i);
  EXPECT_THAT(Pull(Task(start, now_)), ElementsAre("ok:"));
  const auto entries = NewestArchive();
  EXPECT_EQ(entries.size(), 1000u);
  EXPECT_EQ(entries.begin()->first, "OrvisaLogs/0200.txt");
  EXPECT_EQ(entries.rbegin()->first, "OrvisaLogs/1199.txt");
}

TEST_F(LogPullTest, EachStepIsTriedThreeTimesAndFailsOnce) {
  Script(kTransactionPath, {{"body", R"({"errorCode":9,"errorMsg":"busy"})"}, {"times", 5}});
  EXPECT_THAT(Pull("not json"),
              ElementsAre("Corlix: Upload log file failed: [ErrorResult] code=9, reason=busy, type=0"));
  struct stat status {};
  ASSERT_EQ(::stat(archive_.value().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);

  Script(kStatusPath, {{"body", "?"}, {"times", 3}});
  EXPECT_THAT(Pull(""),
              ElementsAre("Corlix: Update log status failed. msg[ErrorResult] code=0, reason=, type=1"));
  EXPECT_EQ(RequestsTo(kStatusPath).size(), 3u);
  EXPECT_FALSE(base::PathExists(archive_));
}

TEST_F(LogPullTest, ABrokenArchiveIsNotUploaded) {
  std::string noise(1 << 20, '\0');
  base::RandBytes(noise.data(), noise.size());
  WriteLog("noise.log", noise);
  Drain();
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit usual{};
  ::getrlimit(RLIMIT_FSIZE, &usual);
  const rlimit full_disk{100'000, usual.rlim_max};
  ::setrlimit(RLIMIT_FSIZE, &full_disk);
  const Texts unwritable = Pull(Task(now_ - kHour, now_ + kHour));
  ::setrlimit(RLIMIT_FSIZE, &usual);
  EXPECT_THAT(unwritable, ElementsAre(StartsWith("Corlix: Upload log file failed: [ErrorResult] code=-1,")));

  base::CreateDirectory(archive_);
  EXPECT_EQ(Pull(""), unwritable);
  EXPECT_THAT(server_.Order("requests"), IsEmpty());
}

TEST_F(LogPullTest, TheLongConnectionIsRetriedAndTheOperationsServiceToldOnce) {
  host_->SetConfiguration("corlix_upload_logfile_use_http", "TRUE");
  host_->SetConfiguration("px_pendrellog_notify_server_downgrade", "true");
  WriteLog("app.log", "text");
  Script("/r/file/upload", {{"status", 503}});
  EXPECT_THAT(Pull(Task(now_ - kHour, now_ + kHour)), IsEmpty());
  EXPECT_EQ(NewestArchive().count("app.log"), 1u);
  EXPECT_EQ(RequestsTo("/r/file/upload").size(), 2u);
  EXPECT_EQ(
      server_.Order("reports"),
      json::array({{{"ops", true}, {"logId", "7"}, {"mediaId", server_.Order("media")[0]["mediaId"]}}}));
  EXPECT_THAT(TraceEvents(),
              ElementsAre("trigger", "uploadFileByZrpFail", "uploadFileByZrpSuccess", "notifyOPSServer"));
}

TEST_F(LogPullTest, ALateAnswerCountsAsAFailureAndIsDropped) {
  struct Late : standin::TelemetryHost {
    using TelemetryHost::TelemetryHost;
    void UploadFile(const base::FilePath&, const UploadOk& ok, const UploadFail&) override {
      waiting.push_back(ok);
    }
    std::vector<UploadOk> waiting;
  };
  const auto late = std::make_shared<Late>(host_->settings());
  Corlix::ICorlixClient::GetInstance()->InitOqmServiceProxy(late);
  host_->SetConfiguration("corlix_upload_logfile_use_http", "false");
  EXPECT_THAT(Pull(""),
              ElementsAre("Corlix: Upload log file failed: [ErrorResult] code=-1, reason=, type=0"));
  Corlix::ICorlixClient::GetInstance()->InitOqmServiceProxy(host_);
  late->WaitForLongConnection();

  ASSERT_EQ(late->waiting.size(), 3u);
  for (const auto& answer : late->waiting) answer(1, "@late", "");
  EXPECT_THAT(TakeCalls(), IsEmpty());
  EXPECT_THAT(RequestsTo(kStatusPath), IsEmpty());
}

}  // namespace
