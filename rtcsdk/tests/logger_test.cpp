/*
 * Exercises the logger on real temporary folders, the masking of secrets in text, and the form of
 * generated identifiers. Log lines come from a websocket client that is given a bad address, and
 * are read back through orvisa.INFO after StopLog. The logging state is shared by all logger
 * objects, so each test that sets a folder also stops the log before it ends.
 */
#include "rtcsdk/logger.h"

#include <gmock/gmock.h>
#include <unistd.h>
#include <utime.h>

#include <filesystem>

#include "rtcsdk/uuid.h"
#include "rtcsdk/websocket_client.h"
#include "testing/temp_dir.h"

namespace {

using namespace OVRTCMediaSdk;
using test_support::TempDir;

// Sets an explicit modification time, so the order of age does not depend on how quickly the files
// are written.
void WriteOldFile(const TempDir& folder, const std::string& name, time_t modified) {
  const utimbuf times{modified, modified};
  ::utime(folder.Write(name, "old").value().c_str(), &times);
}

TEST(Logger, PrunesToTheTenNewestOnlyAboveTwenty) {
  // With the link, 19 logs make 20 entries, which is not above twenty, so all stay. 24 logs make
  // 25 entries: the link takes one of the ten places and the nine newest logs, 15 to 23, take the
  // rest.
  for (const auto& [logs, oldest_kept] : {std::pair{19, 0}, std::pair{24, 15}}) {
    TempDir folder;
    for (int index = 0; index < logs; ++index)
      WriteOldFile(folder, "orvisa-" + std::to_string(index), 1000 + index);
    // Older than each log, yet it must survive because its name lacks the prefix. It must not be
    // counted either: 19 logs, the link and this file would make 21 and start the pruning.
    WriteOldFile(folder, "notes", 1);
    // glog leaves such a link behind. It counts as the newest entry.
    ASSERT_EQ(::symlink("gone", folder.Path("orvisa.INFO").value().c_str()), 0);

    OVRTCLogger logger;
    logger.SetLogPath(folder.path().value().c_str());
    logger.StopLog();

    for (int index = 0; index < logs; ++index) {
      EXPECT_EQ(folder.Read("orvisa-" + std::to_string(index)) == "old", index >= oldest_kept) << index;
    }
    EXPECT_EQ(folder.Read("notes"), "old");
  }
}

// Connect refuses a string that is no uri and logs an error, which gives the tests a known line
// without using a network.
void LogALine() { WebSocketPrivate(nullptr, "channel", "").Connect("nonsense"); }

TEST(Logger, ALaterFolderCountsOnlyAfterStopLog) {
  TempDir folder;
  OVRTCLogger first, second;
  // This folder stays in force until first.StopLog(). The next two SetLogPath calls change
  // nothing, even the one on the same object, and second.StopLog() does not end logging that
  // another object started.
  first.SetLogPath(folder.Path("first").value().c_str());
  second.SetLogPath(folder.Path("second").value().c_str());
  first.SetLogPath(folder.Path("third").value().c_str());
  second.StopLog();
  LogALine();
  EXPECT_THAT(folder.Read("first/orvisa.INFO"), testing::HasSubstr("initialziation error:invalid uri"));
  EXPECT_FALSE(std::filesystem::exists(folder.Path("second").value()));
  EXPECT_FALSE(std::filesystem::exists(folder.Path("third").value()));

  first.StopLog();
  second.SetLogPath(folder.Path("second").value().c_str());
  LogALine();
  second.StopLog();
  EXPECT_THAT(folder.Read("second/orvisa.INFO"), testing::HasSubstr("initialziation error:invalid uri"));
}

// The meeting SDK moves the working directory before the first line is logged.
TEST(Logger, ARelativeFolderIsTheOneNamedAtTheCallAndItsParentsAreMade) {
  TempDir folder;
  const std::filesystem::path host_folder = std::filesystem::current_path();
  for (const char* start : {"started", "moved"})
    std::filesystem::create_directories(folder.Path(start).value());
  std::filesystem::current_path(folder.Path("started").value());
  OVRTCLogger logger;
  // glog opens its file when a line is written, by which time the working directory has moved. The
  // path therefore has to be made absolute during this call.
  logger.SetLogPath("logs/rtc/today");
  std::filesystem::current_path(folder.Path("moved").value());
  LogALine();
  logger.StopLog();
  // The working directory belongs to the whole process, so it is put back before other tests run.
  std::filesystem::current_path(host_folder);

  EXPECT_THAT(folder.Read("started/logs/rtc/today/orvisa.INFO"),
              testing::HasSubstr("initialziation error:invalid uri"));
  EXPECT_FALSE(std::filesystem::exists(folder.Path("moved/logs").value()));
}

TEST(Logger, MasksSecretsInEveryForm) {
  // The value ends at the first unescaped quote, or at the end of a text that was cut off. Keys
  // match whole, so sdpLen and sdpMid keep their values, and a quoted word with no colon after it
  // is not a key. An ice-pwd runs to the end of its line and each occurrence is masked.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"token":"a\"b\\","zone":"z"})", R"({"token":"***","zone":"z"})"},
      {"{\n  \"token\" : \"secret\"\n}", "{\n  \"token\" : \"***\"\n}"},
      {R"({"body":"{\"token\":\"secret\",\"a\":1}"})", R"({"body":"{\"token\":\"***\",\"a\":1}"})"},
      {R"({"token":"cut off)", R"({"token":"***)"},
      {R"({"sdp":"H4sI","sdpLen":9,"sdpMid":"video"})", R"({"sdp":"***","sdpLen":9,"sdpMid":"video"})"},
      {"a=ice-pwd:one\r\na=mid:audio\r\na=ice-pwd:two", "a=ice-pwd:***\r\na=mid:audio\r\na=ice-pwd:***"},
      {R"(["token", "sdp"])", R"(["token", "sdp"])"},
  };
  for (const auto& [text, masked] : cases) EXPECT_EQ(MaskSecrets(text), masked);
}

TEST(Identifiers, AreDistinctGroupsOfHexDigits) {
  GenerateSdkUUid& generator = *GenerateSdkUUid::GetInstance();
  EXPECT_THAT(generator.GetUUid(), testing::MatchesRegex("[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}"));
  EXPECT_NE(generator.GetUUid(), generator.GetUUid());
  // A negative length gives an empty string.
  EXPECT_EQ(generator.RandomGenerateHexNumStr(-1), "");
}

}  // namespace
