#pragma once

#pragma GCC visibility push(default)

/// A manual-reset event stays signalled until it is reset; an auto-reset event releases one wait.
struct SyncEvent;

/// The time-out that never ends. 0 polls; anything else is milliseconds on the monotonic clock.
inline constexpr unsigned long kWaitInfinite = ~0UL;

SyncEvent* CreateEvent(bool manual_reset, bool initially_signalled);
/// Nobody may be waiting on the event; a thread that it has just woken may destroy it.
int DestroyEvent(SyncEvent* event);
int SetEvent(SyncEvent* event);
int ResetEvent(SyncEvent* event);

/// 0, or ETIMEDOUT.
int WaitForEvent(SyncEvent* event, unsigned long milliseconds);

/// 0, ETIMEDOUT, or EINVAL for a count below 1.
///
/// Waiting for any event sets `index` to the one obtained, or -1. Waiting for all sets it to the number still
/// missing; the events are taken one by one, so auto-reset ones are consumed even when the wait times out.
int WaitForMultipleEvents(SyncEvent** events, int count, bool wait_all, unsigned long milliseconds,
                          int& index);
int WaitForMultipleEvents(SyncEvent** events, int count, bool wait_all, unsigned long milliseconds);

#pragma GCC visibility pop
