#include <netinet/in.h>
#include <sys/socket.h>

#include "base/scoped_fd.h"
#include "corlix/client.h"
#include "corlix/host_proxies.h"
#include "telemetry_fixture.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::Not;

constexpr char kBatch[] = R"({"logCommitItems":[{"bizType":"trace","logs":["hello"]}]})";

class GatewayTest : public TelemetryTest {
 protected:
  Texts AskForUpgrade() {
    network_.GetGrayUpgradeInfo("app&id=中", Ok(), Fail());
    return TakeCalls();
  }

  void UseContext(const standin::TelemetrySettings& settings) {
    Corlix::ICorlixClient::GetInstance()->InitAppContextProxy(
        std::make_shared<standin::TelemetryHost>(settings));
  }

  Corlix::ICorlixNetwork& network_ = *Corlix::ICorlixNetwork::GetInstance();
};

TEST_F(GatewayTest, SignedRequestsVerifyAndLeakNoKey) {
  Corlix::ICorlixClient::GetInstance()->InitUserParams("second", "call", "is ignored");
  testing::internal::CaptureStderr();
  const Texts upgrade = AskForUpgrade();
  network_.UploadLogsToRivlet(kBatch, Ok(), Fail());
  EXPECT_THAT(testing::internal::GetCapturedStderr() + AllLines(),
              Not(HasSubstr(host_->settings().access_key)));
  EXPECT_THAT(upgrade, ElementsAre(R"(ok:{"appUuid": "app&id=\u4e2d", "version": "1.0.1"})"));
  EXPECT_THAT(TakeCalls(), ElementsAre(R"(ok:{"success": true})"));

  json gray = RequestsTo(kGrayPath).at(0)["headers"];
  EXPECT_THAT(gray["timestamp"].get<std::string>(), MatchesRegex(R"([0-9]{4}-..-..T..:..:..\....\+00:00)"));
  EXPECT_EQ((json{gray["tenantId"], gray["accountId"], gray["employeeCode"], gray["clientDeviceModel"]}),
            (json{"7", "1001", "E-42", "stand-in"}));
  json commit = RequestsTo(kHttpCommitPath).at(0);
  EXPECT_EQ(commit["body"], kBatch);
  json& hub = commit["headers"];
  EXPECT_EQ((json{hub["appId"], hub["uid"], hub["deviceId"], hub["systemType"], hub["systemVersion"]}),
            (json{"sarvane", "1001", "device-1", "Linux", ": "}));
  EXPECT_THAT(hub["timeZone"].get<std::string>(), MatchesRegex(": [0-9]{23}"));
}

TEST_F(GatewayTest, AWrongSecretIsRefused) {
  standin::TelemetrySettings settings = host_->settings();
  settings.secret_key = "";
  UseContext(settings);
  network_.UploadLogsToRivlet(kBatch, Ok(), Fail());
  network_.UpdateUserLocalLogStatus({}, "m", "b", Ok(), Fail());
  EXPECT_THAT(TakeCalls(), ElementsAre("fail:-1:", "fail:401:bad signature"));
}

TEST_F(GatewayTest, AHostValueCannotAddAHeader) {
  standin::TelemetrySettings settings = host_->settings();
  settings.device_id = std::string("d\r\nEvil: 1\0!", 12);
  UseContext(settings);
  network_.UploadLogsToRivlet(kBatch, nullptr, nullptr);
  EXPECT_EQ(RequestsTo(kHttpCommitPath).at(0)["headers"]["deviceId"], "dEvil: 1!");
}

TEST_F(GatewayTest, AServerWithABadCertificateGetsNoRequest) {
  test_support::LocalServer misnamed("telemetry", {"--certificate-for", "elsewhere.test"});
  const test_support::ScopedEnv trust("SSL_CERT_FILE", misnamed.ca_file());
  EXPECT_THAT(AskForUpgrade(), ElementsAre("fail:-1:"));
  network_.UploadFile(home_.Write("file", "x"), Ok(), Fail());
  EXPECT_THAT(TakeCalls(), ElementsAre("fail:-1:"));

  standin::TelemetrySettings settings = host_->settings();
  settings.server = "127.0.0.1:" + std::to_string(misnamed.port());
  UseContext(settings);
  EXPECT_THAT(AskForUpgrade(), ElementsAre("fail:-1:"));
  EXPECT_THAT(server_.Order("requests"), IsEmpty());
  EXPECT_THAT(misnamed.Order("requests"), IsEmpty());
  EXPECT_THAT(ErrorLines(), testing::Each(HasSubstr("certificate")));
}

TEST_F(GatewayTest, RequestsGoThroughTheHostsProxy) {
  struct Proxied : standin::TelemetryHost {
    using TelemetryHost::TelemetryHost;
    std::string GetCorlixHost() override { return "http://gateway.test"; }
    void GetProxyInfo(vobiz::PXProxyInfo& info) const override {
      info = {"http", "unused.test", "127.0.0.1", port, "", ""};
    }
    std::string port;
  };
  const auto host = std::make_shared<Proxied>(host_->settings());
  host->port = server_.facts()["plain_port"].dump();
  Corlix::ICorlixClient::GetInstance()->InitAppContextProxy(host);
  EXPECT_THAT(AskForUpgrade(), ElementsAre(testing::StartsWith("ok:")));
  EXPECT_EQ(RequestsTo(kGrayPath).at(0)["target"], std::string("http://gateway.test") + kGrayPath);
}

// Bound and never listening, so that every connection to it is refused.
class DeadPort {
 public:
  DeadPort() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    const auto raw = reinterpret_cast<sockaddr*>(&address);
    if (::bind(socket_.get(), raw, size) == 0 && ::getsockname(socket_.get(), raw, &size) == 0)
      port_ = ntohs(address.sin_port);
  }

  int port() const { return port_; }

 private:
  const base::ScopedFd socket_{::socket(AF_INET, SOCK_STREAM, 0)};
  int port_ = 0;
};

TEST_F(GatewayTest, TheEnvironmentsProxiesAreNotTheHosts) {
  const DeadPort dead;
  ASSERT_NE(dead.port(), 0);
  std::vector<std::unique_ptr<test_support::ScopedEnv>> proxies;
  for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
    const std::string address = "http://127.0.0.1:" + std::to_string(dead.port());
    proxies.push_back(std::make_unique<test_support::ScopedEnv>(name, address));
  }
  EXPECT_THAT(AskForUpgrade(), ElementsAre(testing::StartsWith("ok:")));
  network_.UploadFile(home_.Write("file", "x"), Ok(), Fail());
  EXPECT_THAT(TakeCalls(), ElementsAre(testing::StartsWith("ok:")));
}

struct AnswerCase {
  std::string body;
  const char* call;
  int status = 200;
};

TEST_F(GatewayTest, OnlyAClearYesConfirmsAStatusReport) {
  const AnswerCase cases[] = {
      {R"({"success":true})", "ok:"},
      {R"({"success":"true"})", "ok:"},
      {R"({"success":true})", "fail:-1:", 500},
      {R"({"success":true})", "fail:-1:", 302},
      {R"({"success":false,"errorCode":"12ab","errorMsg":"m"})", "fail:12:m"},
      {R"({"success":"false","errorCode":12,"errorMsg":"m"})", "fail:0:m"},
      {R"({"success":null,"errorMsg":"m"})", "fail:0:"},
      {R"({"success":1})", "fail:0:"},
      {R"([{"success":true}])", "fail:0:"},
      {std::string("{\"success\":true}\0x", 18), "fail:0:"},
      {R"({"success":true,"n":0.00000000000000000001e-2147483639})", "fail:0:"},
      {R"({"success":true,"n":1e-400,"id":"\"1e-2147483639"})", "ok:"},
      {std::string(500'000, '['), "fail:0:"},
  };
  for (const AnswerCase& answer : cases) {
    Script(kStatusPath, {{"body", answer.body}, {"status", answer.status}});
    network_.UpdateUserLocalLogStatus({}, "m", "b", Ok(), Fail());
    EXPECT_THAT(TakeCalls(), ElementsAre(answer.call)) << answer.body.substr(0, 80);
  }
}

TEST_F(GatewayTest, OnlyACompleteAnswerGivesUpgradeInfo) {
  const json good = json::parse(
      R"({"success":true,"content":{"responseCode":0,"responseMessage":"m","success":true,"data":{"upgradeInfo":"v"}}})");
  const std::pair<const char*, const char*> changes[] = {
      {R"({"content":{"responseCode":"0"}})", "ok:v"},
      {R"({"success":false})", "fail:-1:"},
      {R"({"success":"false"})", "fail:-1:"},
      {R"({"content":[]})", "fail:-1:"},
      {R"({"content":{"responseCode":5}})", "fail:-1:m"},
      {R"({"content":{"responseCode":null}})", "fail:-1:m"},
      {R"({"content":{"responseCode":0.5}})", "fail:-1:m"},
      {R"({"content":{"success":false}})", "fail:-1:m"},
      {R"({"content":{"data":{"upgradeInfo":{}}}})", "fail:-1:m"},
      {"[1]", "fail:-1:"},
  };
  for (const auto& [change, call] : changes) {
    json answer = good;
    answer.merge_patch(json::parse(change));
    Script(kGrayPath, {{"body", answer.dump()}});
    EXPECT_THAT(AskForUpgrade(), ElementsAre(call)) << change;
  }
}

TEST(HostProxies, AnswerEmptyWithoutAHostAndReleaseAReplacedOne) {
  Biz::ConfigCenterProxy& config = *Biz::ConfigCenterProxy::GetInstance();
  const auto host = std::make_shared<standin::TelemetryHost>(standin::TelemetrySettings{});
  Corlix::ICorlixClient::GetInstance()->InitConfigCenterProxy(host);
  EXPECT_EQ(config.GetLocalConfigStringEx("key", "fallback"), "fallback");
  config.UnInitialize();
  EXPECT_EQ(host.use_count(), 1);
  EXPECT_EQ(config.GetLocalConfigStringEx("key", "fallback"), "");
  EXPECT_FALSE(Biz::OQMServiceHostProxy::GetInstance()->IsIMLogin());
}

}  // namespace
