#include <gmock/gmock.h>

#include "rtcsdk/signaling_connection.h"
#include "support/fake_transport.h"
#include "support/log_folder.h"
#include "support/signaling_listener.h"

namespace {

using namespace OVRTCMediaSdk;
using namespace rtcsdk_test;
using testing::ElementsAre;
using testing::IsEmpty;

class Signaling : public testing::Test, public SignalingListener {
 protected:
  void Establish() {
    transport.OpenAndRegister();
    transport.Respond(transport.sent.All().at(0));
    transport.sent.Clear();
    calls.Clear();
    states.Clear();
  }

  std::vector<std::string> SentTypes() const {
    std::vector<std::string> types;
    for (const Json& message : transport.sent.All())
      types.push_back(message["body"].value("type", message["messageType"]));
    return types;
  }

  LogFolder log;
  FakeTransport transport;
  OVRTCMediaSignalingConnection signaling{&transport, true, {{"token", "t"}}, {{"traceId", "trace"}},
                                          {{"h", 1}}, this};
};

TEST_F(Signaling, CreatesTheSessionOnceInTheServersEnvelope) {
  signaling.SendInviteMessageWithSDP("too early");
  transport.OpenAndRegister();
  signaling.Connect();
  ASSERT_THAT(SentTypes(), ElementsAre("create"));
  Json create = transport.sent.All()[0];
  transport.Respond(create);
  transport.Respond(create);
  EXPECT_THAT(calls.All(), ElementsAre("connected"));

  EXPECT_TRUE(create["bornTime"].is_number_integer());
  EXPECT_NE(create["messageId"], create["requestId"]);
  for (const char* fresh : {"bornTime", "messageId", "requestId"}) create.erase(fresh);
  EXPECT_EQ(create, R"({"bizHeader":{"h":1},"body":{"sid":"session-1","traceId":"trace","version":2},
      "encryptedBody":0,"from":{"clientType":"mediaSDK","sessionId":"session-1","version":"1.0.0"},
      "messageType":"create","to":{"sessionId":"system"},"topic":"media","traceId":"trace","version":"1.0"})"_json);
}

TEST_F(Signaling, AnswersEveryRequestAndPassesOnThoseItKnows) {
  Establish();
  for (const char* type :
       {"newStream", "removeStream", "ring", "netGrade", "netWeak", "closeVideo", "openVideo", "?"}) {
    transport.Request("info", {{"type", type}});
  }
  transport.Request("invite", {{"jsep", {{"type", "offer"}, {"sdp", "a"}}}});
  transport.Request("answer", {{"jsep", {{"type", "pranswer"}, {"sdp", "b"}}}});
  transport.Request("Hangup", nullptr);
  transport.Request("hangup", nullptr);
  transport.Request("info", {{"type", "netGrade"}});

  EXPECT_THAT(calls.All(),
              ElementsAre("added", "removed", "grade", "weak", "close", "open", "offer a", "no b", "hangup"));
  const std::vector<Json> answers = transport.sent.All();
  ASSERT_EQ(answers.size(), 12u);
  EXPECT_EQ(answers[0]["requestId"], "from-server");
  EXPECT_EQ(answers[0]["responseCode"], 200);
  EXPECT_EQ(answers[0]["body"]["body"]["type"], "newStream");
}

TEST_F(Signaling, AnErrorResponseEndsTheSessionButNotTheKeepalive) {
  Establish();
  signaling.SendModifyMessageWithSDP("", {{"display", "not UTF-8: \xff"}});
  transport.Respond(transport.sent.All().at(0), nullptr, 500);
  transport.Request("hangup", nullptr);
  signaling.HeartBeat();
  EXPECT_THAT(calls.All(), ElementsAre("error"));
  EXPECT_THAT(SentTypes(), ElementsAre("modify", "keepalive"));
}

TEST_F(Signaling, ResendsOnlyUnansweredRequestsInTheOrderMade) {
  Establish();
  signaling.HeartBeat();
  for (int stream = 0; stream < 8; ++stream)
    signaling.SendUnSubscribeMessageWithSDP("offer", std::to_string(stream));
  const std::vector<Json> first = transport.sent.All();
  transport.Respond(first[1], {{"jsep", {{"type", "answer"}, {"sdp", "good"}}}});
  transport.Respond(first[2],
                    {{"jsep", {{"type", "answer"}, {"sdp", "H4sI"}, {"gzip", true}, {"sdpLen", 1e12}}}});
  EXPECT_THAT(calls.All(), ElementsAre("answer good"));

  const std::vector<Json> all = transport.sent.Await(9 + 7);
  for (std::size_t index = 0; index < 7; ++index) {
    const Json& again = all.at(9 + index);
    for (const char* key : {"requestId", "messageId", "body"}) EXPECT_EQ(again[key], first[2 + index][key]);
    EXPECT_GT(again["bornTime"], first[2 + index]["bornTime"]);
  }
}

TEST_F(Signaling, RequestsOfAnOutageFollowAttachInOrder) {
  Establish();
  signaling.SendInviteMessageWithSDP("lost in flight");
  transport.sent.Clear();
  transport.Report(kTransportFailed);
  signaling.SendSubscribeMessageWithSDP("offer", {"bob"});
  signaling.HeartBeat();
  signaling.SendModifyMessageWithSDP("offer", nullptr);
  transport.Report(kTransportFailed);
  EXPECT_EQ(transport.connection_attempts, 2);
  EXPECT_THAT(states.Await(2), ElementsAre("307", "down"));

  transport.OpenAndRegister();
  EXPECT_EQ(transport.registrations.All().back(), Json({{"token", "t"}, {"sid", "session-1"}}));
  EXPECT_THAT(SentTypes(), ElementsAre("attach", "invite", "subscribe", "modify"));
  EXPECT_THAT(states.All(), ElementsAre("307", "down", "up", "registered"));
}

TEST_F(Signaling, DisConnectCancelsTheReconnectPause) {
  Establish();
  signaling.DisConnect();
  transport.Report(kTransportFailed);
  EXPECT_EQ(transport.connection_attempts, 0);
  EXPECT_THAT(states.All(), IsEmpty());
}

}  // namespace
