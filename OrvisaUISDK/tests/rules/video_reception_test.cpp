/*
 * Tests which video requests VideoReception sends to the server, and above all which ones it
 * leaves out. The fixture stands in for the server: it hands out a stream object per client and
 * logs requests as "id on", "id off" or "id hd". The identity of the stream object decides whether
 * an earlier request still counts, so replacing it with NewStream makes the client due for a new
 * one.
 */
#include "manager/meeting_rules/video_reception.h"

#include <gmock/gmock.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rules/online_roster.h"

namespace client_mirel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

/// Members 1 to 4 are online, and the server has sent their streams.
class VideoReceptionTest : public testing::Test {
 protected:
  VideoReceptionTest() { members_.Online(4); }
  OVFeedClient* Client(int number) { return members_.Client(number); }
  // Empties the log as it returns it, so each expectation covers the requests since the previous
  // call.
  std::vector<std::string> Requests() { return std::move(requests_); }
  /// A stream of its own for `client`, which the one before it, if any, does not outlive.
  void NewStream(const OVFeedClient* client) { streams_[client] = std::make_shared<int>(0); }

  OnlineRoster members_;
  std::map<const OVFeedClient*, std::shared_ptr<const void>> streams_;
  std::vector<std::string> requests_;
  VideoReception reception_{
      members_.roster,
      {
          [this](const OVFeedClient* client) {
            // The first lookup creates a stream and later ones return the same pointer.
            // try_emplace leaves an existing entry alone, so a null stored by a test stays null.
            return streams_.try_emplace(client, std::make_shared<int>(0)).first->second;
          },
          [this](OVFeedClient* client, bool on) {
            client->streamVideo = on;
            requests_.push_back(client->memberUserId + (on ? " on" : " off"));
          },
          [this](OVFeedClient* client) { requests_.push_back(client->memberUserId + " hd"); },
      }};
};

TEST_F(VideoReceptionTest, TheServerIsAskedOnceForEachStreamAndAgainOnlyForAChange) {
  // The flag already says "on", yet the first Receive must still send a request, because nothing
  // has been asked for on this stream.
  Client(2)->streamVideo = true;
  reception_.Receive(Client(2), true);
  reception_.Receive(Client(2), true);
  reception_.Receive(Client(2), false);
  EXPECT_THAT(Requests(), ElementsAre("2 on", "2 off"));

  NewStream(Client(2));
  reception_.Receive(Client(2), false);
  EXPECT_THAT(Requests(), ElementsAre("2 off")) << "a new stream is asked for even if the flag agrees";
  reception_.Receive(Client(2), false);
  EXPECT_THAT(Requests(), IsEmpty()) << "the same stream announced again is not asked for again";

  // The user's own client and a client without a stream are both passed over.
  Client(3)->local = true;
  streams_[Client(4)] = nullptr;
  reception_.Receive(Client(3), true);
  reception_.Receive(Client(4), true);
  EXPECT_THAT(Requests(), IsEmpty());
}

TEST_F(VideoReceptionTest, APageReceivesItsTilesTheSharerAndTheLargeTileInHighDefinition) {
  GridRule::Page page;
  page.main_client = Client(1);
  page.small_clients = {Client(2)};
  reception_.ReceivePage(page, Client(3), nullptr);
  // Member 1 is the large tile, 2 a small one and 3 the sharer; member 4 is on none of these and
  // is switched off. The order of requests is left open.
  EXPECT_THAT(Requests(), UnorderedElementsAre("1 on", "2 on", "3 on", "4 off", "1 hd"));
  EXPECT_FALSE(Client(2)->b_close_stream_);
  EXPECT_FALSE(Client(3)->b_close_stream_);
  EXPECT_TRUE(Client(4)->b_close_stream_);

  reception_.ReceivePage(page, Client(3), nullptr);
  EXPECT_THAT(Requests(), IsEmpty());

  // A new stream has lost both earlier requests, so video and high definition are asked for again,
  // but for this client alone.
  NewStream(Client(1));
  reception_.ReceivePage(page, Client(3), nullptr);
  EXPECT_THAT(Requests(), ElementsAre("1 on", "1 hd"));
}

TEST_F(VideoReceptionTest, AShareShownLargeIsNotAskedForInHighDefinitionAndClearingStartsOver) {
  OVFeedClient* share = members_.Participant("screen-key-2");
  GridRule::Page page;
  page.main_client = share;
  reception_.ReceivePage(page, Client(2), share);
  // The large tile is the share itself, so no "hd" appears, and member 2 is received as the
  // sharer.
  EXPECT_THAT(Requests(), UnorderedElementsAre("1 off", "2 on", "3 off", "4 off"));

  // Members 3 and 4 were already off; their "off" is sent again below because Clear forgets what
  // has been asked for.
  reception_.Clear();
  page.main_client = Client(1);
  reception_.ReceivePage(page, nullptr, share);
  EXPECT_THAT(Requests(), UnorderedElementsAre("1 on", "2 off", "3 off", "4 off", "1 hd"));
}

}  // namespace
}  // namespace client_mirel
