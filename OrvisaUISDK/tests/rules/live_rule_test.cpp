#include "manager/meeting_rules/live_rule.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "manager/meeting_config_keys.h"
#include "support/recording_host.h"

namespace client_mirel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class LiveRuleTest : public testing::Test {
 protected:
  LiveRuleTest() {
    detail_.live_url = "url";
    detail_.live_code = "live";
    detail_.live_text_1 = "one";
    detail_.live_text_2 = "two";
    detail_.live_topic = "topic";
    detail_.live_num = 7;
  }
  std::vector<std::string> Effects() { return std::move(effects_); }

  test_support::RecordingHost recorder_;
  OVUISDK::OVUISDKMeetingCallBack* host_ = &recorder_;
  OVUISDK::OVUISDKLiveDetail detail_;
  std::vector<std::string> effects_;
  LiveRule rule_{HostLink(host_),
                 LiveRule::Effects{
                     [this](const OVUISDK::OVUISDKLiveDetail& detail) {
                       effects_.push_back("window " + detail.live_url);
                     },
                     [this](LiveRule::ViewerEvent event, const VariantPtr& payload) {
                       effects_.push_back("viewers " + std::to_string(static_cast<int>(event)) +
                                          (payload ? " " + payload->at("live_num").asConstString() : ""));
                     },
                     [this] { effects_.push_back("forget viewers"); },
                     [this] { effects_.push_back("forget layout"); },
                 }};
};

TEST_F(LiveRuleTest, OneBroadcastIsOpenAtATimeAndLeavingFreesTheWindow) {
  EXPECT_TRUE(rule_.Open(detail_));
  EXPECT_THAT(Effects(), ElementsAre("forget layout", "window url"));
  OVUISDK::OVUISDKLiveDetail other = detail_;
  other.live_url = "other";
  EXPECT_FALSE(rule_.Open(other));
  EXPECT_THAT(Effects(), IsEmpty());

  const VariantPtr first = rule_.Join();
  EXPECT_EQ(first->at("meeting_topic").asConstString(), "topic");
  EXPECT_EQ(first->at("live_num").asInt64(), 7);
  rule_.Leave();
  EXPECT_THAT(Effects(), ElementsAre("forget viewers", "forget layout"));
  EXPECT_THAT(recorder_.Calls(), ElementsAre("OnJoinLive|url|two|one", "OnLeaveLive|url|two|one"));

  EXPECT_TRUE(rule_.Open(other));
  EXPECT_THAT(Effects(), ElementsAre("forget layout", "window other"));
}

TEST_F(LiveRuleTest, OnlyMessagesAndHangUpsForTheOpenBroadcastReachItsViewers) {
  using namespace MeetingConfigKeys;
  rule_.Open(detail_);
  Effects();
  struct Case {
    const char* key;
    const char* value;
    const char* extra;
    std::vector<std::string> effects;
  };
  const Case cases[] = {
      {kMeetingEnd, "", "live", {"viewers 0"}}, {kMeetingToLive, kOff, "live", {"viewers 0"}},
      {kMeetingToLive, kOn, "live", {}},        {kLiveUserNum, "12", "live", {"viewers 1 12"}},
      {kMeetingEnd, "", "another", {}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string(row.key) + " " + row.extra);
    rule_.actionMeetingLiveConfig(row.key, row.value, row.extra);
    EXPECT_EQ(Effects(), row.effects);
  }
  rule_.HangUp("another");
  EXPECT_THAT(Effects(), IsEmpty());
  rule_.HangUp("url");
  EXPECT_THAT(Effects(), ElementsAre("viewers 2"));
}

TEST_F(LiveRuleTest, TheLinkOpensOnlyWhileThereIsABroadcastAndNeedsNoHost) {
  rule_.NavigateToUrl();
  rule_.Open(detail_);
  rule_.NavigateToUrl();
  rule_.Leave();
  rule_.NavigateToUrl();
  EXPECT_THAT(recorder_.Calls("OnLiveNavigate"), ElementsAre("OnLiveNavigateUrl|url"));

  host_ = nullptr;
  rule_.Open(detail_);
  EXPECT_NE(rule_.Join(), nullptr);
  rule_.NavigateToUrl();
  EXPECT_THAT(recorder_.Calls("OnLiveNavigate"), ElementsAre("OnLiveNavigateUrl|url"));
}

}  // namespace
}  // namespace client_mirel
