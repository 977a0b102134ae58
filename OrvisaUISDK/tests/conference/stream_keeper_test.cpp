#include "ConferenceManager/stream_keeper.h"

#include <glog/logging.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

/// The line that a stream's destructor logs is the one way to act in the middle of it.
struct OnLogLine : google::LogSink {
  explicit OnLogLine(std::function<void()> action) : action(std::move(action)) { google::AddLogSink(this); }
  ~OnLogLine() override { google::RemoveLogSink(this); }
  void send(google::LogSeverity, const char*, const char*, int, const google::LogMessageTime&, const char*,
            size_t) override {
    action();
  }

  const std::function<void()> action;
};

TEST(StreamKeeper, AStreamThatIsReportedWhileItIsDeletedIsNotTakenOverAgain) {
  StreamKeeper keeper;
  auto* const stream = new StreamKeeper::Stream;
  auto holder = keeper.Keep(stream);
  EXPECT_EQ(keeper.Keep(stream), holder);
  keeper.Release(stream);

  bool refused = false;
  const OnLogLine late_event([&] { refused = keeper.Keep(stream) == nullptr; });
  holder.reset();
  EXPECT_TRUE(refused);
}

}  // namespace
