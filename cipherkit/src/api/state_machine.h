#pragma once

// The device as a hierarchical state machine: each state serves the commands and inner events that
// belong to it and passes the rest to its parent. Control thread only.

#include <cstdint>

#include "cipherkit/linkage.h"
#include "pipeline/request_queue.h"

CIPHERKIT_BEGIN_EXPORTS

/// A user event carries the frame of a command; an inner event, the frame of one of the library's own
/// events, taken from the inner events' list.
enum hsm_signal : uint32_t {
  kHsmEmpty = 0,
  kHsmInit = 1,
  kHsmEntry = 2,
  kHsmExit = 3,
  kHsmUser = 4,
  kHsmInnerEvent = 5
};

/// The frame of a user or inner event; null for the other signals.
struct hsm_event {
  uint32_t signal;
  request_frame* frame;
};

struct state_machine;
/// What a state answers: null when it took the event, otherwise its parent, as an hsm_state.
using hsm_answer = void (*)();
using hsm_state = hsm_answer (*)(state_machine* machine, const hsm_event* event);

/// `state` is the current state; `source`, during a dispatch, the state that the event has reached.
struct state_machine {
  hsm_state state;
  hsm_state source;
};

/// The device's machine. Its leaf states keep geDS_state.
extern state_machine device_hsm;

hsm_answer hsm_state_top(state_machine* machine, const hsm_event* event);
hsm_answer device_status_root_state(state_machine* machine, const hsm_event* event);
hsm_answer device_status_normal_state(state_machine* machine, const hsm_event* event);
hsm_answer device_status_init_state(state_machine* machine, const hsm_event* event);
hsm_answer device_status_activated_state(state_machine* machine, const hsm_event* event);
hsm_answer device_status_nochannel_state(state_machine* machine, const hsm_event* event);
hsm_answer device_status_channel_state(state_machine* machine, const hsm_event* event);
hsm_answer device_status_destroy_state(state_machine* machine, const hsm_event* event);

/// The initial transitions of the root, the base state and the activated state; the root's loads the
/// stored records, whose inner events then bring the device to the state it last had.
void device_status_root_stateInitial();
void device_status_normal_stateInitial();
void device_status_activated_stateInitial();

/// Enters `initial` and the initial children below it, after running `pseudo` when given. Returns the
/// first state's non-null answer to init.
hsm_answer HsmInit(state_machine* machine, hsm_state initial, hsm_state pseudo);

/// From a state handler: leaves the states up to the least common ancestor of `source` and the target and
/// enters those down to the target and its initial children.
void HsmTransition(state_machine* machine, hsm_state target);

/// Initialises the device data and starts the device's machine.
hsm_answer device_status_Start();

/// Walks the event up from the current state until a state takes it. Every user event is taken: a
/// command that no state serves is refused with the code of the device's state, whatever its number.
void device_status_syn_recv(const hsm_event* event);

CIPHERKIT_END_EXPORTS
