/*
 * Checks in which order an event loop runs tasks and timers, how it stops, and that it misses no
 * task while it decides whether to sleep. Each test gets a loop with a thread of its own, posts
 * work to it and reads the resulting events on the test's thread. Much of that work refers to the
 * test's locals, so a test waits for its last event before it returns.
 */
#include "p2p/net/event_loop.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <future>

#include "application/application.h"
#include "p2p/net/timer.h"
#include "p2p/p2p_loop_check.h"
#include "testing/wait.h"

namespace ipc_p2p::net {
namespace {

using namespace std::chrono_literals;
using test_support::WaitUntil;

class Loop : public testing::Test {
 protected:
  ~Loop() override {
    // The wait keeps the events alive until the loop's thread is through with them. A test may
    // have stopped the loop already, so a second Stop must do no harm.
    loop->Stop();
    EXPECT_TRUE(WaitUntil([&] { return !loop->IsRunning(); }));
  }

  const std::shared_ptr<EventLoop> loop = EventLoopManager::GetInstance()->Start("test");
  const wirehub_test::Events events;
};

TEST_F(Loop, RunsInlineUnlessForcedToQueue) {
  EXPECT_FALSE(loop->IsLoopThread());
  loop->RunInLoop([&] {
    // Forced, this task waits until the outer one has returned, while the next runs on the spot.
    // Hence "inline", "outer", "queued".
    loop->RunInLoop([&] { events("queued"); }, true);
    loop->RunInLoop([&] { events("inline"); });
    events("outer");
  });
  for (const char* expected : {"inline", "outer", "queued"}) EXPECT_EQ(events.Next(), expected);
}

TEST_F(Loop, ATaskThatKeepsQueueingItselfStarvesNoTimer) {
  // A plain bool will do, since the timer and the task both run on the loop's thread.
  bool fired = false;
  std::function<void()> spin = [&] { fired ? events("done") : void(loop->RunInLoop(spin, true)); };
  loop->StartTimeout(10, [&](Timer*) { fired = true; });
  loop->RunInLoop(spin);
  EXPECT_EQ(events.Next(), "done");
}

TEST_F(Loop, StopDestroysQueuedTasksAndTimersUnrun) {
  // Each function below holds a copy of the token, so a count of 1 proves that all of them were
  // destroyed.
  auto token = std::make_shared<int>();
  // The longest delay there is; added to the current time it must not wrap round to one already
  // past.
  const auto never = loop->StartTimeout(UINT64_MAX, [&, token](Timer*) { events("timer"); });
  loop->RunInLoop([&, token] {
    loop->RunInLoop([&, token] { events("task"); }, true);
    loop->Stop();
    events(loop->StartTimeout(0, [](Timer*) {}) ? "armed" : "finished");
  });
  EXPECT_EQ(events.Next(), "finished");
  EXPECT_TRUE(WaitUntil([&] { return token.use_count() == 1; }));
  EXPECT_FALSE(loop->RunInLoop([] {}));
  // The handle outlives the loop, and stopping it then must still be harmless.
  never->Stop();
  EXPECT_EQ(events.size(), 0u);
}

TEST_F(Loop, ATimerMayStopItselfWhileItsFunctionRuns) {
  // A string of 100 characters lies on the heap, so reading it after Stop would show whether Stop
  // had destroyed the running function.
  loop->StartRepeats(1, 1, [&, text = std::string(100, 'x')](Timer* timer) {
    timer->Stop();
    timer->Stop();
    events(text);
    loop->StartTimeout(20, [&](Timer*) { events("later"); });
  });
  EXPECT_EQ(events.Next(), std::string(100, 'x'));
  EXPECT_EQ(events.Next(), "later");
}

TEST_F(Loop, ATimerSetAfterASlowTaskDoesNotFireEarly) {
  loop->RunInLoop([&] {
    // Counted from a time taken before this sleep, the 50 ms would already be over when the timer
    // is set. The limit of 40 ms below leaves room for rounding.
    std::this_thread::sleep_for(100ms);
    loop->StartTimeout(50, [&, armed = std::chrono::steady_clock::now()](Timer*) {
      events(std::chrono::steady_clock::now() - armed < 40ms ? "early" : "on time");
    });
  });
  EXPECT_EQ(events.Next(), "on time");
}

TEST_F(Loop, TimersFireInTheOrderTheyFallDueWhateverTheOrderTheyWereSet) {
  loop->RunInLoop([&] {
    loop->StartTimeout(60, [&](Timer*) { events("third"); });
    loop->StartTimeout(5, [&](Timer*) { events("stopped"); })->Stop();
    loop->StartTimeout(10, [&](Timer*) {
      events("first");
      // Set at 10 ms and due at once, it comes before the timer due at 35 ms.
      loop->StartTimeout(0, [&](Timer*) { events("at once"); });
    });
    loop->StartTimeout(35, [&](Timer*) { events("second"); });
  });
  for (const char* expected : {"first", "at once", "second", "third"}) EXPECT_EQ(events.Next(), expected);
  EXPECT_EQ(events.size(), 0u);
}

TEST_F(Loop, ANoDelayTimerSetByATimerFiresAfterTheTasksOfThisTurn) {
  loop->StartTimeout(0, [&](Timer*) {
    // The timer is set before the task is queued, so the order of the two calls cannot be what
    // puts "task" first.
    loop->StartTimeout(0, [&](Timer*) { events("timer"); });
    loop->RunInLoop([&] { events("task"); }, true);
  });
  for (const char* expected : {"task", "timer"}) EXPECT_EQ(events.Next(), expected);
}

TEST_F(Loop, AChainOfNoDelayTimersStarvesNoTask) {
  std::atomic<bool> task_ran{false};
  std::atomic<int> links{0};
  std::function<void(Timer*)> link = [&](Timer*) {
    // The cap ends the chain if the task never gets its turn, so the test fails with "chain first"
    // instead of hanging.
    if (task_ran || ++links == 200000) return events(task_ran ? "task first" : "chain first");
    loop->StartTimeout(0, link);
  };
  loop->StartTimeout(0, link);
  // The task is posted only once the chain is under way.
  EXPECT_TRUE(WaitUntil([&] { return links > 0; }));
  loop->RunInLoop([&] { task_ran = true; });
  EXPECT_EQ(events.Next(), "task first");
}

TEST_F(Loop, ALoopAwaitingAnswersStillRunsTasksFromOutsideFiresTimersAndStops) {
  loop->RunInLoop([&] {
    loop->SetAwaitingAnswers(true);
    loop->StartTimeout(30, [&](Timer*) { events("timer"); });
  });
  // Well short of the 30 ms of the timer, so the task is due first. The loop still awaits answers
  // when the fixture stops it, which tests the stop as well.
  std::this_thread::sleep_for(5ms);  // out of work and looking, or asleep
  loop->RunInLoop([&] { events("task"); });
  for (const char* expected : {"task", "timer"}) EXPECT_EQ(events.Next(), expected);
}

TEST_F(Loop, ATaskPostedAsTheLoopLooksOrStopsLookingIsNeverLeftWaiting) {
  // Whatever makes the loop look: answers awaited, a task that asks for it, or bytes arriving on a socket
  // that another loop reads.
  struct Case {
    const char* name;
    bool awaits_answers;
    bool each_task_asks;
    bool bytes_arrive;
  };
  for (const Case& row : {Case{"awaiting answers", true, false, false}, Case{"asked to", false, true, false},
                          Case{"bytes arriving", false, false, true}, Case{"all three", true, true, true}}) {
    SCOPED_TRACE(row.name);
    int sockets[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
    loop->RunInLoop([&, awaits = row.awaits_answers] {
      loop->SetAwaitingAnswers(awaits);
      loop->WatchArrivals(sockets[0]);
    });
    std::atomic<int> ran{0};
    // Three rounds in four sleep 90 to 114 us before they post, the others 0 to 148 us.
    for (int i = 1; i <= 2000; ++i) {
      // Bytes left unread must not keep the loop from sleeping, nor bytes taken away keep it waiting.
      if (row.bytes_arrive) {
        ASSERT_EQ(write(sockets[1], "x", 1), 1);
        char taken[128];
        // Round 1 leaves its byte unread and round 2 takes both, so the loop meets a socket with
        // bytes waiting as well as an empty one.
        if (i % 2 == 0) {
          ASSERT_GT(recv(sockets[0], taken, sizeof taken, MSG_DONTWAIT), 0);
        }
      }
      // Most posts fall about where a look of 100 us ends, the rest anywhere in and after it.
      std::this_thread::sleep_for(std::chrono::microseconds(i % 4 == 0 ? i % 150 : 90 + i % 25));
      // Each round waits for its own task, so no later post can wake the loop and hide a wake-up
      // that was lost.
      loop->RunInLoop([&, asks = row.each_task_asks] {
        if (asks) loop->LookBeforeSleeping();
        ++ran;
      });
      // Nothing else would wake a loop that missed the task.
      const auto deadline = std::chrono::steady_clock::now() + 10s;
      while (ran != i && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
      ASSERT_EQ(ran, i);
    }
    for (const int socket : sockets) close(socket);
  }
  loop->RunInLoop([&] { events("still runs"); });
  EXPECT_EQ(events.Next(), "still runs");
}

TEST_F(Loop, TheLoopCheckNoticesABlockedLoop) {
  const auto check = std::make_shared<biz::P2PLoopCheck>(*loop);
  loop->RunInLoop([&] {
    check->Start(20, [&] {
      check->Stop();
      events("busy");
    });
    // Two timers of 21 ms put the sleep about 42 ms after the start, when the check has had time
    // to run normally. The sleep then spans about three of its intervals of 20 ms.
    loop->StartTimeout(
        21, [&](Timer*) { loop->StartTimeout(21, [](Timer*) { std::this_thread::sleep_for(60ms); }); });
  });
  EXPECT_EQ(events.Next(), "busy");
}

}  // namespace
}  // namespace ipc_p2p::net
