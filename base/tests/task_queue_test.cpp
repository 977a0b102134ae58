/*
 * Checks that tasks run in posting order and that a queue may be deleted by one of its own tasks.
 */
#include "base/task_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "testing/wait.h"

namespace {

TEST(TaskQueue, RunsInOrderAndSurvivesDeletionByItsOwnTask) {
  auto queue = std::make_unique<base::TaskQueue>();
  std::promise<void> all_posted;
  std::atomic<bool> thread_ended = false;
  std::string order;
  // Holds the thread until everything is posted; otherwise the deleting task could reset queue
  // while this thread still posts through it.
  queue->Post([posted = all_posted.get_future().share()] { posted.wait(); });
  for (const char step : {'a', 'b'}) queue->Post([&order, step] { order += step; });
  queue->Post([&] {
    queue.reset();
    // Destroyed when the thread exits, which makes its end visible without a join. The deleter
    // runs even though the pointer is null.
    thread_local const std::shared_ptr<void> at_exit(nullptr, [&](void*) { thread_ended = true; });
  });
  queue->Post([&] { order += "dropped"; });
  all_posted.set_value();

  ASSERT_TRUE(test_support::WaitUntil([&] { return thread_ended.load(); }));
  EXPECT_EQ(order, "ab");
}

}  // namespace
