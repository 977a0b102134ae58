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

}  // namespace client_mirel::ui_session
