#include <gmock/gmock.h>

#include "support/call_fixture.h"

namespace taurel_testing {
namespace {

using nlohmann::json;

/// Speaks the signalling by hand.
class Caller {
 public:
  explicit Caller(const json& server)
      : socket_(server.at("url"), server.at("ca_file"), [this](const std::string& text) {
          const json message = json::parse(text);
          received_.Note((message.contains("response") ? "response " : "request ") + text);
        }) {}

  json Ask(const std::string& type, const json& body, const std::string& request_id = "") {
    const auto count = received_.Lines("response").size() + 1;
    socket_.Send(json{
        {"topic", type == "register" ? "ws_meeting" : "media"},
        {"messageType", type},
        {"requestId", request_id.empty() ? type + body.dump() : request_id},
        {"body",
         body}}.dump());
    return Nth("response ", count);
  }

  json Enter(const std::string& member) {
    Ask("register", {{"memberUuid", member}});
    return Ask("create", {{"room", 1}, {"participant", member}, {"gzipSdp", true}});
  }

  json Nth(const std::string& prefix, std::size_t count) {
    return received_.WaitFor(prefix, count)
               ? json::parse(received_.Lines(prefix)[count - 1].substr(prefix.size()))
               : json();
  }

 private:
  Recorder received_;
  WebSocket socket_;
};

using MediaServer = CallFixture;

TEST_F(MediaServer, ASessionResumesOnANewSocketAndMissesNoNotice) {
  Caller first(server_.facts());
  const json sid = first.Enter("ann")["body"]["sid"];
  Order("drop_socket", kAnn);
  Order("notify", kAnn, {{"body", {{"type", "netGrade"}, {"grade", 2}}}});

  Caller thief(server_.facts());
  EXPECT_NE(thief.Ask("register", {{"memberUuid", "eve"}, {"sid", sid}})["body"]["sid"], sid);
  EXPECT_EQ(thief.Ask("info", {{"type", "attach"}})["responseCode"], 404);

  Caller second(server_.facts());
  const json registered = second.Ask("register", {{"memberUuid", "ann"}, {"sid", sid}});
  EXPECT_EQ(registered["topic"], "ws_meeting");
  EXPECT_EQ(registered["body"]["sid"], sid);
  EXPECT_EQ(second.Ask("info", {{"type", "attach"}})["responseCode"], 200);
  EXPECT_EQ(second.Nth("request ", 1)["body"], (json{{"type", "netGrade"}, {"grade", 2}, {"sid", sid}}));
}

TEST_F(MediaServer, EveryOfferIsAnsweredAndARepeatChangesNothing) {
  Recorder recorder;
  const auto engine = stage_.factory().CreatePeerConnection(nullptr, 0, &recorder, nullptr, true);
  const json old_offer = {{"jsep", {{"sdp", recorder.MakeOffer(*engine)}}}};
  const json restart = {{"jsep", {{"sdp", recorder.MakeOffer(*engine, {1, 1, true, true})}}},
                        {"streams", {"gone"}}};
  Caller ann(server_.facts());
  ann.Enter("ann");

  const json answer = ann.Ask("invite", old_offer, "1");
  EXPECT_EQ(answer["body"]["jsep"]["gzip"], true);
  EXPECT_EQ(ann.Ask("unsubscribe", restart)["body"]["jsep"]["type"], "answer");
  EXPECT_EQ(ann.Ask("invite", old_offer, "1"), answer);
  EXPECT_EQ(ServerView(kAnn)["ice_generations"], 2);
}

TEST_F(MediaServer, RefusesWhatItCannotServe) {
  server_.Order("media_configure", {{"room_capacity", 1}});
  Caller ann(server_.facts());
  Caller bob(server_.facts());
  EXPECT_EQ(ann.Ask("register", json::object())["responseCode"], 401);
  EXPECT_EQ(ann.Enter("ann")["responseCode"], 200);
  EXPECT_EQ(ann.Ask("invite", {{"jsep", {{"sdp", "v=0"}}}})["responseCode"], 400);
  EXPECT_EQ(bob.Enter("bob")["responseCode"], 432);
  EXPECT_EQ(bob.Ask("create", {{"room", 1}, {"participant", "ann"}})["responseCode"], 403);
  EXPECT_EQ(ann.Ask("hangup", json::object())["responseCode"], 200);
  EXPECT_EQ(bob.Enter("bob")["responseCode"], 200);
}

}  // namespace
}  // namespace taurel_testing
