/*
 * Runs the device's states as a hierarchy of functions: a state answers null when it has dealt
 * with an event, otherwise with its parent. device_status_syn_recv climbs from the current leaf
 * until it gets null, so a command meets the narrowest scope first and is refused at the root.
 * Inner events update geDS_state, after which the machine moves to the matching leaf.
 * device_status_Start must come first, since device_hsm has no state before it. The control thread
 * makes both calls, and no lock is taken here.
 */
#include "api/state_machine.h"

#include <vector>

#include "api/dispatch.h"
#include "keystore/device_data.h"
#include "keystore/device_records.h"
#include "keystore/device_state.h"
#include "log/log.h"

state_machine device_hsm = {nullptr, nullptr};

namespace {

using cipherkit::DeviceState;
using cipherkit::Scope;

// A function type cannot name itself as its return type, so a state returns its parent as an
// hsm_answer, and StateOf casts it back.
hsm_answer Answer(hsm_state state) { return reinterpret_cast<hsm_answer>(state); }
hsm_state StateOf(hsm_answer answer) { return reinterpret_cast<hsm_state>(answer); }

// Send indexes this by signal, so the order must match the signals' values from 0 on. The frames
// are null: a state has to check the signal before it looks at event->frame.
constexpr hsm_event kReserved[] = {
    {kHsmEmpty, nullptr}, {kHsmInit, nullptr}, {kHsmEntry, nullptr}, {kHsmExit, nullptr}};

hsm_state Send(hsm_state state, state_machine* machine, hsm_signal signal) {
  return StateOf(state(machine, &kReserved[signal]));
}

// No state changes anything on kHsmEmpty, so each just names its parent; hsm_state_top gives null,
// which ends every climb.
hsm_state ParentOf(state_machine* machine, hsm_state state) { return Send(state, machine, kHsmEmpty); }

void Exit(state_machine* machine, hsm_state state) { Send(state, machine, kHsmExit); }

void Enter(state_machine* machine, hsm_state state) { Send(state, machine, kHsmEntry); }

/// Enters the initial children, from the machine's state down.
void EnterInitialChildren(state_machine* machine) {
  while (!Send(machine->state, machine, kHsmInit)) Enter(machine, machine->state);
}

hsm_state LeafOf(DeviceState state) {
  switch (state) {
    case DeviceState::kNotActivated:
      return device_status_init_state;
    case DeviceState::kNoChannel:
      return device_status_nochannel_state;
    case DeviceState::kChannel:
      return device_status_channel_state;
    // Takes kDestroyed and any value not named above, so an unexpected state ends in the leaf that
    // serves the fewest commands.
    default:
      return device_status_destroy_state;
  }
}

request_frame& FrameOf(const hsm_event* event) { return *event->frame; }

/// Applies an inner event, then moves the machine to the leaf of the state that it led to.
void ApplyInnerEvent(state_machine* machine, const hsm_event* event) {
  // The command number is read here because the frame is released on the next line. The transition
  // below needs geDS_state alone.
  cipherkit::ApplyInnerEvent(static_cast<cipherkit::InnerEvent>(event->frame->cmd));
  cipherkit::release_frame(event->frame);
  // When the leaf stays the same there is no transition, so its exit and entry do not run again.
  if (const hsm_state target = LeafOf(cipherkit::geDS_state); target != machine->state) {
    HsmTransition(machine, target);
  }
}

bool InnerEventIn(const hsm_event* event, cipherkit::InnerEvent first, cipherkit::InnerEvent last) {
  // Both ends are included, so an inner event added with a number between them would be accepted
  // as well.
  return event->frame->cmd >= static_cast<uint32_t>(first) &&
         event->frame->cmd <= static_cast<uint32_t>(last);
}

/// A state without actions of its own, that serves the commands of its scope.
hsm_answer Serving(const hsm_event* event, Scope scope, hsm_state parent) {
  // Entry, exit and the other reserved signals carry no frame, so they go to the parent before
  // FrameOf can dereference it.
  if (event->signal != kHsmUser) return Answer(parent);
  return cipherkit::ServeIn(scope, FrameOf(event)) ? nullptr : Answer(parent);
}

/// A leaf, whose entry sets geDS_state.
hsm_answer Leaf(const hsm_event* event, DeviceState number, hsm_state parent) {
  if (event->signal == kHsmEntry) cipherkit::geDS_state = number;
  return Answer(parent);
}

}  // namespace

hsm_answer hsm_state_top(state_machine*, const hsm_event*) { return nullptr; }

hsm_answer device_status_root_state(state_machine* machine, const hsm_event* event) {
  if (event->signal == kHsmInit) {
    device_status_root_stateInitial();
    // Only names the child; HsmInit sends it the entry signal afterwards.
    machine->state = device_status_normal_state;
    return nullptr;
  }
  if (event->signal == kHsmInnerEvent) {
    if (event->frame->cmd == static_cast<uint32_t>(cipherkit::InnerEvent::kDestroyed)) {
      ApplyInnerEvent(machine, event);
    } else {
      // Reached, for example, by kActivated on a destroyed device, whose leaf does not lie under
      // device_status_normal_state. The event changes nothing, but its frame must still be
      // released.
      cipherkit::release_frame(event->frame);
    }
    return nullptr;
  }
  if (event->signal != kHsmUser) return Answer(hsm_state_top);
  // The last stop for a command: the frame goes either to a handler or to Refuse, so the caller
  // gets an answer in any state.
  if (!cipherkit::ServeIn(Scope::kAny, FrameOf(event))) cipherkit::Refuse(FrameOf(event));
  return nullptr;
}

hsm_answer device_status_normal_state(state_machine* machine, const hsm_event* event) {
  if (event->signal == kHsmInit) {
    device_status_normal_stateInitial();
    machine->state = device_status_init_state;
    return nullptr;
  }
  if (event->signal == kHsmInnerEvent &&
      InnerEventIn(event, cipherkit::InnerEvent::kActivated, cipherkit::InnerEvent::kDeactivated)) {
    ApplyInnerEvent(machine, event);
    return nullptr;
  }
  return Serving(event, Scope::kAlive, device_status_root_state);
}

hsm_answer device_status_init_state(state_machine*, const hsm_event* event) {
  return Leaf(event, DeviceState::kNotActivated, device_status_normal_state);
}

hsm_answer device_status_activated_state(state_machine* machine, const hsm_event* event) {
  // LeafOf names leaves only, so inner events move the machine straight past this default child;
  // the state then gets its entry signal but not kHsmInit.
  if (event->signal == kHsmInit) {
    device_status_activated_stateInitial();
    machine->state = device_status_nochannel_state;
    return nullptr;
  }
  return Serving(event, Scope::kActivated, device_status_normal_state);
}

hsm_answer device_status_nochannel_state(state_machine*, const hsm_event* event) {
  return Leaf(event, DeviceState::kNoChannel, device_status_activated_state);
}

hsm_answer device_status_channel_state(state_machine*, const hsm_event* event) {
  if (event->signal == kHsmEntry) cipherkit::geDS_state = DeviceState::kChannel;
  return Serving(event, Scope::kChannel, device_status_activated_state);
}

hsm_answer device_status_destroy_state(state_machine*, const hsm_event* event) {
  log_trace(__func__, __LINE__);
  // The parent is the root, not device_status_normal_state, which puts kAlive commands and the
  // events handled there out of reach.
  return Leaf(event, DeviceState::kDestroyed, device_status_root_state);
}

void device_status_root_stateInitial() {
  log_trace(__func__, __LINE__);
  // Runs on the root's kHsmInit, sent at the start. Later transitions send that signal to their
  // target leaf, so they do not load the records again.
  cipherkit::LoadDeviceRecord();
  cipherkit::LoadChannelRecord();
  cipherkit::init_level_2_key_version();
}

void device_status_normal_stateInitial() {}

void device_status_activated_stateInitial() {}

hsm_answer HsmInit(state_machine* machine, hsm_state initial, hsm_state pseudo) {
  machine->state = initial;
  machine->source = pseudo;
  if (pseudo) pseudo(machine, nullptr);
  Enter(machine, machine->state);
  for (;;) {
    // A state with a child sets machine->state and answers null; a leaf answers with its parent,
    // which ends the loop. From the root this enters device_status_normal_state, then
    // device_status_init_state, leaving geDS_state at kNotActivated.
    if (const hsm_answer answer = machine->state(machine, &kReserved[kHsmInit])) return answer;
    Enter(machine, machine->state);
  }
}

void HsmTransition(state_machine* machine, hsm_state target) {
  // The state whose handler asked for the move, set by device_status_syn_recv; it may lie above
  // the current leaf. The loop exits everything below it first.
  hsm_state source = machine->source;
  for (hsm_state state = machine->state; state && state != source;) {
    const hsm_state parent = StateOf(state(machine, &kReserved[kHsmExit]));
    state = parent ? parent : ParentOf(machine, state);
  }

  std::vector<hsm_state> path;  // From the target up to the top.
  for (hsm_state state = target; state; state = ParentOf(machine, state)) path.push_back(state);
  const int depth = static_cast<int>(path.size());

  // Needs its own case: the search below would find the target as its own common ancestor and
  // neither exit nor enter it.
  if (source == target) {
    Exit(machine, source);
    Enter(machine, target);
  } else {
    // Index in path of the nearest state that contains both ends. For kDeactivated with a channel,
    // source is device_status_normal_state and path is init, normal, root, top: common is 1, so
    // normal stays entered and only path[0] is entered.
    int common = -1;
    for (hsm_state state = source; state; state = ParentOf(machine, state)) {
      for (int i = 0; i < depth && common < 0; ++i) {
        if (path[i] == state) common = i;
      }
      if (common >= 0) break;
      Exit(machine, state);
    }
    for (int i = (common < 0 ? depth : common) - 1; i >= 0; --i) Enter(machine, path[i]);
  }
  machine->state = target;
  EnterInitialChildren(machine);
}

hsm_answer device_status_Start() {
  log_trace(__func__, __LINE__);
  // Comes before HsmInit, whose first kHsmInit makes the root load the stored records.
  cipherkit::device_status_data_init();
  return HsmInit(&device_hsm, device_status_root_state, nullptr);
}

void device_status_syn_recv(const hsm_event* event) {
  state_machine* const machine = &device_hsm;
  for (machine->source = machine->state; machine->source;) {
    // After a transition the handler must answer null, or the old parents would be offered an
    // event whose frame is already released. For kHash with a channel the climb is channel,
    // activated, normal, where kAlive matches and null ends it.
    machine->source = StateOf(machine->source(machine, event));
  }
}
