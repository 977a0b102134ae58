/*
 * Checks small helpers: base64 texts, time zone labels, files, timers, observers, toasts and
 * companion messages. The tests share no fixture and can run in any order. Callbacks record their
 * calls in local variables; those used by the timers and the message node are declared first and
 * so outlive the object that calls back.
 */
#include <gmock/gmock.h>

#include <QPixmap>
#include <future>
#include <nlohmann/json.hpp>

#include "MessageNotification/message_node.h"
#include "Model/feed_client.h"
#include "OrvisaUISDK/toast_manager.h"
#include "Utils/SysInfo/system_info.h"
#include "Utils/base64_text.h"
#include "Utils/global_observer.h"
#include "Utils/ov_timer.h"
#include "Utils/ov_utility.h"
#include "base/file_util.h"
#include "support/ui.h"
#include "testing/scoped_env.h"
#include "testing/temp_dir.h"

namespace {

using nlohmann::json;

TEST(Utilities, OnlyWholeBase64TextsAreDecoded) {
  EXPECT_EQ(base64_encode(reinterpret_cast<const unsigned char*>("ab"), 2), "YWI=");
  EXPECT_EQ(base64_decode("YWJj"), "abc");
  // The usual form for "a" is "YQ=="; the R sets a bit that padding leaves unused, and the text
  // still counts.
  EXPECT_TRUE(is_base64("YR=="));
  // At 4,194,304 characters, a check that recursed once per character could run out of stack.
  EXPECT_TRUE(is_base64(std::string(4 << 20, 'A')));
  // "my desktop 1" has 12 characters, a multiple of four, so only its spaces rule it out.
  for (const char* text : {"", "YQ=", "YQ==YQ==", "Y===", "YWJj\n", "my desktop 1"})
    EXPECT_FALSE(is_base64(text)) << text;
}

TEST(Utilities, TheTimeZoneIsRightOnEitherSideOfMidnight) {
  // At any moment one of the last two has another date than UTC.
  for (const auto& [zone, label] :
       {std::pair{"A0", "UTC0"}, {"AAA-8", "UTC+8"}, {"AAA-13", "UTC+13"}, {"AAA12", "UTC-12"}}) {
    // POSIX gives the offset to add to reach UTC, so "AAA-8" lies eight hours ahead. The old value
    // returns after each round, hence the tzset behind the loop.
    const test_support::ScopedEnv variable("TZ", zone);
    ::tzset();
    EXPECT_EQ(GetTimeZoneSpan(), label);
  }
  ::tzset();
}

TEST(Utilities, FoldersAndPicturesCountOnlyWhenWhollyWritten) {
  const test_support::TempDir folder;
  EXPECT_TRUE(OVUtility::createDirectory(folder.Path("a/b/c").value()));
  EXPECT_TRUE(base::DirectoryExists(folder.Path("a/b/c")));
  // The parent is a regular file, so no folder can be made below it.
  EXPECT_FALSE(OVUtility::createDirectory(folder.Write("file", "").Append("below").value()));

  QPixmap picture(8, 8);
  picture.fill(Qt::red);
  const std::string path = folder.Path("图.png").value();
  EXPECT_EQ(OVUtility::saveQPixmapToFile(picture, path), path);
  EXPECT_EQ(QImage(QString::fromStdString(path)).pixelColor(3, 3), QColor(Qt::red));
  EXPECT_EQ(OVUtility::saveQPixmapToFile(picture, folder.Path("missing/a.png").value()), "");
  // This device can be opened but refuses all writes for lack of space, so opening alone must not
  // count as success.
  EXPECT_EQ(OVUtility::saveQPixmapToFile(picture, "/dev/full"), "");
}

TEST(Utilities, ATimerRunsOnceOrUntilItIsStopped) {
  int single = 0;
  int repeated = 0;
  OVTimer once(1, false, [&] { ++single; });
  OVTimer again(1, true, [&] { ++repeated; });
  once.StartOVTimer();
  again.StartOVTimer();
  // Four repeats give the single timer time to fire again if it were going to.
  ASSERT_TRUE(test_support::ProcessEventsUntil([&] { return repeated > 3; }));
  EXPECT_EQ(single, 1);
}

TEST(Utilities, ObserversAreCalledInOrderAndMayDetachMeanwhile) {
  GlobalObserver registry;
  std::string calls;
  registry.Attach("topic", "me", [&](void*) {
    calls += 'a';
    registry.Detach("topic", "me", {});
  });
  registry.Attach("topic", "me", [&](void*) { calls += 'b'; });
  // Notify has to pass over an entry without a callback.
  registry.Attach("topic", "me", {});
  registry.Attach("other", "me", [&](void*) { calls += 'c'; });
  registry.Notify(nullptr, "topic");
  registry.Notify(nullptr, "topic");
  // The first round gives "ab" although the first observer detaches itself meanwhile. The second
  // gives "b", because Detach removes one entry, not all under that topic and name.
  EXPECT_EQ(calls, "abb");
}

TEST(Toasts, KeepTheirOrderAndTextAndForgetADeletedClient) {
  OVToastManager toasts;
  // The queue gives up ownership with the raw pointer, so the taker must delete the message.
  const auto take = [&toasts] { return std::unique_ptr<OVToastMessage>(toasts.GetSinkToastMessage()); };
  auto client = std::make_unique<OVFeedClient>();
  client->SetName("Ada");
  toasts.GenerateScreenShareMessage(client.get());
  toasts.GenerateAvoiadHowling(nullptr);
  // The toast keeps the name from the moment it was made.
  client->SetName("Bea");

  const auto first = take();
  EXPECT_EQ(first->GetToastDisplayMessage(), "Ada");
  EXPECT_EQ(first->GetClient(), client.get());
  client.reset();
  // The message outlives its client and must then give null, not a dangling pointer.
  EXPECT_EQ(first->GetClient(), nullptr);
  EXPECT_EQ(take()->ToastMessageType(), 13);
  EXPECT_EQ(take(), nullptr);

  // What a host pushes comes back as it was, and what nobody takes goes with the queue.
  auto* const own = new OVToastMessage(nullptr, kToastNoVoiceDevice, "host");
  toasts.PushToastMessage(own);
  toasts.PushToastMessage(nullptr);
  toasts.GenerateNoCameraMessage();
  EXPECT_EQ(take().get(), own);
}

TEST(CompanionMessages, CarryTheTrackAndSurviveBadText) {
  std::vector<json> sent;
  std::promise<json> action;
  OVMessageNode node([&](const std::string& text) {
    const json message = json::parse(text);
    // A promise can be set only once, so a second action message would throw.
    message["path"] == "orvisa/action" ? action.set_value(message) : sent.push_back(message);
    return "not json";
  });
  node.InitCallback(nullptr, "t1");
  // This byte is not valid text, so the log is expected as null; the message itself must still go
  // out.
  node.CommitRlx("\xff");
  node.GetProjectorStatus();
  node.ActionLog("hub-mute-button");

  EXPECT_EQ(action.get_future().get()["body"]["btn"], "hub-mute-button");
  EXPECT_EQ(json(sent), R"([
    {"path": "/orvisa/started", "track": "t1", "withResponse": false},
    {"path": "/orvisa/UploadLogToRLX", "track": "t1", "withResponse": false, "body": {"log": null}},
    {"path": "/orvisa/QueryProjectorStatus", "track": "t1", "withResponse": true}])"_json);
}

}  // namespace
