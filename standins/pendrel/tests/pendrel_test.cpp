/*
 * Tests the logger through its public functions, with real files in a temporary folder. The
 * fixture opens one log per test; a subscription parses each batch and collects its messages under
 * a mutex, because batches can arrive on another thread than the test's. Delivery is asynchronous,
 * so a test waits, finishes the detection or closes the log before it compares what arrived.
 */
#include "pendrel/pendrel.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>

#include "base/file_util.h"
#include "base/strings.h"
#include "testing/temp_dir.h"
#include "testing/wait.h"

namespace {

using nlohmann::json;
using test_support::WaitUntil;
using testing::ElementsAre;

std::vector<json> LinesOf(const std::string& text) {
  std::vector<json> lines;
  for (const std::string& line : base::SplitString(text, "\n")) {
    if (!line.empty()) lines.push_back(json::parse(line));
  }
  return lines;
}

class PendrelTest : public testing::Test {
 protected:
  // Runs before the members are destroyed, so the log closes while the mutex and the list that
  // callbacks use still exist. After a test that closed the log itself, this finds no handle and
  // does nothing.
  ~PendrelTest() override { UnInitPendrel(log_); }

  uint32_t Subscribe(const PendrelDetectingFilter& filter) {
    // The lambda captures nothing, so that it converts to a plain function pointer; the fixture
    // travels as user_data instead.
    const auto receive = [](const PendrelSubmitInfo* batch) {
      auto& test = *static_cast<PendrelTest*>(batch->user_data);
      EXPECT_EQ(batch->kind, kPendrelStorageMemory);
      {
        const std::lock_guard lock(test.mutex_);
        for (const json& line : LinesOf({batch->text, batch->length}))
          test.received_.push_back(line["message"]);
      }
      // Called with the mutex released, so the hook may log, close or wait while the test calls
      // Received().
      if (test.after_batch_) test.after_batch_();
    };
    const uint32_t id =
        PendrelStartSpecialDetecting(log_, kPendrelStorageMemory, kPendrelSerializeJson, 30, receive, this);
    PendrelAddDetectingFilter(log_, id, &filter);
    return id;
  }

  void Log(const std::string& message, const char* category = "trace", PendrelLevel level = kPendrelRealtime,
           const char* module = "*") {
    PendrelLog(log_, module, category, level, "", 0, "", message.c_str());
  }

  std::vector<std::string> Received() {
    const std::lock_guard lock(mutex_);
    return received_;
  }

  std::vector<json> FileLines() {
    std::string text;
    // Reads the first file listed only, so it suits tests whose lines fit into one file.
    EXPECT_TRUE(base::ReadFileToString(base::ListDirectory(folder_.Path("logs")).at(0), &text));
    return LinesOf(text);
  }

  static constexpr PendrelDetectingFilter kTraces = {"*", "trace", kPendrelInfo};
  test_support::TempDir folder_;
  // Has to follow folder_, whose path it needs: members are initialised in the order of their
  // declaration.
  const int32_t log_ = InitPendrel(folder_.Path("logs").value().c_str(), "secret", nullptr, 0);
  std::function<void()> after_batch_;
  std::mutex mutex_;
  std::vector<std::string> received_;
};

TEST_F(PendrelTest, ALineIsInItsPrivateFileOnReturn) {
  const PendrelKeyValuePair pair = {"k\"", kPendrelTextValue, "v"};
  SetPendrelInstanceCommonParams(log_, &pair, 1);
  // The threshold is inclusive: the info line is dropped and the warning stays, which makes the
  // one line expected below.
  SetPendrelLevel(log_, kPendrelWarning);
  Log("too low", "trace", kPendrelInfo);
  // Quotes, a backslash, a newline, a control character and a non-ASCII one must survive the
  // encoding, and still make a single line in the file.
  Log("{\"a\":\"\\\n\x01中\"}", "crash", kPendrelWarning, "im");

  std::vector<json> lines = FileLines();
  ASSERT_EQ(lines.size(), 1u);
  // The time is in milliseconds and differs on every run, so it is checked to within 120 seconds
  // and erased before the exact comparison.
  EXPECT_NEAR(lines[0]["time"].get<double>() / 1000, std::time(nullptr), 120);
  lines[0].erase("time");
  EXPECT_EQ(lines[0], (json{{"level", 20},
                            {"module", "im"},
                            {"category", "crash"},
                            {"params", {{"k\"", "v"}}},
                            {"message", "{\"a\":\"\\\n\x01中\"}"}}));
  struct stat status {};
  ::stat(base::ListDirectory(folder_.Path("logs")).at(0).value().c_str(), &status);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(PendrelTest, MatchingLinesArriveOnceWithoutAFlush) {
  const uint32_t id = Subscribe(kTraces);
  const PendrelDetectingFilter crashes = {"im", "crash", kPendrelInfo};
  // A line gets through if either filter matches. Of the six lines logged before the removal,
  // "above", "at" and "that module" do.
  PendrelAddDetectingFilter(log_, id, &crashes);
  Log("above");
  Log("at", "trace", kPendrelInfo, "any");
  Log("below", "trace", kPendrelDebug);
  Log("other category", "local");
  Log("other module", "crash", kPendrelFatal, "mail");
  Log("that module", "crash", kPendrelFatal, "im");
  PendrelRemoveDetectingFilter(log_, id, &kTraces);
  Log("removed");
  ASSERT_TRUE(WaitUntil([&] { return Received().size() >= 3; }));

  Log("pending", "crash", kPendrelFatal, "im");
  // Finishing delivers what is still queued before it returns, so "pending" is checked without a
  // wait.
  PendrelFinishSpecialDetecting(log_, id);
  EXPECT_THAT(Received(), ElementsAre("above", "at", "that module", "pending"));
  Log("finished", "crash", kPendrelFatal, "im");
  UnInitPendrel(log_);
  EXPECT_EQ(Received().size(), 4u);
}

TEST_F(PendrelTest, AStuckCallbackCostsOnlyTheOldestQueuedLines) {
  std::atomic<bool> released = false;
  after_batch_ = [&] { EXPECT_TRUE(WaitUntil([&] { return released.load(); })); };
  Subscribe(kTraces);
  Log("first");
  PendrelFlush(log_, 0, 0);
  // The callback must already be held with "first" alone, or the number of lines that fit into the
  // queue would vary.
  ASSERT_TRUE(WaitUntil([&] { return !Received().empty(); }));
  for (int i = 0; i < 50; ++i) Log(std::to_string(i) + std::string(100'000, ' '));
  released = true;
  UnInitPendrel(log_);

  const std::vector<std::string> received = Received();
  ASSERT_EQ(received.size(), 1u + 41);  // As many as fit into 4 MiB.
  for (int i = 1; i <= 41; ++i) EXPECT_EQ(std::stoi(received[i]), 8 + i);
  EXPECT_EQ(FileLines().size(), 51u);
}

TEST_F(PendrelTest, ACallbackMayLogFinishAndClose) {
  std::atomic<int> calls = 0;
  std::atomic<bool> closed = false;
  const uint32_t id = Subscribe(kTraces);
  Subscribe({"*", "crash", kPendrelInfo});
  after_batch_ = [&] {
    // The lines logged below cause batches of their own, which must not repeat these steps.
    if (calls++ > 0) return;
    Log("second");
    Log("third", "crash");
    PendrelFinishSpecialDetecting(log_, id);
    UnInitPendrel(log_);
    // Set after the close has returned, so all three lines must have been delivered by then.
    closed = true;
  };
  Log("first");
  ASSERT_TRUE(WaitUntil([&] { return closed.load(); }));
  EXPECT_THAT(Received(), ElementsAre("first", "second", "third"));
}

TEST_F(PendrelTest, FilesRotateAndTheNewestTwentyStay) {
  for (int day = 10; day < 30; ++day) folder_.Write("logs/200001" + std::to_string(day) + ".pendrel", "old");
  // This name sorts ahead of the dated ones, so a cleanup that went by order alone would delete it
  // first.
  folder_.Write("logs/0.txt", "not ours");
  // Ten lines fill one new file and the eleventh starts another. With the twenty old ones that
  // makes 22, so 20000110 and 20000111 go.
  for (int i = 0; i < 11; ++i) Log(std::string(1'000'000, 'x'));

  uint32_t count = 0;
  char** const files = PendrelGetLogFileList(log_, &count);
  ASSERT_EQ(count, 20u);
  EXPECT_EQ(files[0], folder_.Path("logs/20000112.pendrel").value());
  std::string newest;
  ASSERT_TRUE(base::ReadFileToString(base::FilePath(files[19]), &newest));
  EXPECT_EQ(LinesOf(newest).size(), 1u);
  EXPECT_EQ(folder_.Read("logs/0.txt"), "not ours");
  for (uint32_t i = 0; i < count; ++i) PendrelFreeMemory(files[i]);
  PendrelFreeMemory(files);
}

TEST_F(PendrelTest, BadFoldersAndHandlesAreRefused) {
  EXPECT_EQ(InitPendrel("", "", nullptr, 0), kPendrelNoHandle);
  EXPECT_EQ(InitPendrel(folder_.Write("file", "").value().c_str(), "", nullptr, 0), kPendrelNoHandle);
  EXPECT_EQ(
      PendrelStartSpecialDetecting(log_, kPendrelStorageMemory, kPendrelSerializeJson, 30, nullptr, nullptr),
      kPendrelNoDetection);
  PendrelFinishSpecialDetecting(log_, 12345);
  UnInitPendrel(log_);
  Log("closed");
  uint32_t count = 1;
  EXPECT_EQ(PendrelGetLogFileList(log_, &count), nullptr);
  EXPECT_EQ(Subscribe(kTraces), kPendrelNoDetection);
  EXPECT_TRUE(FileLines().empty());
}

TEST(PendrelDeathTest, TheProcessMayExitWithTheLogOpen) {
  const test_support::TempDir folder;
  // EXPECT_EXIT runs this in a child process. The log stays open on purpose, so that delivery may
  // still be at work while std::exit runs the exit handlers.
  const auto log_and_exit = [&] {
    const int32_t log = InitPendrel(folder.path().value().c_str(), "", nullptr, 0);
    const PendrelDetectingFilter filter = {"*", "trace", kPendrelInfo};
    const auto ignore = [](const PendrelSubmitInfo*) {};
    PendrelAddDetectingFilter(
        log,
        PendrelStartSpecialDetecting(log, kPendrelStorageMemory, kPendrelSerializeJson, 30, ignore, nullptr),
        &filter);
    for (int i = 0; i < 5000; ++i) PendrelLog(log, "*", "trace", kPendrelInfo, "", 0, "", "busy");
    std::exit(0);
  };
  EXPECT_EXIT(log_and_exit(), testing::ExitedWithCode(0), "");
}

}  // namespace
