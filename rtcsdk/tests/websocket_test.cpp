#include <dlfcn.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <netdb.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>

#include "base/scoped_fd.h"
#include "rtcsdk/media_connection.h"
#include "rtcsdk/websocket_client.h"
#include "support/event_log.h"
#include "support/log_folder.h"
#include "testing/local_server.h"
#include "testing/scoped_env.h"
#include "testing/temp_dir.h"

namespace {

constexpr std::string_view kStalledName = "stalled.invalid";
constexpr std::string_view kUnknownName = "unknown.invalid";
std::atomic<bool> lookup_stalled{false};

}  // namespace

// Stands in for the name server, of which one name never gets an answer.
extern "C" __attribute__((visibility("default"))) int getaddrinfo(const char* name, const char* service,
                                                                  const addrinfo* hints, addrinfo** result) {
  if (name && name == kUnknownName) return EAI_NONAME;
  while (name && name == kStalledName) {
    lookup_stalled = true;
    ::pause();
  }
  return reinterpret_cast<decltype(&getaddrinfo)>(::dlsym(RTLD_NEXT, "getaddrinfo"))(name, service, hints,
                                                                                     result);
}

namespace {

using namespace OVRTCMediaSdk;
using namespace rtcsdk_test;
using nlohmann::json;
using test_support::LocalServer;
using test_support::ScopedEnv;
using test_support::WaitUntil;
using testing::ElementsAre;

struct Owner : TransportCallback {
  void SetState(OVRTCMediaTransportState state) override { states.Add(state); }
  void ReceiveMessage(std::string message) override {
    if (message == "delete") client.reset();
    messages.Add(std::move(message));
  }

  OVRTCMediaTransportState Connect(const std::string& url, const char* channel = "channel") {
    client = std::make_unique<WebSocketPrivate>(this, channel, "canary");
    EXPECT_EQ(client->Connect(url), 0);
    return states.Await(1).at(0);
  }

  Recorder<OVRTCMediaTransportState> states;
  Recorder<std::string> messages;
  std::unique_ptr<WebSocketPrivate> client;
};

std::string UrlOf(const LocalServer& server, const std::string& host = "127.0.0.1") {
  return "wss://" + host + ":" + std::to_string(server.port()) + "/path";
}

class WebSocket : public testing::Test {
 protected:
  /// The server's record of a connection, once it holds `messages` messages.
  json Seen(std::size_t messages = 0, std::size_t connection = 0) {
    json all;
    EXPECT_TRUE(WaitUntil([&] {
      all = server.Order("connections");
      return all.size() > connection && all[connection]["messages"].size() >= messages;
    }));
    return all.at(connection);
  }

  json Message(std::size_t index, std::size_t connection = 0) {
    return json::parse(Seen(index + 1, connection)["messages"].at(index).get<std::string>());
  }

  void Say(const std::string& text) { server.Order("send", {{"text", text}}); }

  void Respond(json request, int code, const json& body = json::object()) {
    request.update({{"response", true}, {"responseCode", code}, {"responseMsg", "why"}, {"body", body}});
    Say(request.dump());
  }

  void StartSession() {
    const json reg_info = {{"memberUuid", "alice"}, {"token", "top-secret"}};
    connection = std::make_unique<OVRTCMediaConnection>(
        json{{"rtcWsRegInfo", {{"rtcserverWsUrl", UrlOf(server)}, {"regInfo", reg_info}}},
             {"bizInfo", {{"traceId", "trace"}}}},
        kConnectionModeCreate, true, true, nullptr, true);
    connection->connect(&events);
  }

  LogFolder log;
  LocalServer server{"scripted_socket"};
  ScopedEnv trust{"SSL_CERT_FILE", server.ca_file()};
  Owner owner;
  EventLog events;
  std::unique_ptr<OVRTCMediaConnection> connection;
};

TEST_F(WebSocket, CarriesFramesAndFlushesThemWhenDeletedAfterDisConnect) {
  ASSERT_EQ(owner.Connect(UrlOf(server, "localhost"), "_meetingcontrol_channel_"), kTransportOpened);
  const json opened = Seen();
  EXPECT_EQ(opened["server_name"], "localhost");
  EXPECT_EQ(opened["headers"]["User-Agent"], "WebSocket++/0.8.1");
  EXPECT_EQ(opened["headers"]["gateWay-gray"], "canary");
  Say("你好");
  server.Order("send", {{"hex_bytes", "01ab"}});
  EXPECT_THAT(owner.messages.Await(2), ElementsAre("你好", "01 AB "));

  owner.client->Send("last words");
  owner.client->DisConnect();
  owner.client.reset();
  EXPECT_EQ(Seen(1)["messages"], json::array({"last words"}));
  EXPECT_TRUE(WaitUntil([&] { return Seen()["close_code"] == 1000; }));
  EXPECT_THAT(owner.states.All(), ElementsAre(kTransportOpened));
}

TEST_F(WebSocket, RefusesAForeignAuthorityAndAWrongName) {
  LocalServer stranger("scripted_socket", {"--certificate-for", "127.0.0.1"});
  EXPECT_EQ(Owner().Connect(UrlOf(stranger)), kTransportFailed);
  {
    const ScopedEnv trust_stranger("SSL_CERT_FILE", stranger.ca_file());
    EXPECT_EQ(Owner().Connect(UrlOf(stranger, "localhost")), kTransportFailed);
  }
  LocalServer misnamed("scripted_socket", {"--certificate-for", "localhost"});
  const ScopedEnv trust_misnamed("SSL_CERT_FILE", misnamed.ca_file());
  EXPECT_EQ(Owner().Connect(UrlOf(misnamed)), kTransportFailed);
  EXPECT_TRUE(stranger.Order("connections").empty());
  EXPECT_EQ(Owner().Connect(UrlOf(misnamed, "localhost")), kTransportOpened);
}

TEST_F(WebSocket, MayBeDeletedFromItsOwnCallback) {
  ASSERT_EQ(owner.Connect(UrlOf(server)), kTransportOpened);
  EXPECT_FALSE(Seen()["headers"].contains("gateWay-gray"));
  Say("delete");
  EXPECT_THAT(owner.messages.Await(1), ElementsAre("delete"));
  EXPECT_TRUE(WaitUntil([&] { return !Seen()["close_code"].is_null(); }));
}

TEST_F(WebSocket, ClosesProperlyWhenTheProcessExitsRightAfterItsCallbackDeletedIt) {
  struct Leaver : Owner {
    void SetState(OVRTCMediaTransportState state) override {
      client->Send("last words");
      client->DisConnect();
      client.reset();
      states.Add(state);
      // The frames leave only after this call, by when the process is exiting.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
  } leaver;
  EXPECT_EXIT(std::exit(leaver.Connect(UrlOf(server))), testing::ExitedWithCode(kTransportOpened), "");
  EXPECT_EQ(Seen(1)["messages"], json::array({"last words"}));
  EXPECT_TRUE(WaitUntil([&] { return Seen()["close_code"] == 1000; }));
}

TEST_F(WebSocket, DeletionLeavesNoThreadBehindInsideTheTlsLibrary) {
  const test_support::TempDir folder;
  const std::string slow_file = folder.path().Append("authorities").value();
  ASSERT_EQ(::mkfifo(slow_file.c_str(), 0600), 0);
  const ScopedEnv slow_trust("SSL_CERT_FILE", slow_file);
  owner.client = std::make_unique<WebSocketPrivate>(&owner, "channel", "");
  owner.client->Connect(UrlOf(server));

  base::ScopedFd being_read(::open(slow_file.c_str(), O_WRONLY | O_CLOEXEC));
  const auto deleted = std::async(std::launch::async, [&] { owner.client.reset(); });
  EXPECT_EQ(deleted.wait_for(std::chrono::seconds(1)), std::future_status::timeout);
  being_read.reset();
}

TEST_F(WebSocket, AnUnreachableServerFailsAndAStalledLookupHoldsNobodyUp) {
  for (const std::string_view host : {kUnknownName, std::string_view("127.0.0.1:1"), kStalledName}) {
    EXPECT_EQ(Owner().Connect("wss://" + std::string(host)), kTransportFailed) << host;
  }

  lookup_stalled = false;
  owner.client = std::make_unique<WebSocketPrivate>(&owner, "channel", "");
  owner.client->Connect("wss://" + std::string(kStalledName));
  ASSERT_TRUE(WaitUntil([] { return lookup_stalled.load(); }));
  owner.client.reset();
}

TEST_F(WebSocket, RegistersAgainWithTheSessionIdAfterADrop) {
  StartSession();
  json first = Message(0);
  EXPECT_EQ(first["topic"], "ws_meeting");
  EXPECT_EQ(first["from"], json({{"sessionId", "alice"}}));
  EXPECT_EQ(first["body"]["token"], "top-secret");
  EXPECT_TRUE(first["bornTime"].is_string());
  Respond(first, 200, {{"sid", "s1"}, {"token", "top-secret"}});
  EXPECT_EQ(Message(1)["messageType"], "create");

  server.Order("drop");
  const json second = Message(0, 1);
  EXPECT_EQ(second["body"]["sid"], "s1");
  Respond(second, 200, {{"sid", "s1"}});
  EXPECT_EQ(Message(1, 1)["body"]["type"], "attach");
  EXPECT_EQ(Message(2, 1)["requestId"], Message(1)["requestId"]);

  connection->hangUp();
  connection->disconnect();
  EXPECT_EQ(Message(3, 1)["body"]["cause"], "NORMAL_CLEARING");
  EXPECT_TRUE(log.Mentions("send register message"));
  EXPECT_FALSE(log.Mentions("top-secret"));
}

TEST_F(WebSocket, GivesUpAtTheFifteenthRefusalInARow) {
  StartSession();
  const json request = Message(0);
  for (int refusals = 0; refusals < 14; ++refusals) Respond(request, 401);
  Respond(request, 200, {{"sid", "s1"}});
  for (int refusals = 0; refusals < 14; ++refusals) Respond(request, 402);
  Respond(request, 403);

  EXPECT_THAT(events.Await(kRTCEventHangupWithInfo),
              ElementsAre(R"({"body":{"causeCode":10001},"responseCode":403,"responseMsg":"why"})"));
  EXPECT_EQ(events.Of(kRTCEventSignalState).back(),
            R"({"errCode":"511","errMsg":"Pelmor Ws Register Failed"})");
}

TEST_F(WebSocket, MalformedMessagesLeaveTheSessionAlive) {
  StartSession();
  Respond(Message(0), 200, {{"sid", "s1"}});
  Respond(Message(1), 200);  // Or "create" would be sent again while a slow build parses.
  const auto info = [](const std::string& body) {
    return R"({"topic":"media","messageType":"info","requestId":"bad","body":)" + body + "}";
  };
  const std::string unanswerable[] = {
      "not json",
      "[1]",
      json(50000, json::object()).dump(),
      std::string(200000, '[') + std::string(200000, ']'),
      info(std::string(200000, '[') + std::string(200000, ']')),
      R"({"topic":7})",
      R"({"topic":"ws_meeting","responseCode":"200"})",
      R"({"topic":"media","response":"yes","responseCode":500,"requestId":"x"})",
      R"({"topic":"media","response":true,"responseCode":"500","requestId":"x"})",
      R"({"topic":"media","response":true,"responseCode":200,"requestId":"x","messageType":"invite","body":{"jsep":4}})",
      R"({"topic":"media","messageType":"hangup","requestId":[]})",
  };
  const std::string answerable[] = {
      info("3"),
      info(R"({"type":"newStream","streams":{}})"),
      info(R"({"type":"newStream","streams":[{"id":1,"display":"","mtype":""}]})"),
      info(R"({"type":"removeStream"})"),
      info(R"({"type":"netGrade","sid":"s","stream":"a","grade":"2"})"),
      info(R"({"type":"netWeak","sid":"s","stream":"a","weak":true,"status":""})"),
      R"({"topic":"media","messageType":"invite","requestId":"bad",
          "body":{"jsep":{"type":"answer","sdp":"H4sI","gzip":true,"sdpLen":1e15}}})",
  };
  for (const std::string& text : unanswerable) Say(text);
  for (const std::string& text : answerable) Say(text);
  Say(info(R"({"type":"netGrade","sid":"s","stream":"a","grade":2})"));

  EXPECT_THAT(events.Await(kRTCEventNetGrade), ElementsAre("s a 2"));
  const std::size_t register_create_and_answers = 2 + std::size(answerable) + 1;
  EXPECT_EQ(Seen(register_create_and_answers)["messages"].size(), register_create_and_answers);
  std::size_t log_lines = 0;
  const std::string text = log.Text();
  for (std::size_t at = 0; (at = text.find("malformed message dropped", at + 1)) != std::string::npos;)
    ++log_lines;
  EXPECT_EQ(log_lines, std::size(unanswerable) + std::size(answerable));
}

TEST_F(WebSocket, TheConnectionMayBeDeletedInsideAHangupEvent) {
  events.reaction = [this](EventLog::Code event, const std::string&) {
    if (event == kRTCEventHangupWithInfo) connection.reset();
  };
  StartSession();
  Respond(Message(0), 200, {{"sid", "s1"}});
  Say(R"({"topic":"media","messageType":"hangup","requestId":"bye","body":{"causeCode":606}})");

  EXPECT_EQ(events.Await(kRTCEventHangupWithInfo).size(), 1u);
  EXPECT_EQ(Message(2)["requestId"], "bye");
  EXPECT_TRUE(WaitUntil([&] { return Seen()["close_code"] == 1000; }));
}

}  // namespace
