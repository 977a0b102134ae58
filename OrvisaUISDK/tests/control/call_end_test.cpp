/*
 * Checks that the host can start a new call from inside the report that ends the last one, and
 * that a late answer opens no window.
 */
#include "call/call_fixture.h"

namespace client_mirel {
namespace {

using CallEndTest = CallFixture;

TEST_F(CallEndTest, TheHostMayPlaceTheNextCallFromInsideTheReportOfTheLast) {
  PlaceCall();
  host_.on_call = [this](const std::string& call) {
    if (call.rfind("OnLeaveMeeting", 0) == 0) sdk().ShowVoipCallingDialog(call_);
  };
  sdk().RefuseVoip();
  Relay("joinMeeting");
  EXPECT_TRUE(IsOpen(route::kVoipMain));
}

TEST_F(CallEndTest, AnAnswerThatComesAfterTheEndOpensNoWindow) {
  ReceiveCall();
  // Held in a variable because the late answer is given to it after exitVoip.
  const auto manager = MainVoipManager::current();
  manager->exitVoip();
  manager->acceptVoipCalling(MakeVariantMap({{"ret", true}, {"isMicMute", false}, {"isCameraMute", false}}));
  EXPECT_FALSE(host_.Heard("OnVoipCallAnswered"));
  EXPECT_FALSE(IsOpen(route::kVoipMain));
}

}  // namespace
}  // namespace client_mirel
