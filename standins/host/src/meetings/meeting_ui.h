#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "OrvisaUISDK/meeting_main_window.h"
#include "base/file_path.h"
#include "meetings/worker.h"

namespace host {

/// Owns the SDK's facade and starts its UI whenever there is something to show.
///
/// The UI lives in sessions: each is one call of `InitMeeting`, and ends with its last window. Between
/// sessions the facade ignores every operation, so whatever opens a window goes through `Open`.
class MeetingUi {
 public:
  MeetingUi(OVUISDK::OVUISDKMeetingCallBack* callback, Worker& worker);
  ~MeetingUi();

  OVUISDK::OVUISDKMeetingMainWindow* operator->() const { return sdk_; }

  /// Makes the calling thread the GUI thread, until `Stop`.
  void RunSessions(const base::FilePath& string_table, const base::FilePath& log_folder);
  /// From any thread. Leaves a meeting or call that is still going on.
  void Stop();
  /// From any thread; false between sessions.
  bool PostToGuiThread(std::function<void()> task);

  /// On the worker: runs the task in the present session or, if that is about to end, in the next.
  void Open(std::function<void()> task);
  /// On the worker: the last window only lingers for its parting words.
  void ExpectEnd();

  /// Straight from `OnInitMeetingSuccess` and `OnUIQuit`.
  void SessionBegan();
  void SessionQuits();

 private:
  enum class Phase { kIdle, kStarting, kRunning, kEnding };

  void Advance();

  OVUISDK::OVUISDKMeetingMainWindow* const sdk_;
  Worker& worker_;

  // The worker's.
  Phase phase_ = Phase::kIdle;
  std::vector<std::function<void()>> waiting_;

  // Guards the four below it.
  std::mutex mutex_;
  std::condition_variable wake_;
  bool session_wanted_ = false;
  bool stopping_ = false;
  QApplication* application_ = nullptr;
};

}  // namespace host
