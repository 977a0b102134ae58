#pragma once

#include <functional>

/// The one door from the host's threads to the GUI thread. A session lasts from the end of the
/// start-up until the UI begins to quit. Since host calls only ever post through here, they never
/// touch a manager and cannot race with its destruction.
namespace client_mirel::ui_session {

/// Starts a session whose GUI thread is the calling one.
void Open();

/// Ends the session; work that is still queued is dropped.
void Close();

bool IsOpen();

/// Any thread. Runs `work` on the GUI thread, at once when called there. Outside a session it logs
/// that `operation` was ignored.
void Post(const char* operation, std::function<void()> work);

/// Any thread. Like `Post`, but never at once: from the GUI thread, on a later turn of its loop.
void PostLater(const char* operation, std::function<void()> work);

/// Any thread. Runs `work` on the GUI thread, behind what was posted before, and returns when it has
/// run: false, without running it, outside a session or when the session ends first. Blocks until the
/// GUI thread gets to it, so never call it from a thread that the GUI thread may be waiting for.
bool Run(const std::function<void()>& work);

}  // namespace client_mirel::ui_session
