// The routines that programs linking the library call besides the lib_so_ calls. Each test has a
// process to itself, since the log queue and the device's machine are the process's.

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/state_machine.h"
#include "gtest/gtest.h"
#include "keystore/device_state.h"
#include "keystore/segments.h"
#include "log/log_queue.h"

namespace {

using cipherkit::log_output;
using cipherkit::log_record;
using cipherkit::queue_get_msg_from_log_queue;
using cipherkit::queue_put_msg_to_log_queue;

// The record comes from malloc because whoever takes it releases it with free. The text is copied
// with no bounds check, so it must fit the record's text array with its terminator, which length
// does not count.
log_record* Record(int level, const std::string& text) {
  auto* record = static_cast<log_record*>(std::malloc(sizeof(log_record)));
  record->level = level;
  record->length = static_cast<int>(text.size());
  std::strcpy(record->text, text.c_str());
  return record;
}

// The vector is allocated once and never destroyed, so the callback can still append to it while
// the process's static objects are being torn down.
std::vector<std::string>& Delivered() {
  static auto& delivered = *new std::vector<std::string>;
  return delivered;
}

// The host's callback is a plain function pointer and can carry no context, so the lines go to
// Delivered(). Level and text are joined: level 3 with "line" becomes "3line". The text is cut by
// length, not by its terminator.
void Collect(int level, const char* text, int length) {
  Delivered().push_back(std::to_string(level) + std::string(text, static_cast<size_t>(length)));
}

// Without the log thread, which lib_so_log_output_regist would start.
TEST(LogQueue, GivesUpRecordsOnlyWhileTheHostListensOldestFirst) {
  log_record* taken = nullptr;
  EXPECT_EQ(queue_put_msg_to_log_queue(nullptr), -591);
  EXPECT_EQ(queue_put_msg_to_log_queue(Record(4, "first")), 0);
  EXPECT_EQ(queue_put_msg_to_log_queue(Record(1, "second")), 0);
  // With no callback set, a get answers 2 and leaves both records queued; the loop below still
  // finds them.
  EXPECT_EQ(queue_get_msg_from_log_queue(&taken), 2);

  g_callback_log_output_func = Collect;
  EXPECT_EQ(cipherkit::queue_log_init(), 0);  // Again: what is queued stays.
  const std::pair<int, const char*> takes[] = {{0, "first"}, {0, "second"}, {1, nullptr}};
  for (const auto& [code, text] : takes) {
    taken = nullptr;
    ASSERT_EQ(queue_get_msg_from_log_queue(&taken), code) << (text ? text : "empty");
    if (!text) continue;
    EXPECT_STREQ(taken->text, text);
    std::free(taken);
  }
  g_callback_log_output_func = nullptr;
}

TEST(LogQueue, KeepsTheNewest1001Records) {
  // The records are numbered 0 to 1002. Since 1001 of them are kept, 0 and 1 are dropped, and the
  // oldest one left reads "2".
  for (int i = 0; i < 1003; ++i) queue_put_msg_to_log_queue(Record(4, std::to_string(i)));
  g_callback_log_output_func = Collect;
  log_record* taken = nullptr;
  int count = 0;
  std::string first;
  while (queue_get_msg_from_log_queue(&taken) == 0) {
    if (count++ == 0) first = taken->text;
    std::free(taken);
  }
  EXPECT_EQ(count, 1001);
  EXPECT_EQ(first, "2");
  g_callback_log_output_func = nullptr;
}

TEST(LogQueue, OutputHandsOnTheLevelsAtOrAboveTheSettingAndFreesEveryRecord) {
  struct Case {
    int setting;
    int level;
    bool delivered;
  };
  // A record is handed on when its level is not below the setting: with setting 3, levels 3 and 4
  // pass and level 1 does not.
  constexpr Case kCases[] = {{1, 1, true}, {3, 1, false}, {3, 3, true}, {3, 4, true}, {4, 3, false}};
  for (const Case& c : kCases) {
    Delivered().clear();
    g_log_out_level = c.setting;
    g_callback_log_output_func = Collect;
    log_output(Record(c.level, "line"));
    EXPECT_EQ(Delivered(), c.delivered ? std::vector<std::string>{std::to_string(c.level) + "line"}
                                       : std::vector<std::string>{})
        << c.setting << " " << c.level;
  }
  g_callback_log_output_func = nullptr;
  // log_output owns the record even when no callback is set. No expectation can see the release; a
  // leak checker would.
  log_output(Record(4, "nobody listens"));
}

// A hierarchy of its own: top > one > (one_a, one_b), top > two > two_a, where two enters two_a at once.
std::vector<std::string> g_trace;

// A handler answers with its parent state, carried in the hsm_answer type; the cast also lets the
// tests compare answers with states.
hsm_answer Answer(hsm_state state) { return reinterpret_cast<hsm_answer>(state); }

// Notes entries and exits and answers with the parent for whatever event it gets. The event may be
// null, hence the test before each read of its signal.
template <const char* kName>
hsm_answer Traced(const hsm_event* event, hsm_state parent) {
  if (event && event->signal == kHsmEntry) g_trace.push_back(std::string("enter ") + kName);
  if (event && event->signal == kHsmExit) g_trace.push_back(std::string("exit ") + kName);
  return Answer(parent);
}

// These are named arrays with static storage because a string literal cannot be a template
// argument.
constexpr char kOne[] = "one", kOneA[] = "one_a", kOneB[] = "one_b", kTwo[] = "two", kTwoA[] = "two_a";
hsm_answer One(state_machine*, const hsm_event* event) { return Traced<kOne>(event, hsm_state_top); }
hsm_answer OneA(state_machine*, const hsm_event* event) { return Traced<kOneA>(event, One); }
hsm_answer OneB(state_machine*, const hsm_event* event) { return Traced<kOneB>(event, One); }
// Two names TwoA as its initial child and TwoA names Two as its parent, so one of them has to be
// declared first.
hsm_answer TwoA(state_machine*, const hsm_event* event);
// The init event is answered with null after the machine has been pointed at the child. Other
// events, and a null one, go to Traced, which gives the parent.
hsm_answer Two(state_machine* machine, const hsm_event* event) {
  if (event && event->signal == kHsmInit) {
    machine->state = TwoA;
    return nullptr;
  }
  return Traced<kTwo>(event, hsm_state_top);
}
hsm_answer TwoA(state_machine*, const hsm_event* event) { return Traced<kTwoA>(event, Two); }

TEST(StateMachine, TransitionsLeaveAndEnterUpToTheCommonAncestor) {
  // from is the state the machine rests in, and source is the state whose handler takes the
  // transition. They differ only in the last case, where One acts while the machine is in OneA:
  // one_a is left, but one is neither left nor entered again.
  struct Case {
    const char* name;
    hsm_state from;
    hsm_state source;
    hsm_state target;
    std::vector<std::string> trace;
    hsm_state reached;
  };
  const Case cases[] = {
      {"to a sibling", OneA, OneA, OneB, {"exit one_a", "enter one_b"}, OneB},
      {"to a cousin", OneA, OneA, TwoA, {"exit one_a", "exit one", "enter two", "enter two_a"}, TwoA},
      {"to itself", OneA, OneA, OneA, {"exit one_a", "enter one_a"}, OneA},
      {"to its parent", OneA, OneA, One, {"exit one_a"}, One},
      {"to a state with an initial child",
       OneB,
       OneB,
       Two,
       {"exit one_b", "exit one", "enter two", "enter two_a"},
       TwoA},
      {"taken by the parent", OneA, One, OneB, {"exit one_a", "enter one_b"}, OneB},
  };
  for (const Case& c : cases) {
    g_trace.clear();
    state_machine machine{c.from, c.source};
    HsmTransition(&machine, c.target);
    EXPECT_EQ(g_trace, c.trace) << c.name;
    EXPECT_EQ(machine.state, c.reached) << c.name;
  }

  g_trace.clear();
  state_machine machine{};
  // The answer names the state asked for, Two, although its initial child has already moved the
  // machine on to TwoA.
  EXPECT_EQ(HsmInit(&machine, Two, nullptr), Answer(Two));
  EXPECT_EQ(g_trace, (std::vector<std::string>{"enter two", "enter two_a"}));
  EXPECT_EQ(machine.state, TwoA);
}

TEST(StateMachine, TheDeviceStatesNestAsTheDeviceComesOn) {
  const std::pair<hsm_state, hsm_state> parents[] = {
      {device_status_root_state, hsm_state_top},
      {device_status_normal_state, device_status_root_state},
      {device_status_init_state, device_status_normal_state},
      {device_status_activated_state, device_status_normal_state},
      {device_status_nochannel_state, device_status_activated_state},
      {device_status_channel_state, device_status_activated_state},
      {device_status_destroy_state, device_status_root_state},
  };
  // An empty event makes a state handler give its parent and do nothing else that the test relies
  // on, so the nesting can be read without a transition.
  const hsm_event empty{kHsmEmpty, nullptr};
  for (const auto& [state, parent] : parents) EXPECT_EQ(state(&device_hsm, &empty), Answer(parent));
  EXPECT_EQ(hsm_state_top(&device_hsm, &empty), nullptr);

  // Entering a leaf is what moves the device's state.
  const std::pair<hsm_state, cipherkit::DeviceState> leaves[] = {
      {device_status_channel_state, cipherkit::DeviceState::kChannel},
      {device_status_nochannel_state, cipherkit::DeviceState::kNoChannel},
      {device_status_destroy_state, cipherkit::DeviceState::kDestroyed},
      {device_status_init_state, cipherkit::DeviceState::kNotActivated},
  };
  const hsm_event entry{kHsmEntry, nullptr};
  // Neighbouring leaves set different states, so a handler that did nothing would leave the
  // previous value and fail. The not activated leaf comes last, after the destroyed one, for the
  // same reason.
  for (const auto& [leaf, number] : leaves) {
    leaf(&device_hsm, &entry);
    EXPECT_EQ(cipherkit::geDS_state, number);
  }
}

// Through the exported names, as a program that links the library calls them.
TEST(SegmentChecks, EachComparesWhatItsOperationsAnnounce) {
  using cipherkit::segment_session;
  using Steps = cipherkit::SegmentList<cipherkit::DigestState>;
  // The step does no work and succeeds, so the results of Run depend on the segment bookkeeping
  // alone.
  const auto step = [](auto&) { return 0; };
  // The stream check is declared as its documentation gives it, without a total, and found by its name.
  using StreamCheck = int (*)(segment_session**, cipherkit::segment_list*, int32_t id, int32_t current);
  // Static, so that the lambda below can use it without a capture and still convert to a plain
  // function pointer.
  static const auto stream_check = reinterpret_cast<StreamCheck>(dlsym(RTLD_DEFAULT, "segment_stream_check"));
  ASSERT_NE(stream_check, nullptr);
  // Drops the total, which gives the stream check the same signature as the other two, for the
  // list and for the table of checks.
  const cipherkit::SegmentCheck stream_step = [](segment_session** found, cipherkit::segment_list* list,
                                                 int32_t id, int32_t, int32_t current) {
    return stream_check(found, list, id, current);
  };
  // Segment 7 has taken its first two steps: of 5 in the counted list, of an open number in the stream.
  Steps counted, stream(stream_step);
  for (Steps* list : {&counted, &stream}) {
    const std::optional<uint32_t> total = list == &counted ? std::optional(5u) : std::nullopt;
    ASSERT_EQ(list->Run({7, total, 1, true, false}, step), 0);
    ASSERT_EQ(list->Run({7, total, 2, false, false}, step), 0);
  }
  struct Case {
    const char* name;
    Steps* list;
    int32_t id, total, current;
    int info, stream, hash;
  };
  // Step 3 is due in both lists. A total of 6 against the announced 5 stops the info and hash
  // checks but not the stream check, which gets no total. The open segment is asked with total 0,
  // which all three accept, while a step repeated or skipped gives -583.
  const Case cases[] = {
      {"another segment", &counted, 8, 5, 3, -581, -581, -581},
      {"no list", nullptr, 7, 5, 3, -581, -581, -581},
      {"next", &counted, 7, 5, 3, 0, 0, 0},
      {"another total", &counted, 7, 6, 3, -582, 0, -582},
      {"repeated", &counted, 7, 5, 2, -583, -583, -583},
      {"stream", &stream, 7, 0, 3, 0, 0, 0},
      {"stream skipped", &stream, 7, 0, 4, -583, -583, -583},
  };
  const std::pair<const char*,
                  int (*)(segment_session**, cipherkit::segment_list*, int32_t, int32_t, int32_t)>
      checks[] = {{"info", cipherkit::segment_info_check},
                  {"stream", stream_step},
                  {"hash", cipherkit::segment_hash_check}};
  for (const Case& c : cases) {
    const int expected[] = {c.info, c.stream, c.hash};
    for (std::size_t i = 0; i < std::size(checks); ++i) {
      segment_session untouched{};
      segment_session* found = &untouched;
      EXPECT_EQ(checks[i].second(&found, c.list, c.id, c.total, c.current), expected[i])
          << c.name << ' ' << checks[i].first;
      // A check that fails must leave the caller's pointer alone; one that succeeds points it at
      // the list's own entry for segment 7. The case with a null list expects failures only, so
      // Find is not reached through it.
      EXPECT_EQ(found, expected[i] == 0 ? c.list->Find(7) : &untouched) << c.name << ' ' << checks[i].first;
    }
  }
}

}  // namespace
