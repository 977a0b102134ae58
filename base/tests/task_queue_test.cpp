#include "base/task_queue.h"

#include <gtest/gtest.h>

#include <future>

namespace {

TEST(TaskQueue, RunsInOrderAndSurvivesDeletionByItsOwnTask) {
  auto queue = std::make_unique<base::TaskQueue>();
  std::promise<void> all_posted, deleted;
  std::string order;
  queue->Post([&] { all_posted.get_future().wait(); });
  for (const char step : {'a', 'b'}) queue->Post([&order, step] { order += step; });
  queue->Post([&] {
    queue.reset();
    deleted.set_value_at_thread_exit();
  });
  queue->Post([&] { order += "dropped"; });
  const std::future<void> done = deleted.get_future();
  all_posted.set_value();

  done.wait();
  EXPECT_EQ(order, "ab");
}

}  // namespace
