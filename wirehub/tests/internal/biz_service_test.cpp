/*
 * Runs the offering and the answering side of the channel service against each other over a
 * loopback port, both on the loop of one process-wide manager. Accept makes the answering side
 * listen, Dial makes the offering side connect, and Connect does both in that order. Callbacks
 * turn what happens into short strings in event queues, one for each side and one for the handler
 * that both share, and a test blocks on the next string to check order and outcome.
 */
#include <gtest/gtest.h>

#include <future>

#include "application/application.h"
#include "application/port_window.h"
#include "p2p/base/logging.h"
#include "p2p/net/event_loop.h"
#include "p2p/p2p_biz_manager.h"
#include "testing/wait.h"
#include "wirehub/ipc_shell_service.h"

namespace ipc_p2p::biz {
namespace {

using wirehub_test::Events;

constexpr int kBizType = 5;

struct RecordedAnswers : FakeMessageService {
  void SendAnswer(const idl::P2PAnswer& answer) override {
    events("sent " + std::to_string(answer.result_code) + " to " + answer.recipient);
  }
  Events events;
};

// Fails on demand to make the context of an offer, while answers still get theirs. The flag is
// atomic because a test sets it from its own thread while the loop runs.
struct Shell : wirehub::P2PFileShellService {
  Context NewCryptoContext(int crypto_id, bool is_offer) override {
    if (is_offer && fail_offers) return nullptr;
    return P2PFileShellService::NewCryptoContext(crypto_id, is_offer);
  }
  std::atomic<bool> fail_offers{false};
};

struct Handler : P2PBizHandler, P2PChannelAdapter::Delegate {
  int GetBizType() override { return kBizType; }
  void OnReceiveOffer(P2PBizService*, const idl::P2POffer& offer, const AcceptFunction&,
                      const RejectFunction& reject) override {
    // An offer that comes in through the service is refused here, so tests that want a listener
    // call Accept, which goes past this handler.
    reject(offer, 403, 0);
  }
  void OnReceiveAnswer(P2PBizService*, const idl::P2PAnswer& answer,
                       const ResponseFunction& respond) override {
    // Only the result code is replaced, which lets a test decide how the dialling side sees an
    // answer.
    idl::P2PAnswer changed = answer;
    changed.result_code = result_code;
    respond(changed, true);
  }
  void OnChannelReadPacket(AdapterPtr, const std::shared_ptr<idl::Packet>& packet) override {
    events("read " + packet->content);
  }
  void OnChannelClosed(AdapterPtr adapter) override {
    // Both ends report to this one handler, so the text has to say which end was closed.
    events(adapter->is_offer_channel_ ? "offer closed" : "answer closed");
  }
  void OnChannelPacketSent(AdapterPtr) override {}

  std::atomic<int> result_code{kAnswerAccepted};
  Events events;
};

/// Both sides of a channel in one process, with every log line being built.
class BizService : public testing::Test {
 protected:
  void SetUp() override {
    auto messages = std::make_unique<RecordedAnswers>();
    // Copies of an Events feed one queue, so answers that are sent show up among the events of the
    // answering side.
    messages->events = answering;
    // The manager owns the shell from here on; the raw pointer stays behind only to set its flag.
    manager->Init(std::move(messages), std::unique_ptr<Shell>(shell));
    service = manager->GetBizService();
    ASSERT_TRUE(service->RegisterHandler(handler));
    option.service_on_port = ports.first();
    option.port_timeout_ms = -1;
    option.connect_timeout_ms = 0;
    option.handshake_timeout_ms = 60000;
  }
  void TearDown() override {
    // Tasks queued earlier run before this empty one, so they are done with the fixture's members
    // before those are destroyed.
    OnLoop([] {});
  }

  // Runs work on the loop and returns once it is done, so work may refer to the caller's locals.
  void OnLoop(const std::function<void()>& work) {
    const Events done;
    manager->GetLoop()->RunInLoop([work, done] {
      work();
      done("");
    });
    done.Next();
  }

  ConnectedFunction Connected(const Events& events, AdapterPtr* kept) {
    return [=](const AdapterPtr& adapter) {
      // The delegate is set and the adapter stored before the event is posted, so a test that has
      // read "connected" may use the adapter.
      adapter->set_delegate(handler);
      *kept = adapter;
      events("connected");
    };
  }

  void Accept(int result_code = kAnswerAccepted) {
    service->OnOffeAccept(
        offer, offer.biz_meta, option, result_code, 0, Connected(answering, &answer_side),
        [events = answering](int, int code) { events("failed " + std::to_string(code)); },
        [events = answering](const idl::P2PAnswer&, int) { events("listening"); });
  }

  // The function passed in runs inside the failure callback, on the loop, after the failure has
  // been recorded.
  void Dial(std::function<void()> after_failure = nullptr) {
    const auto target = net::SocketAddress::LoopbackIpV4Address(net::kProtocolTcp, ports.first());
    service->CreateP2POfferChannel(target.Serialize(), offer.session_id, "me", "you", offer.biz_meta, option,
                                   nullptr, nullptr, Connected(offering, &offer_side),
                                   [events = offering, after_failure](int code) {
                                     events("failed " + std::to_string(code));
                                     if (after_failure) after_failure();
                                   });
  }

  // Waiting for "listening" makes sure the port is open before the dial. A failed assertion leaves
  // only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
  void Connect() {
    Accept();
    ASSERT_EQ(answering.Next(), "listening");
    Dial();
    ASSERT_EQ(offering.Next(), "connected");
    ASSERT_EQ(answering.Next(), "connected");
  }

  P2PBizManager* const manager = P2PBizManager::GetInstance();
  P2PBizService* service = nullptr;
  Shell* const shell = new Shell;
  const std::shared_ptr<Handler> handler = std::make_shared<Handler>();
  wirehub_test::PortWindow ports;
  P2PChannelOption option;
  // Each Accept and Dial of a test uses this one session id, which is what makes a second one take
  // over from the first.
  idl::P2POffer offer{{"me", "you", "session", {kBizType, -1, ""}, ""}};
  Events offering, answering;
  AdapterPtr offer_side, answer_side;
};

TEST_F(BizService, AChannelCarriesSealedPacketsUntilItsAdapterShutsItDown) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  // An empty packet is refused although the channel is up; the refusal further down comes from the
  // shutdown.
  EXPECT_EQ(offer_side->SendPacket(std::make_shared<idl::Packet>("", 0)), net::SendResult::kRefused);
  EXPECT_EQ(offer_side->SendPacket(std::make_shared<idl::Packet>("last words", 0)), net::SendResult::kQueued);
  offer_side->Shutdown();
  EXPECT_EQ(handler->events.Next(), "read last words");
  EXPECT_EQ(handler->events.Next(), "answer closed");
  EXPECT_FALSE(offer_side->IsAlive());
  EXPECT_EQ(offer_side->SendPacket(std::make_shared<idl::Packet>("gone", 0)), net::SendResult::kRefused);
  EXPECT_EQ(offer_side->GetRemoteAddress().port(), ports.first());
}

TEST_F(BizService, AConnectedChannelIsShutDownWhenItsSessionIsTakenOver) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  ASSERT_NO_FATAL_FAILURE(Connect());
  // These two closings belong to the first pair. The second pair lives on until CloseAllP2PChannel
  // and then reports the same two.
  EXPECT_EQ(handler->events.Next(), "answer closed");
  EXPECT_EQ(handler->events.Next(), "offer closed");
  service->CloseAllP2PChannel();
  EXPECT_EQ(handler->events.Next(), "answer closed");
  EXPECT_EQ(handler->events.Next(), "offer closed");
}

TEST_F(BizService, ARepeatedSessionFailsTheOlderTaskAndSparesTheNewer) {
  Accept();
  Accept();
  // The older task has failed before the newer one listens, so the port is free for it.
  for (const char* event : {"listening", "failed 202", "listening"}) {
    EXPECT_EQ(answering.Next(), event);
  }
  // Both dials are made in one task, so the second comes before the loop can finish the first.
  OnLoop([&] {
    Dial();
    Dial();
  });
  EXPECT_EQ(offering.Next(), "failed 202");
  EXPECT_EQ(offering.Next(), "connected");
  EXPECT_EQ(answering.Next(), "connected");
}

TEST_F(BizService, ARetryFromInsideATimeoutKeepsItsChannel) {
  option.port_timeout_ms = 20;
  // Nobody listens yet, so the dial fails after 20 ms. Its callback then listens and dials again
  // under the same session, and cleaning up after the failed dial must not take the new one with
  // it.
  Dial([&] {
    option.port_timeout_ms = -1;
    Accept();
    Dial();
  });
  EXPECT_EQ(offering.Next(), "failed 204");
  EXPECT_EQ(offering.Next(), "connected");
  EXPECT_TRUE(answering.SkipTo("connected"));
}

TEST_F(BizService, WithoutACryptoContextNothingIsSaid) {
  Accept();
  ASSERT_EQ(answering.Next(), "listening");
  shell->fail_offers = true;
  option.port_timeout_ms = 200;
  Dial();
  // The listener is ready, so only the missing context holds the dial back. It ends by the
  // time-out of 200 ms, and the empty queue shows that the listener noticed nothing.
  EXPECT_EQ(offering.Next(), "failed 204");
  EXPECT_EQ(answering.size(), 0u);
}

TEST_F(BizService, RefusalsAreAnsweredAndReported) {
  service->OnReceiveOffer(service->message_service(), offer);
  EXPECT_EQ(answering.Next(), "sent 403 to me");
  idl::P2POffer unsupported = offer;
  // No handler is registered for type 6, so the service answers with 401 itself instead of passing
  // on the handler's 403.
  unsupported.biz_meta.biz_type = kBizType + 1;
  service->OnReceiveOffer(service->message_service(), unsupported);
  EXPECT_EQ(answering.Next(), "sent 401 to me");

  // The port time-out is still off here, so the failure comes from the code that the handler puts
  // into the answer.
  handler->result_code = kAnswerUnsupported;
  Dial();
  EXPECT_EQ(offering.Next(), "failed 206");

  // Nobody dials now, and the listener times out with the code a dial gets.
  option.port_timeout_ms = 20;
  Accept();
  EXPECT_EQ(answering.Next(), "listening");
  EXPECT_EQ(answering.Next(), "failed 204");
}

}  // namespace
}  // namespace ipc_p2p::biz
