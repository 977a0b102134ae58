#include "manager/meeting_rules/meeting_phase.h"

#include <gmock/gmock.h>

#include <vector>

#include "manager/meeting_rules/meeting_session.h"

namespace client_mirel {
namespace {

enum class Step { kReset, kEnter, kFinish };

struct Transition {
  const char* story;
  std::vector<Step> steps;
  bool last_entry_was_first;  // what the last `EnterRoom` among the steps answered
  bool entered;
  bool finished;
  bool in_room;
};

const Transition kTransitions[] = {
    {"a new meeting is neither entered nor finished", {}, false, false, false, false},
    {"the first entry counts", {Step::kEnter}, true, true, false, true},
    {"a second entry changes nothing", {Step::kEnter, Step::kEnter}, false, true, false, true},
    {"finishing leaves the room but keeps the entry", {Step::kEnter, Step::kFinish}, true, true, true, false},
    {"a finished meeting is not entered", {Step::kFinish, Step::kEnter}, false, false, true, false},
    {"a finished room is not entered again",
     {Step::kEnter, Step::kFinish, Step::kEnter},
     false,
     true,
     true,
     false},
    {"a reset starts over", {Step::kEnter, Step::kFinish, Step::kReset}, true, false, false, false},
    {"after a reset the room is entered again",
     {Step::kEnter, Step::kFinish, Step::kReset, Step::kEnter},
     true,
     true,
     false,
     true},
};

TEST(MeetingPhaseTest, EachStepMovesThePhaseAsTheMeetingDoes) {
  for (const Transition& transition : kTransitions) {
    MeetingPhase phase;
    bool last_entry_was_first = false;
    for (const Step step : transition.steps) {
      switch (step) {
        case Step::kReset:
          phase.Reset();
          break;
        case Step::kEnter:
          last_entry_was_first = phase.EnterRoom();
          break;
        case Step::kFinish:
          phase.Finish();
          break;
      }
    }
    SCOPED_TRACE(transition.story);
    EXPECT_EQ(last_entry_was_first, transition.last_entry_was_first);
    EXPECT_EQ(phase.entered(), transition.entered);
    EXPECT_EQ(phase.finished(), transition.finished);
    EXPECT_EQ(phase.inRoom(), transition.in_room);
  }
}

TEST(MeetingPhaseTest, LeavingTheRoomKeepsThePhaseUntilTheNextMeeting) {
  MeetingSession session([] {});
  session.phase().EnterRoom();
  session.phase().Finish();
  session.Clear();
  EXPECT_TRUE(session.phase().entered());
  EXPECT_TRUE(session.phase().finished());
}

}  // namespace
}  // namespace client_mirel
