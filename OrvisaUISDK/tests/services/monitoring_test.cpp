/*
 * Checks the records that the logger, the join stages and the media statistics send, by reading
 * the queries that reach the local server. StartMonitoring comes first, as it gives the logger its
 * address and common fields; Requests then collects what arrived. Join stages gather in a
 * singleton until CheckAndPrintJoinProcess sends them, while media reports gather in the service
 * until ten make a batch.
 */
#include <thread>

#include "MediaStatus/media_status_service.h"
#include "MediaStatus/meeting_enrollment.h"
#include "Utils/sdk_constants.h"
#include "services/web_fixture.h"

namespace {

using nlohmann::json;
using Monitoring = WebFixture;

TEST_F(Monitoring, ARecordFromAThreadWithoutAnEventLoopArrivesComplete) {
  StartMonitoring(R"({"os": "UOS", "tenant": "t"})");
  // Unreadable settings must not wipe out the earlier ones: "os" and "tenant" are still expected
  // in the query below.
  StartMonitoring("not json");
  std::thread([] {
    monitor::Error({{"value", "a+b&c=d \xff"}, {"count", 5}, {"nested", {{"name", "two words"}}}});
  }).join();

  const json request = Requests(1)[0];
  // "time" stands in the address twice, which the parsed query cannot show, so the raw target is
  // matched first.
  EXPECT_THAT(
      request["target"].get<std::string>(),
      testing::MatchesRegex("/track\\?time=[^&]+&APIVersion=0\\.6\\.0&agent=.*&time=[^&]+&timeZone=UTC.*"));
  json query = request["query"];
  // The clock and the zone differ from run to run and would spoil the comparison of the whole
  // query.
  query.erase("time");
  query.erase("timeZone");
  // The byte that is not UTF-8 arrives as the replacement character. The nested record becomes
  // JSON text without spaces, while the plain value keeps its own.
  EXPECT_EQ(query, R"({
    "APIVersion": "0.6.0", "agent": "OrvisaUISDK_Windows", "clientAppId": "app-1", "computerModel": "", "count": "",
    "level": "error", "meeting": "pelmormeeting", "meetingId": "meeting-1", "memberUUid": "member-1",
    "module": "conference", "nested": "{\"name\":\"twowords\"}", "os": "UOS", "project": "ecology", "roomId": "7",
    "sessionId": "", "tenant": "t", "topic": "error", "traceId": "trace-1", "userId": "user-1", "userName": "Ada 李",
    "value": "a+b&c=d \ufffd", "version": "1.3.2"})"_json);
}

TEST(MonitoringOwnApp, WithoutAnAddressOrAnApplicationARecordIsDropped) {
  OVRLXLogger logger;
  json record = {{"value", "x"}, {"level", "mine"}};
  logger.CommitMonitor(kMonitorLevelInfo, kMonitorGroupEvent, record);
  // Without an address the record stays as it was, with no common fields added.
  EXPECT_EQ(record.size(), 2u);

  logger.InitRLXLoggerWithParam("https://127.0.0.1:1/", "", "", "", "", "", "", "", "", "");
  logger.CommitMonitor(static_cast<OVMonitorLevel>(7), kMonitorGroupEvent, record);
  EXPECT_EQ(record["level"], "mine");
  EXPECT_EQ(record["topic"], "event");
}

TEST_F(Monitoring, EachJoinReportsOnlyItsOwnStages) {
  StartMonitoring();
  StartJoinStage(PROGRESS_START_JOIN_MEETING);
  StartJoinStage(PROCESS_CONNECT_WS);
  // A new start discards the earlier stages, so the connection stage is missing from the results.
  StartJoinStage(PROGRESS_START_JOIN_MEETING);
  StartJoinStage(PROGRESS_MEMBER_LIST);
  EndJoinStage(PROGRESS_MEMBER_LIST, false);
  // This stage was never started, so ending it adds nothing.
  EndJoinStage(PROGRESS_MEETING_INFO, true);
  OVMeetingEnrollment::GetInstance()->CheckAndPrintJoinProcess();

  const json stages = json::parse(Requests(1)[0]["query"]["stages"].get<std::string>());
  json results;
  for (const json& stage : stages["stages"]) results[stage["name"].get<std::string>()] = stage["result"];
  EXPECT_EQ(results, R"({"meeting.ui.startJoin": "true", "meeting.memberList": false})"_json);
}

TEST_F(Monitoring, TenReportsBecomeOneRecordForEachKindOfStream) {
  StartMonitoring();
  OVMediaStatusService status;
  for (int second = 0; second < 10; ++second) {
    // The numeric "ssrc", the bare string and the null stand among good entries and must not stop
    // those from being collected.
    json report = R"({
      "audio": [{"ssrc": "1", "sendAudio": true, "iLevel": "9"}, {"ssrc": "2", "trackId": "freeswitcha", "oLevel": "3"},
                {"ssrc": "3", "trackId": "strangera"}, {"ssrc": 4}, "noise"],
      "video": [{"ssrc": "5", "sendScreen": true, "pktsSent": "1"}, {"ssrc": "6", "trackId": "strangerv"}],
      "videoBwe": null, "hardwareStatus": {"cpu": "1"}})"_json;
    // A different value in each report makes the order of the samples visible.
    report["audio"][0]["bytesSent"] = std::to_string(second);
    status.UploadMediaStats(report);
  }

  json records;
  for (const json& request : Requests(4)) {
    const json& query = request["query"];
    // "value" names the member that holds the samples as JSON text, so the lookup takes two steps.
    // A record without "mtype" is filed as hardware.
    records[query.value("mtype", "hardware")] =
        json::parse(query[query["value"].get<std::string>()].get<std::string>());
  }
  EXPECT_EQ(records["main"].size(), 1u);
  EXPECT_EQ(records["main"]["sendAudio"]["bytesSent"], R"(["0","1","2","3","4","5","6","7","8","9"])"_json);
  EXPECT_EQ(records["main"]["sendAudio"]["Rtt"], json(9, nullptr));
  EXPECT_EQ(records["screen"]["sendVideo"]["pktsSent"].size(), 10u);
  // Later samples without "accRate" are not admitted.
  EXPECT_EQ(records["listener"]["recvAudio"]["2"]["oLevel"], R"(["3"])"_json);
  EXPECT_EQ(records["hardware"]["cpu"].size(), 10u);
}

}  // namespace
