#include <atomic>
#include <regex>
#include <thread>

#include "base/strings.h"
#include "corlix/pendrel.h"
#include "corlix/security_audit.h"
#include "telemetry_fixture.h"

namespace {

using Corlix::PendrelLogLevel;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class RecordsTest : public TelemetryTest {
 protected:
  void Log(const std::string& type, const std::string& record = "{}") {
    pendrel_.LogInfo("tag", type, PendrelLogLevel::kInfo, record);
  }

  void Reopen() {
    Drain();
    standin::StartTelemetry(host_);
  }

  Corlix::ICorlixPendrel& pendrel_ = *Corlix::ICorlixPendrel::GetInstance();
};

/// Hides what differs from run to run, and shortens the keys that stand in for localised texts.
Texts Steady(Texts records) {
  for (std::string& record : records) {
    record = std::regex_replace(record, std::regex(R"(("timestamp":"?)\d{13})"), "$1T");
    record = std::regex_replace(record, std::regex(R"("cpuInfo":"[^"]*")"), R"("cpuInfo":"")");
    record = base::ReplaceAll(record, "pendrel_security_log_", "#");
  }
  return records;
}

std::string Audit(const std::string& type, const std::string& action, const std::string& object,
                  const std::string& log, const std::string& extra) {
  return nlohmann::ordered_json{{"operatorType", type},
                                {"action", action},
                                {"operatorObject", object},
                                {"operatorLog", log},
                                {"extra", extra}}
      .dump();
}

std::string Wrapped(const std::string& audit) { return R"({"eventArgs":)" + audit + '}'; }

class RoadTest : public RecordsTest, public testing::WithParamInterface<const char*> {
 protected:
  RoadTest() { host_->SetLoggedIn(GetParam() == std::string("long")); }

  Texts Arrived(const std::string& type) { return Steady(Committed(type, GetParam())); }
};

INSTANTIATE_TEST_SUITE_P(Both, RoadTest, testing::Values("long", "http"),
                         [](const auto& info) { return info.param; });

TEST_P(RoadTest, TraceMonitorAndCrashRecordsArriveOnce) {
  pendrel_.SetUserData("User-Level-Tags", "other, TAG_chaojigaoguan_vvip ,TAG_chaojigaoguan");
  pendrel_.ReportTraceLog({"x",
                           "x",
                           "x",
                           "ct",
                           "t",
                           "IM",
                           "send",
                           "cb",
                           "b",
                           "type",
                           "code",
                           {{"k", "\"中\n"}, {"", "v"}, {"e", ""}}});
  pendrel_.UploadLogTraceReport("trigger", "run", {});
  pendrel_.ReportMonitorLog("65505", "h5_monitor", "page", "code", {});
  pendrel_.ReportMonitorLog("65505", "H5_monitor", "page", "code", {{"b", "2"}, {"a", "1"}, {"c", ""}});
  pendrel_.ReportMonitorLog("1", "ui", "page", "code", {});
  pendrel_.ReportCrashLog("12abc", "@dump", "fatal", "im", "5", "64", "32", "-1", "unused");
  Drain();

  EXPECT_THAT(
      Arrived("trace"),
      ElementsAre(
          R"({"timestamp":"T","vipLayer":"vvip","acs":"","clientTraceId":"ct","traceId":"t","module":"IM",)"
          R"("subModule":"send","clientBizId":"cb","bizId":"b","eventType":"type","eventCode":"code",)"
          R"("eventArgs":"{\"k\":\"\\\"中\\n\"}"})",
          R"({"timestamp":"T","vipLayer":"vvip","acs":"","clientTraceId":"","traceId":"","module":"corlix",)"
          R"("subModule":"uploadLog","clientBizId":"","bizId":"run","eventType":"","eventCode":"trigger",)"
          R"("eventArgs":"{}"})"));
  EXPECT_THAT(
      Arrived("monitor"),
      ElementsAre(R"({"timestamp":T,"acs":"","vipLayer":"vvip","eventId":"65505","monitorType":"H5_monitor",)"
                  R"("pageName":"page","eventCode":"code","args_a":"1","args_b":"2"})"));
  EXPECT_THAT(Arrived("h5_monitor"), ElementsAre(HasSubstr(R"("monitorType":"h5_monitor")")));
  EXPECT_THAT(Arrived("biz_monitor"), ElementsAre(HasSubstr(R"("eventId":"1")")));
  EXPECT_THAT(
      Arrived("crash"),
      ElementsAre(
          R"({"timestamp":T,"acs":"","vipLayer":"vvip","carrier":"","cpuInfo":"","cpuNum":4,"usedCpu":"5",)"
          R"("totalMemory":"64","usedMemory":"32","crashTime":12,"mediaId":"@dump","crashType":"linux crash",)"
          R"("crashLevel":"fatal","crashModule":"im","clientErrCode":"","clientErrMsg":"","gatherMsg":""})"));
  EXPECT_EQ(LocalLines().size(), 6u);
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_P(RoadTest, FileAuditsArriveOnce) {
  pendrel_.ReportFilePreview("?", "d", "m", "a.doc", "doc", "9", true, "u", "mid", false);
  pendrel_.ReportFileDownload("?", "d", "m", "a.doc", "doc", "9", true, "u", "mid", false);
  pendrel_.ReportFileEdit("?", "d", "m", "a.doc", "doc", "9", true, "u", "mid", false);
  pendrel_.ReportFileOperate("print", "?", "d", "m", "a.doc", "doc", "9", true, "u", "mid", false);
  Pendrel::PendrelSecurityAudit::FileEdit("d", "u", true);
  Drain();

  const std::string facts = R"({"uid":"u","dentryId":"d","mediaId":"m","fileName":"a.doc","fileType":"doc",)"
                            R"("fileSize":"9","isCrypted":true,"mid":"mid","isExternal":false})";
  EXPECT_THAT(Arrived("security_audit"),
              ElementsAreArray({
                  Wrapped(Audit("#file_preview", "preview", "d", "#preview_filed", facts)),
                  Wrapped(Audit("#file_download", "download", "d", "#download_filed", facts)),
                  Wrapped(Audit("#file_editor", "edit", "d", "#edit_filed", facts)),
                  Wrapped(Audit("#file_preview", "print", "d", "#preview_filed", facts)),
                  Audit("#file_editor", "edit", "d", "#edit_filed",
                        R"({"uid":"u","dentryId":"d","mediaId":"","fileName":"","fileType":"","fileSize":"",)"
                        R"("isCrypted":false,"mid":"","isExternal":true})"),
              }));
}

TEST_P(RoadTest, MessageAuditsArriveOnceAndTheirTextStaysOutOfTheHostsLog) {
  pendrel_.ForwardSingleMessage("m1", "u1", "external-c",
                                {{"A", "a", "1"}, {"B", "external-b", "2"}, {"C", "c", "3"}},
                                {{"d", "a.doc", "doc", "9", true}}, {{"@m", "b.png", "png", "8", false}});
  pendrel_.ForwardMulitMergedMessage({"m1", "m2"}, {"u1"}, "c", {}, {}, {});
  pendrel_.ForwardMulitSeparateMessage({"m1", "m2"}, {"u1"}, "c", {}, {}, {});
  pendrel_.SendTextMessage("private", "c");
  pendrel_.MessageBoardForward("private", "c");
  pendrel_.MessageBoardShare("private");
  Drain();

  const std::string two_messages = "#forward2#more_messages#to_conversation...0#to_single_conversation";
  const std::string no_targets =
      R"({"source":{"cid":"c","mid":["m1","m2"],"isExternal":false,"senderUids":["u1"]},)"
      R"("target":[],"dentryIds":[],"mediaIds":[]})";
  const std::string message = R"({"content":"private","srcCid":"c"})";
  EXPECT_THAT(
      Arrived("security_audit"),
      ElementsAreArray({
          Wrapped(Audit(
              "#single_forward", "forward", "[m1]",
              "#forwardm1#to_conversationA,B...#to_more3#to_single_conversation",
              R"({"source":{"cid":"external-c","mid":["m1"],"isExternal":true,"senderUids":["u1"]},)"
              R"("target":[{"cid":"a","mid":"1","isExternal":false},)"
              R"({"cid":"external-b","mid":"2","isExternal":true},{"cid":"c","mid":"3","isExternal":false}],)"
              R"("dentryIds":[{"dentryId":"d","fileName":"a.doc","fileType":"doc","fileSize":"9",)"
              R"("isCrypted":true}],"mediaIds":[{"mediaId":"@m","fileName":"b.png","fileType":"png",)"
              R"("fileSize":"8","isCrypted":false}]})")),
          Wrapped(Audit("#merge_forward", "multiForward", "[m1,m2]", two_messages, no_targets)),
          Wrapped(Audit("#batch_forward", "multiMergeForward", "[m1,m2]", two_messages, no_targets)),
          Audit("#send_file_message", "", "", "#include_sensitive_words", message),
          Audit("#forward_with_message", "", "", "#forward_include_sensitive_words", message),
          Audit("#share_with_message", "", "", "#share_include_sensitive_words", R"({"content":"private"})"),
      }));
  EXPECT_THAT(AllLines(), Not(HasSubstr("private")));
}

TEST_P(RoadTest, BadLinesOfABatchAreReportedAndTheRestIsSent) {
  Corlix::ICorlixPendrel::UpLoadRealtimeLog(
      "{\"message\":\"a\"}\r\n  \n{\"message\":\"b\"} "
      "x\n[1]\n{\"a\":1}\n{\"message\":5}\n{\"message\":\"\xff\"}",
      {"trace", "", {{"k", "v"}}});
  Drain();
  EXPECT_THAT(Arrived("trace"), ElementsAre("a", "\uFFFD"));
  EXPECT_EQ(server_.Order("commits").at(0)["extensions"], host_->IsIMLogin() ? json({{"k", "v"}}) : json());
  EXPECT_THAT(ErrorLines(), ElementsAre("log parse error!", "log format error, not is object!",
                                        "log has not member message!", "log member message is not a string"));
}

TEST_F(RecordsTest, ThePolicyPicksWhatLeavesTheMachine) {
  struct Case {
    std::string policy;
    const char* type;
    const char* record;
    bool uploaded;
  };
  const char* const by_module = R"({"trace":{"IM":{"send":"vip","default":"vvvip"},"default":"notvip"}})";
  const Case cases[] = {
      {"{}", "crash", "{}", false},
      {"", "crash", "{}", false},
      {R"(["all"])", "crash", "{}", false},
      {R"({"default":"all"})", "trace", "[1]", true},
      {by_module, "trace", R"({"module":"IM","subModule":"send"})", true},
      {by_module, "trace", R"({"module":"IM","subModule":"read"})", false},
      {by_module, "trace", R"({"module":"mail","subModule":"send"})", false},
      {R"({"monitor":{"page":"vvip"}})", "monitor", R"({"monitorType":"x","pageName":"page"})", true},
      {R"({"biz_monitor":{"1":{"p":{"c":"all"}}}})", "biz_monitor",
       R"({"eventId":"1","pageName":"p","eventCode":"c"})", true},
      {R"({"security_audit":{"default":"all"}})", "security_audit", "{}", false},
      {R"({"crash":1,"default":"all"})", "crash", "{}", false},
      {R"({"crash":["notvip",7,["+10001"]]})", "crash", "{}", true},
      {R"({"crash":["1","-1","abc"," 20000","4294987296","","ALL"]})", "crash", "{}", false},
      {R"({"crash":)" + std::string(100'000, '[') + R"("all")" + std::string(100'000, ']') + '}', "crash",
       "{}", true},
  };
  pendrel_.SetUserData("User-Level-Tags", "TAG_chaojigaoguan_vvip");
  size_t uploads = 0;
  for (const Case& row : cases) {
    host_->SetConfiguration("px_pendrel_config", row.policy);
    Log(row.type, row.record);
    const json line = LocalLines().back();
    EXPECT_EQ(line["category"], row.uploaded ? row.type : "local") << row.policy.substr(0, 80) << row.record;
    uploads += row.uploaded;
  }
  Log("crash", "not json");
  Drain();
  EXPECT_EQ(LocalLines().size(), std::size(cases));
  for (const json& commit : server_.Order("commits")) uploads -= commit["logs"].size();
  EXPECT_EQ(uploads, 0u);
  EXPECT_THAT(ErrorLines(), ElementsAre("parse pendrel config failed!", "pendrel log message format error!"));
}

TEST_F(RecordsTest, AFailingLongConnectionFallsBackToHttpUnlessSwitchedOff) {
  Script(kLongCommitPath, {{"status", 503}, {"body", "busy"}, {"times", 2}});
  Log("trace", "1");
  Reopen();
  EXPECT_THAT(Committed("trace", "http"), ElementsAre("1"));
  EXPECT_THAT(
      ErrorLines(),
      ElementsAre(
          "Pendrel upload real time(memory) by zrp log failed.[ErrorResult] code=503, reason=busy, type=0"));

  host_->SetConfiguration("corlix_rivlet_upload_auto_downgrade_http", "false");
  Log("trace", "2");
  Reopen();
  Script(kLongCommitPath, {{"body", "garbage"}});
  Log("trace", "3");
  Reopen();
  EXPECT_THAT(ErrorLines().back(), HasSubstr("unpack response failed."));
  host_->SetConfiguration("corlix_rivlet_upload_downgrade_http", "false");
  host_->SetLoggedIn(false);
  Log("trace", "4");
  Drain();
  EXPECT_EQ(RequestsTo(kHttpCommitPath).size(), 1u);
  EXPECT_EQ(RequestsTo(kLongCommitPath).size(), 3u);
}

TEST_F(RecordsTest, SettingsLastFromInitToUnInit) {
  std::string value = "untouched";
  auto level = PendrelLogLevel::kFatal;
  pendrel_.SetUserData("key", "first");
  pendrel_.SetUserData("key", "second");
  EXPECT_TRUE(pendrel_.GetUserData("key", value));
  EXPECT_EQ(value, "first");
  pendrel_.SetCommonParams({{"net", "wifi"}});
  Log("trace");
  pendrel_.SetPriority(PendrelLogLevel::kWarning);
  pendrel_.GetPriority(level);
  EXPECT_EQ(level, PendrelLogLevel::kWarning);
  Log("below the level");
  EXPECT_STRNE(pendrel_.GetPendrelVersion(), nullptr);

  Drain();
  pendrel_.Init(home_.Write("a file", "").value(), "");
  EXPECT_THAT(ErrorLines(), ElementsAre("Init pendrel failed!"));
  EXPECT_EQ(pendrel_.GetPendrelVersion(), nullptr);
  Log("closed");
  ASSERT_EQ(LocalLines().size(), 1u);
  EXPECT_EQ(LocalLines()[0]["params"], json({{"net", "wifi"}}));

  Reopen();
  Corlix::TextMap params = {{"stale", "entry"}};
  pendrel_.GetCommonParams(params);
  pendrel_.GetPriority(level);
  EXPECT_THAT(params, IsEmpty());
  EXPECT_EQ(level, PendrelLogLevel::kDebug);
  EXPECT_FALSE(pendrel_.GetUserData("key", value));
}

TEST_F(RecordsTest, NoReporterWaitsWhileTheServerStallsAndUnInitRuns) {
  host_->SetLoggedIn(false);
  server_.Order("stall", {{"stalled", true}});
  Log("trace");
  ASSERT_TRUE(test_support::WaitUntil([&] { return !RequestsTo(kHttpCommitPath).empty(); }));

  std::atomic<int> reported = 0;
  std::vector<std::thread> reporters;
  for (int i = 0; i < 4; ++i) {
    reporters.emplace_back([&] {
      for (int n = 0; n < 500; ++n, ++reported) {
        Log("trace");
        pendrel_.SetUserData(std::to_string(n), "v");
        pendrel_.SetCommonParams({{"n", std::to_string(n)}});
      }
    });
  }
  EXPECT_TRUE(test_support::WaitUntil([&] { return reported >= 200; }));
  std::thread closer([&] { pendrel_.UnInit(); });
  for (std::thread& reporter : reporters) reporter.join();
  EXPECT_EQ(RequestsTo(kHttpCommitPath).size(), 1u);

  server_.Order("stall", {{"stalled", false}});
  closer.join();
  EXPECT_EQ(Committed("trace", "http").size(), LocalLines().size());
}

}  // namespace
