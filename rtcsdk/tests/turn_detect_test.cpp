#include "rtcsdk/turn_detect.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"
#include "support/recorder.h"
#include "taurel_testing/turn_server.h"

namespace {

using namespace OVRTCMediaSdk;
using nlohmann::json;

class TurnProbe : public rtcsdk_test::EngineFixture, public OVRTCMediaLocalIceServerCallback {
 protected:
  void OnDetectCompletionHandler(json addresses, json relays, std::string& host) override {
    if (delete_in_report) probe.reset();
    reports.Add({{"public", addresses}, {"relays", relays}, {"host", host}});
  }

  void Gather(const std::string& address, const std::string& type, int rtt) {
    const std::string text = "candidate:1 1 UDP 9 " + address + " 5000 typ " + type;
    probe->OnIceCandidate(text.c_str(), "audio", 0, rtt, taurel::kNetworkWifi);
  }

  bool delete_in_report = false;
  rtcsdk_test::Recorder<json> reports;
  std::unique_ptr<OVRTCMediaLocalTurnDetect> probe = std::make_unique<OVRTCMediaLocalTurnDetect>();
};

TEST_F(TurnProbe, ReportsOnceAsSoonAsItHasThreeRelaysAndAPublicAddress) {
  probe->DetectLocalIceServer(nullptr, this);
  probe->OnIceCandidate("candidate:1 1 UDP", "audio", 0, 0, taurel::kNetworkWifi);
  Gather("h", "host", -1);
  Gather("x", "prflx", -1);
  Gather("", "relay", 1);
  Gather("a", "relay", 10);
  Gather("a", "relay", 99);
  Gather("p", "srflx", -1);
  Gather("b", "relay", 20);
  Gather("c", "relay", 30);
  Gather("d", "relay", 40);
  probe->TimeOut2SecondsAction();
  EXPECT_EQ(json(reports.All()), R"([{"host":"h","public":[{"ip":"p","type":2}],"relays":[
      {"iceServerIp":"a","rtt":10},{"iceServerIp":"b","rtt":20},{"iceServerIp":"c","rtt":30}]}])"_json);
}

TEST_F(TurnProbe, WithoutAServerTheEmptyReportComesAfterFiveSeconds) {
  ASSERT_TRUE(provider.createPeerFactory(""));
  delete_in_report = true;
  const auto start = std::chrono::steady_clock::now();
  probe->DetectLocalIceServer(R"([7, {"username":"no url"}, {"url":"stun:127.0.0.1:9"}])"_json, this);
  EXPECT_EQ(json(reports.Await(1)), R"([{"host":"127.0.0.1","public":null,"relays":null}])"_json);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(TurnProbe, FindsARealRelayOnlyWithTheRightPassword) {
  const taurel_testing::TurnServer turn;
  ASSERT_TRUE(provider.createPeerFactory(""));
  const auto relays_with = [&](const std::string& password) {
    reports.Clear();
    probe = std::make_unique<OVRTCMediaLocalTurnDetect>();
    probe->DetectLocalIceServer(
        {{{"url", turn.Url()}, {"username", turn.username()}, {"credential", password}}}, this);
    return reports.Await(1).at(0)["relays"];
  };

  const json relays = relays_with(turn.password());
  ASSERT_EQ(relays.size(), 1u);
  EXPECT_EQ(relays[0]["iceServerIp"], "127.0.0.1");
  EXPECT_GE(relays[0]["rtt"].get<int>(), 0);
  EXPECT_EQ(relays_with("wrong"), nullptr);
}

}  // namespace
