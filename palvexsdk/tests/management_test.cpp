#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>
#include <thread>

#include "base/file_util.h"
#include "palvex/emm_sdk.h"
#include "palvex/utilities.h"
#include "testing/local_server.h"
#include "testing/scoped_env.h"
#include "testing/temp_dir.h"

namespace {

using nlohmann::json;
using PXVeltrane::EmmSdk;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr int64_t kAccount = 1234567890123456789;
constexpr char kCommandPath[] = "/mdm/app/legacy/windowsapp";

constexpr size_t kLargestAnswer = 16 << 20;
constexpr char kActivated[] = "<R><OperID><Result>1</Result><ClientUID>u</ClientUID></OperID></R>";

json Words(const json& words) { return {{"body", {{"type", "SENSITIVE_WORDS"}, {"words", words}}}}; }

std::string Repeated(const std::string& part, int times) {
  std::string whole;
  while (times-- > 0) whole += part;
  return whole;
}

class Management : public testing::Test, public PXVeltrane::EmmSdkDelegate {
 protected:
  Management() {
    server_.Order("publish", Words({"", "机密", "secret plan", "secret"}));
    server_.Order("publish", {{"body", {{"type", "DEVICE_VIOLATION"}}}});
    server_.Order("publish", json::parse(R"({"body": {"type": "APP_CONFIG",
        "wrappingConf": {"windowsWrappConf": {"watermark": {"fontSize": 14}}}}})"));
    Restart();
  }
  ~Management() override { EmmSdk::freeInstance(); }

  void onActiveCompletion(int32_t code, std::string message) override { Record("active", code, message); }
  void onPullCompletion(int32_t code, std::string message) override { Record("pull", code, message); }
  void onSdkLog(std::string text) override { log_ += text + '\n'; }

  void Record(const std::string& kind, int code, const std::string& message) {
    completions_.push_back(kind + " " + std::to_string(code) + " " + message);
    if (on_completion_) std::exchange(on_completion_, nullptr)();
  }

  static EmmSdk& sdk() { return *EmmSdk::shareInstance(); }

  void Restart() {
    EmmSdk::freeInstance();
    sdk().bindAccount(kAccount);
    sdk().init("org.example", "1.2", "34", this, folder_.path().value());
  }

  void Activate(const std::string& token = "token") {
    sdk().activate("127.0.0.1", server_.port(), token, "a<&>b", "tenant");
  }

  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const base::FilePath& file : base::ListDirectory(folder_.path()))
      names.push_back(file.BaseName().value());
    return names;
  }

  std::vector<std::string> TakeCompletions() { return std::exchange(completions_, {}); }

  std::vector<int> TakeCommands() {
    received_ = server_.Order("commands");
    std::vector<int> codes;
    for (const json& command : received_) codes.push_back(command["command"]);
    return codes;
  }

  test_support::LocalServer server_{"device_management"};
  test_support::ScopedEnv trust_{"SSL_CERT_FILE", server_.ca_file()};
  test_support::ScopedEnv direct_{"no_proxy", "*"};
  test_support::TempDir folder_;
  std::vector<std::string> completions_;
  std::function<void()> on_completion_;
  std::string log_;
  json received_;
};

TEST_F(Management, ActivationReportsFactsAndAppliesPolicyWithoutLoggingTokens) {
  const std::string id_token(4096, 'T');
  Activate(id_token);

  EXPECT_THAT(TakeCompletions(), ElementsAre("pull 3 pull user profile successful", "pull 1 pull successful",
                                             "active 1 active successful"));
  ASSERT_THAT(TakeCommands(), ElementsAre(3001, 3102, 0, 5001, 3106, 3106));
  EXPECT_EQ(received_[0]["body"]["ClientIDInfo/IdToken"], id_token);
  EXPECT_EQ(received_[0]["body"]["MobileIDInfo/UDID"], "a<&>b");
  EXPECT_GT(std::stol(received_[1]["body"]["DeviceUpdate/RamTotal"].get<std::string>()), 0);
  EXPECT_EQ(received_[3]["body"]["header"]["extend"]["action"], "FULL_SYNC");
  EXPECT_EQ(received_[5]["body"]["Push/flownum"], "policy-3");

  EXPECT_EQ(sdk().getWatermarkConfig(),
            R"({"watermark":{"fontSize":14,"userName":"李伟","account":"0142"}})");
  EXPECT_TRUE(sdk().containsSensitiveWords("这是机密") && sdk().containsSensitiveWords("a secret report"));
  EXPECT_FALSE(sdk().containsSensitiveWords("a secre机"));

  const std::string logs = log_ + folder_.Read("PalvexSDK.log");
  EXPECT_THAT(logs, HasSubstr("<IdToken>***</IdToken>"));
  EXPECT_THAT(logs, testing::Not(testing::AnyOf(HasSubstr("TTTT"),
                                                HasSubstr(server_.Order("tokens")[0].get<std::string>()))));
  using std::filesystem::perms;
  EXPECT_EQ(std::filesystem::status(folder_.Path("PXVeltrane.data").value()).permissions(),
            perms::owner_read | perms::owner_write);
}

TEST_F(Management, ARestartSyncsAndStillAnswersOnceTheServerIsGone) {
  Activate();
  TakeCommands();
  Restart();
  EXPECT_THAT(TakeCommands(), ElementsAre(3102, 0, 5001, 3106, 3106));

  server_.Order("publish", Words({"newer"}));
  sdk().processPushJson("");
  ASSERT_THAT(TakeCommands(), ElementsAre(5001, 3106));
  EXPECT_EQ(received_[0]["body"]["body"]["maxCmdNum"], 3);

  server_.process().CloseInput();
  server_.process().Wait();
  TakeCompletions();
  Restart();
  EXPECT_THAT(TakeCompletions(),
              ElementsAre("pull 2 pull user profile empty response", "pull 0 pull empty response"));
  EXPECT_TRUE(sdk().containsSensitiveWords("newer") && !sdk().containsSensitiveWords("secret"));
  sdk().bindAccount(kAccount + 1);
  EXPECT_FALSE(sdk().containsSensitiveWords("newer"));
  EXPECT_EQ(sdk().getWatermarkConfig(), "");
}

TEST_F(Management, TheStateFollowsTheFolderAndMayBeBoundAfterInit) {
  Activate();
  const std::string state = folder_.Read("PXVeltrane.data");
  TakeCommands();
  EmmSdk::freeInstance();
  sdk().init("", "", "", this, folder_.path().value());
  EXPECT_FALSE(sdk().containsSensitiveWords("secret"));
  sdk().bindAccount(kAccount);
  EXPECT_TRUE(sdk().containsSensitiveWords("secret"));

  const test_support::TempDir other;
  sdk().init("", "", "", this, other.path().value());
  EXPECT_FALSE(sdk().containsSensitiveWords("secret"));
  sdk().processPushJson("");
  sdk().logout();
  EXPECT_THAT(TakeCommands(), ElementsAre());
  EXPECT_EQ(folder_.Read("PXVeltrane.data"), state);
}

// The exported header pairs keep their first token for the process; a profile request carries the client UID
// of the activation that is stored, or a second activation would ask for the first one's profile.
TEST_F(Management, EachActivationsProfileRequestCarriesItsOwnClientUid) {
  std::vector<std::string> sent;
  for (int activation = 0; activation < 2; ++activation) {
    Activate();
    ASSERT_THAT(TakeCommands(), testing::Contains(0));
    for (const json& command : received_) {
      if (command["command"] == 0) sent.push_back(command["body"]["token"]);
    }
    sdk().logout();
  }
  EXPECT_EQ(json(sent), server_.Order("tokens"));
}

TEST_F(Management, ATokenThatWouldBreakItsHeaderLineIsNotSent) {
  server_.Order(
      "script",
      {{"path", kCommandPath},
       {"body", "<R><OperID><Result>1</Result><ClientUID>a&#13;&#10;X: 1</ClientUID></OperID></R>"}});
  Activate();
  EXPECT_THAT(TakeCommands(), ElementsAre(3102, 5001));
  EXPECT_THAT(TakeCompletions(), testing::Contains("pull 2 pull user profile empty response"));
}

TEST_F(Management, ATokenThatTheServerEchoesReachesNoLogAndNoConsole) {
  server_.Order("script", {{"path", kCommandPath}, {"status", 401}, {"body", "expired: id-token-1"}});
  Activate("id-token-1");
  Activate();
  const std::string token = server_.Order("tokens")[0];
  server_.Order("script", {{"path", kCommandPath},
                           {"skip", 1},
                           {"body", "<R><OperID><Result>4</Result><Message>who is " + token +
                                        "?</Message></OperID></R>"}});
  const json settings = {{"udid", token}, {"ClientUID", token}};
  server_.Order("publish",
                {{"body", {{"type", "APP_CONFIG"}, {"wrappingConf", {{"windowsWrappConf", settings}}}}}});
  testing::internal::CaptureStdout();
  sdk().processPushJson("");
  const std::string watermark = sdk().getWatermarkConfig();
  const std::string console = testing::internal::GetCapturedStdout();

  EXPECT_THAT(watermark, HasSubstr(token));
  EXPECT_THAT(console + log_ + folder_.Read("PalvexSDK.log"),
              testing::Not(testing::AnyOf(HasSubstr(token), HasSubstr("id-token-1"))));
  EXPECT_THAT(log_, HasSubstr("Upload pull response failed : 4 message: who is ***?"));
}

TEST_F(Management, ANewActivationUsesItsOwnTokenAndARevokedOneEndsAtStartUp) {
  on_completion_ = [] { sdk().logout(); };
  Activate();
  EXPECT_EQ(folder_.Read("PXVeltrane.data"), "");
  TakeCommands();
  Activate();
  TakeCommands();
  EXPECT_EQ(received_[2]["body"]["token"], server_.Order("tokens")[1]);

  server_.Order("revoke");
  sdk().processPushJson("");
  EXPECT_TRUE(sdk().containsSensitiveWords("secret"));
  Restart();
  EXPECT_FALSE(sdk().containsSensitiveWords("secret"));
  EXPECT_FALSE(base::PathExists(folder_.Path("PXVeltrane.data")));
}

// Only a successful answer that asks for a new activation ends the stored one.
TEST_F(Management, ABusyServerAtStartUpKeepsTheActivationAndTheHostLearnsThatThePullFailed) {
  Activate();
  const std::string state = folder_.Read("PXVeltrane.data");
  const struct {
    int status;
    const char* body;
  } busy[] = {
      {503, R"({"code":"503","message":"busy"})"}, {200, R"({"code":"500"})"}, {200, R"({"result":2.5})"}};
  for (const auto& [status, body] : busy) {
    // The device facts go first; the policy pull is the second command on the path.
    server_.Order("script", {{"path", kCommandPath}, {"skip", 1}, {"status", status}, {"body", body}});
    TakeCompletions();
    Restart();
    EXPECT_THAT(TakeCompletions(), testing::Contains("pull 0 pull empty response")) << body;
    EXPECT_EQ(folder_.Read("PXVeltrane.data"), state) << body;
    EXPECT_TRUE(sdk().containsSensitiveWords("这是机密")) << body;
    EXPECT_THAT(sdk().getWatermarkConfig(), HasSubstr("fontSize")) << body;
  }
}

// A revoked device may be told so with an error status; only a busy server's answer keeps the state.
TEST_F(Management, AnAnswerToActivateAgainAtStartUpEndsTheActivationWhateverItsStatus) {
  const struct {
    int status;
    const char* body;
    bool ends;
  } answers[] = {
      {200, R"({"result":2})", true}, {401, R"({"result":2})", true},    {403, R"({"result":2})", true},
      {503, R"({"result":2})", true}, {503, R"({"code":"503"})", false},
  };
  for (const auto& [status, body, ends] : answers) {
    Activate();
    const std::string state = folder_.Read("PXVeltrane.data");
    ASSERT_TRUE(sdk().containsSensitiveWords("这是机密"));
    server_.Order("script", {{"path", kCommandPath}, {"skip", 1}, {"status", status}, {"body", body}});
    TakeCompletions();
    Restart();
    const std::string row = std::to_string(status) + " " + body;
    EXPECT_EQ(base::PathExists(folder_.Path("PXVeltrane.data")), !ends) << row;
    if (!ends) {
      EXPECT_EQ(folder_.Read("PXVeltrane.data"), state) << row;
    }
    EXPECT_EQ(sdk().containsSensitiveWords("这是机密"), !ends) << row;
    EXPECT_EQ(sdk().getWatermarkConfig().empty(), ends) << row;
    EXPECT_EQ(testing::Value(TakeCompletions(), testing::Contains("pull 0 pull empty response")), !ends)
        << row;
  }
}

TEST_F(Management, AnErrorStatusIsAFailureWhateverItsBodySays) {
  server_.Order("script", {{"path", kCommandPath}, {"status", 500}, {"body", kActivated}});
  Activate();
  EXPECT_THAT(TakeCompletions(), ElementsAre("active 0 active failed: empty response"));
  EXPECT_FALSE(base::PathExists(folder_.Path("PXVeltrane.data")));
  EXPECT_EQ(sdk().getWatermarkConfig(), "");
}

TEST_F(Management, AServerThatIsNotTrustedNeverSeesTheToken) {
  test_support::LocalServer misnamed("device_management", {"--certificate-for", "other.invalid"});
  const test_support::ScopedEnv trust("SSL_CERT_FILE", misnamed.ca_file());
  Activate();
  sdk().activate("127.0.0.1", misnamed.port(), "token", "device", "tenant");

  EXPECT_THAT(TakeCompletions(),
              testing::AllOf(testing::SizeIs(2), testing::Each("active 0 active failed: empty response")));
  EXPECT_TRUE(server_.Order("requests").empty() && misnamed.Order("requests").empty());
}

TEST_F(Management, NoBadAnswerActivates) {
  const auto group = [](const std::string& inside) { return "<R><OperID>" + inside + "</OperID></R>"; };
  std::string deep;
  while (deep.size() < 300'000) deep += "<a>";
  for (const std::string& body :
       {std::string("<html>Bad Gateway</html>"), group("<Result>1</Result><ClientUID/>"),
        group("<Result>yes</Result><ClientUID>u</ClientUID>"),
        std::string("<R><OperID><Result>1</Result><ClientUID>cut sh"), deep}) {
    server_.Order("script", {{"path", kCommandPath}, {"body", body}});
    Activate();
    EXPECT_THAT(TakeCompletions(), ElementsAre("active 0 active failed: no result")) << body.substr(0, 80);
  }
  Activate("refused");
  EXPECT_THAT(TakeCompletions(), ElementsAre("active 7 token refused"));
  std::filesystem::remove_all(folder_.path().value());
  Activate();
  EXPECT_THAT(TakeCompletions(), ElementsAre("active 0 active failed: save failed"));
}

TEST_F(Management, WideAnswersAreReadAndDeepOnesFailCleanly) {
  const std::string activated = "<OperID><Result>1</Result><ClientUID>u</ClientUID></OperID>";
  const std::string wide = Repeated("<Extra>x</Extra>", 10'000);
  const auto nested = [&](int depth) {
    return "<R>" + activated + Repeated("<a>", depth - 1) + Repeated("</a>", depth - 1) + "</R>";
  };
  const struct {
    std::string body;
    const char* completion;
  } answers[] = {
      {"<R>" + wide + activated + wide + "</R>", "active 1 active successful"},
      {"<R><!--" + Repeated("<a>", 2'100) + "-->" + activated + "<Note><![CDATA[" + Repeated("<a>", 100'000) +
           "]]></Note></R>",
       "active 1 active successful"},
      {nested(256), "active 1 active successful"},
      {nested(257), "active 0 active failed: no result"},
      // TinyXML takes each lead byte with the three bytes after it, so these end tags never end anything.
      {R"(<?xml version="1.0" encoding="utf-8"?><R>)" + Repeated("<a>\u00f0</a", 100'000),
       "active 0 active failed: no result"},
  };
  for (const auto& [body, completion] : answers) {
    server_.Order("script", {{"path", kCommandPath}, {"body", body}, {"encoding", "latin-1"}});
    Activate();
    EXPECT_THAT(TakeCompletions(), testing::Contains(completion)) << body.substr(0, 80);
    sdk().logout();
  }
}

TEST_F(Management, AnAnswerAboveSixteenMiBFailsItsCommandAsItArrives) {
  for (const bool chunked : {false, true}) {
    server_.Order("script", {{"path", kCommandPath},
                             {"body", kActivated},
                             {"pad", kLargestAnswer + 1 - std::strlen(kActivated)},
                             {"chunked", chunked}});
    Activate();
    EXPECT_THAT(TakeCompletions(), ElementsAre("active 0 active failed: empty response")) << chunked;
  }

  Activate();
  TakeCompletions();
  const std::string policy = json({{"result", 1}, {"commands", {Words({"padded"})}}}).dump();
  for (const bool chunked : {false, true}) {
    server_.Order("script", {{"path", kCommandPath},
                             {"body", policy},
                             {"pad", kLargestAnswer + 1 - policy.size()},
                             {"chunked", chunked}});
    sdk().processPushJson("");
    EXPECT_THAT(TakeCompletions(), ElementsAre("pull 0 pull empty response")) << chunked;
    EXPECT_FALSE(sdk().containsSensitiveWords("padded"));
  }
  server_.Order("script",
                {{"path", kCommandPath}, {"body", policy}, {"pad", kLargestAnswer - policy.size()}});
  sdk().processPushJson("");
  EXPECT_TRUE(sdk().containsSensitiveWords("padded"));
}

TEST_F(Management, ALogLineCarriesAtMostTheFirstFourKiBOfABody) {
  const std::string logged =
      "<R><OperID><Result>1</Result><ClientUID>***</ClientUID></OperID></R>" + std::string(100'000, ' ');
  server_.Order("script", {{"path", kCommandPath}, {"body", kActivated}, {"pad", 100'000}});
  Activate();
  ASSERT_THAT(TakeCompletions(), testing::Contains("active 1 active successful"));

  const std::string line =
      logged.substr(0, 4096) + " [cut, " + std::to_string(logged.size()) + " bytes in all]";
  EXPECT_THAT(log_, HasSubstr("[PXVeltraneSDK]" + line + "\n"));
  EXPECT_THAT(folder_.Read("PalvexSDK.log"), HasSubstr("] " + line + "\r\n"));
}

TEST_F(Management, TheStoredStateIsFoundByWhicheverCallComesFirst) {
  sdk().bindAccount(0);
  Activate();
  const std::function<bool()> first_calls[] = {
      [] { return sdk().containsSensitiveWords("secret"); },
      [] { return !sdk().getWatermarkConfig().empty(); },
      [] {
        sdk().bindAccount(0);
        return sdk().containsSensitiveWords("secret");
      },
  };
  for (const auto& first_call : first_calls) {
    EmmSdk::freeInstance();
    EXPECT_TRUE(first_call());
  }

  EmmSdk::freeInstance();
  const std::string state = folder_.Path("PXVeltrane.data").value();
  std::filesystem::remove(state);
  std::filesystem::create_directory(state);
  // A state that is there but cannot be read fails closed, never as "not found".
  EXPECT_TRUE(sdk().containsSensitiveWords("harmless"));
  EXPECT_THAT(folder_.Read("PalvexSDK.log"), HasSubstr("Is a directory"));
  EmmSdk::freeInstance();
  std::filesystem::remove(state);
  EXPECT_FALSE(sdk().containsSensitiveWords("secret"));
}

TEST_F(Management, AFailedPullOrSaveKeepsTheStateAndAcknowledgesNothing) {
  Activate();
  const std::string state = folder_.Read("PXVeltrane.data");
  TakeCompletions();
  for (const char* body : {"<html>Bad Gateway</html>", "[1]", R"({"code": 5})", ""}) {
    server_.Order("script", {{"path", kCommandPath}, {"body", body}});
    sdk().processPushJson("");
    EXPECT_THAT(TakeCompletions(), ElementsAre("pull 0 pull empty response")) << body;
  }

  // The write of the larger state stops part-way, as on a full disk or at a kill.
  server_.Order("publish", Words({std::string(1 << 20, 'w')}));
  TakeCommands();
  rlimit original{};
  ::getrlimit(RLIMIT_FSIZE, &original);
  const rlimit small{1 << 19, original.rlim_max};
  std::signal(SIGXFSZ, SIG_IGN);
  ::setrlimit(RLIMIT_FSIZE, &small);
  sdk().processPushJson("");
  ::setrlimit(RLIMIT_FSIZE, &original);

  EXPECT_THAT(TakeCompletions(), ElementsAre("pull 0 pull failed: save failed"));
  EXPECT_THAT(TakeCommands(), ElementsAre(5001));
  EXPECT_EQ(folder_.Read("PXVeltrane.data"), state);
  sdk().processPushJson("");
  EXPECT_THAT(TakeCommands(), ElementsAre(5001, 3106));
}

// Each save of the state is a write of its own, in a child process that is killed at a random moment of it.
TEST_F(Management, AKilledSaveLeavesTheOldOrNewStateAndNoCopyOfTheTokenPastTheNextLoadOrLogout) {
  std::mt19937 random(20);
  const auto kill_a_saver = [&] {
    const pid_t saver = ::fork();
    if (saver == 0) {
      for (;;) sdk().processUserProfile();
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution(0, 20'000)(random)));
    ::kill(saver, SIGKILL);
    ::waitpid(saver, nullptr, 0);
    return Files().size() - 2;
  };

  Activate();
  size_t copies = 0;
  for (int kills = 1; kills <= 200; ++kills) {
    copies += kill_a_saver();
    EmmSdk::freeInstance();
    sdk().bindAccount(kAccount);
    ASSERT_TRUE(sdk().containsSensitiveWords("这是机密"));
    ASSERT_THAT(Files(), ElementsAre("PXVeltrane.data", "PalvexSDK.log"))
        << copies << " copies after " << kills << " kills";
  }
  for (int kills = 1; kills <= 50; ++kills) {
    copies += kill_a_saver();
    sdk().logout();
    ASSERT_THAT(Files(), ElementsAre("PalvexSDK.log")) << copies << " copies after " << kills << " kills";
    Activate();
  }
}

TEST_F(Management, TheUsersOwnFilesBesideTheStateSurviveSavesLoadsAndLogout) {
  const std::vector<std::string> own = {"PXVeltrane.data.202612", "PXVeltrane.data.backup",
                                        "PXVeltrane.data.orig01"};
  for (const std::string& name : own) folder_.Write(name, name);
  Activate();
  Restart();
  sdk().processPushJson("");
  sdk().logout();
  std::vector<std::string> expected = own;
  expected.push_back("PalvexSDK.log");
  EXPECT_THAT(Files(), testing::ElementsAreArray(expected));
  for (const std::string& name : own) EXPECT_EQ(folder_.Read(name), name);
}

TEST_F(Management, QuestionsAreAnsweredWhileAPullWaitsForTheServer) {
  Activate();
  TakeCommands();
  server_.Order("stall", {{"stalled", true}});
  std::atomic<bool> pulled = false;
  std::thread pull([&] {
    sdk().processPushJson("");
    pulled = true;
  });
  EXPECT_TRUE(test_support::WaitUntil([&] { return !TakeCommands().empty(); }));
  EXPECT_TRUE(sdk().containsSensitiveWords("secret"));
  EXPECT_NE(sdk().getWatermarkConfig(), "");
  EXPECT_FALSE(pulled);
  server_.Order("stall", {{"stalled", false}});
  pull.join();
}

// Before the first `init` there is no data folder, and the working directory is nobody's choice: the calls
// write nothing there and send nothing, and only the bound account carries over to the state that `init`
// loads.
TEST(BeforeInit, CallsWriteNothingAndSendNothingButTheBoundAccountCounts) {
  test_support::LocalServer server("device_management");
  const test_support::ScopedEnv trust("SSL_CERT_FILE", server.ca_file());
  const test_support::ScopedEnv direct("no_proxy", "*");
  const test_support::TempDir working, data;
  data.Write(
      "PXVeltrane.data",
      json({{"activate",
             {{"udid", "u"}, {"serverIp", "127.0.0.1"}, {"port", server.port()}, {"accountId", kAccount}}}})
          .dump());
  const std::filesystem::path started = std::filesystem::current_path();
  std::filesystem::current_path(working.path().value());

  EmmSdk& sdk = *EmmSdk::shareInstance();
  sdk.bindAccount(kAccount);
  sdk.activate("127.0.0.1", server.port(), "token", "device", "tenant");
  sdk.processPushJson("");
  sdk.processUserProfile();
  sdk.logout();
  EXPECT_EQ(sdk.getWatermarkConfig(), "");
  EXPECT_FALSE(sdk.containsSensitiveWords("secret"));
  EXPECT_EQ(sdk.getQuvid(), "");
  _NDBGINFO("a line", 0);
  EXPECT_TRUE(server.Order("commands").empty());
  EXPECT_TRUE(base::ListDirectory(working.path()).empty());

  sdk.init("org.example", "1.2", "34", nullptr, data.path().value());
  std::vector<int> synced;
  for (const json& command : server.Order("commands")) synced.push_back(command["command"]);
  EXPECT_THAT(synced, ElementsAre(3102, 0, 5001));
  EXPECT_EQ(sdk.getQuvid().size(), 64u);
  EXPECT_TRUE(base::ListDirectory(working.path()).empty());
  EXPECT_THAT(data.Read("PalvexSDK.log"), HasSubstr("EmmSdk::init --- Begin"));
  EmmSdk::freeInstance();
  std::filesystem::current_path(started);
}

}  // namespace
