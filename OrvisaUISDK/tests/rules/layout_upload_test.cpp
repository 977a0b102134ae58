#include "manager/meeting_rules/layout_upload.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "manager/meeting_rules/sharing_rule.h"
#include "rules/online_roster.h"
#include "support/recording_host.h"

namespace client_mirel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Members 1 to 12 fill the first page, and the second holds members 13 and 14, who are being called.
class LayoutUploadRuleTest : public testing::Test {
 protected:
  LayoutUploadRuleTest() {
    members_.Online(12, {Member(13, "calling"), Member(14, "calling")});
    grid_.updatePageInfo();
  }

  /// The "mode" and "page" of each upload, with its tag.
  std::vector<std::string> Uploads() {
    std::vector<std::string> uploads;
    for (const std::string& call : recorder_.Calls("OnUploadLayoutInfo|")) {
      const std::string text = call.substr(call.find('|') + 1, call.rfind('|') - call.find('|') - 1);
      const nlohmann::json layout = nlohmann::json::parse(text);
      uploads.push_back(layout.value("mode", "") + " " + std::to_string(layout.value("page", 0)) +
                        call.substr(call.rfind('|')));
    }
    recorder_.Forget();
    return uploads;
  }
  void Upload(const std::string& tag, bool even_if_unchanged = false) {
    upload_.Upload(tag, even_if_unchanged, broadcast_, is_host_);
  }

  OnlineRoster members_;
  PendingUpdates updates_;
  test_support::RecordingHost recorder_;
  OVUISDK::OVUISDKMeetingCallBack* host_ = &recorder_;
  bool broadcast_ = true;
  bool is_host_ = true;
  SharingRule sharing_{
      members_.roster, updates_,
      SharingRule::Effects{[this](OVFeedClient* client) { members_.Fill(client); },
                           [](OVFeedClient*, OVFeedClient*) {}, [] {}, [](const std::string&) {}}};
  GridRule grid_{members_.roster, sharing_, updates_, [] { return nullptr; }};
  LayoutUpload upload_{grid_, sharing_, HostLink(host_),
                       [this](OVFeedClient* client) { members_.Fill(client); }};
};

TEST_F(LayoutUploadRuleTest, OnlyTheHostOfABroadcastUploadsAndOnlyWhatChanged) {
  broadcast_ = false;
  Upload("pc");
  broadcast_ = true;
  is_host_ = false;
  Upload("pc");
  EXPECT_THAT(Uploads(), IsEmpty());

  is_host_ = true;
  Upload("pc");
  Upload("pc");
  EXPECT_THAT(Uploads(), ElementsAre("grid 1|pc"));
  Upload("pc", true);
  EXPECT_THAT(Uploads(), ElementsAre("grid 1|pc"));
  upload_.Forget();
  Upload("pc");
  EXPECT_THAT(Uploads(), ElementsAre("grid 1|pc"));

  grid_.lockClient(members_.roster.online().back());
  grid_.speakerOpen(true);
  Upload("pc");
  EXPECT_EQ(Uploads().size(), 1u);
}

TEST_F(LayoutUploadRuleTest, APageOfMembersBeingCalledIsNeverDescribedAndABroadcastStartsOnTheFirstPage) {
  grid_.pageChanged(2);
  ASSERT_EQ(grid_.currentPage(), 2);
  EXPECT_EQ(upload_.getMeetingLayoutInfo(false), "");
  Upload("pc");
  EXPECT_THAT(Uploads(), IsEmpty());

  const nlohmann::json wrapped = nlohmann::json::parse(upload_.ForBroadcast());
  EXPECT_EQ(grid_.currentPage(), 1);
  EXPECT_EQ(wrapped.at("type"), "pc");
  EXPECT_TRUE(wrapped.at("layout").contains("cells"));
}

TEST_F(LayoutUploadRuleTest, AShareThatFillsTheWindowIsUploadedInsteadOfThePageAndItsCameraBesideIt) {
  upload_.updateShareCameraStatus("1");
  EXPECT_THAT(Uploads(), IsEmpty());

  OVFeedClient* share = members_.Participant("screen-key-2");
  sharing_.Add(share, false);
  Upload("share");
  EXPECT_THAT(Uploads(), ElementsAre("share 1|share"));
  upload_.updateShareCameraStatus("1");
  const std::vector<std::string> camera = recorder_.Calls("OnUploadLayoutInfo");
  ASSERT_EQ(camera.size(), 1u);
  EXPECT_THAT(camera[0], testing::EndsWith("|pcShareCamera"));
  EXPECT_THAT(camera[0], testing::HasSubstr(R"("shareUserId":"2")"));
}

}  // namespace
}  // namespace client_mirel
