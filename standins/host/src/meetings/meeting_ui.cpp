/*
 * Runs the SDK's sessions on one thread and lets the others ask for them. Open queues a task on
 * the worker, Advance asks for a session if none is there, RunSessions wakes and enters
 * InitMeeting, and SessionBegan lets the worker run the tasks. When InitMeeting returns, the phase
 * is idle again and the cycle can repeat.
 */
#include "meetings/meeting_ui.h"

#include <QApplication>
#include <utility>

namespace host {

using OVUISDK::OVUISDKMeetingMainWindow;

MeetingUi::MeetingUi(OVUISDK::OVUISDKMeetingCallBack* callback, Worker& worker)
    : sdk_(OVUISDKMeetingMainWindow::MeetingInstance(callback)), worker_(worker) {
  // Drawing video with a painter needs no OpenGL.
  GlobalData::RENDERMODE = 1;
}

MeetingUi::~MeetingUi() { OVUISDKMeetingMainWindow::Destroy(); }

void MeetingUi::RunSessions(const base::FilePath& string_table, const base::FilePath& log_folder) {
  while (true) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return session_wanted_ || stopping_; });
      if (stopping_) return;
      session_wanted_ = false;
    }
    sdk_->InitMeeting(string_table.value(), log_folder.value());
    worker_.Post([this] {
      // Tasks that came in while the last session was ending are still waiting, so Advance may ask
      // for another one at once.
      phase_ = Phase::kIdle;
      Advance();
    });
  }
}

void MeetingUi::Stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  // Does nothing if no application is set; SessionBegan makes up for that when a session was just
  // starting.
  PostToGuiThread(QApplication::quit);
}

bool MeetingUi::PostToGuiThread(std::function<void()> task) {
  // Shows the hand-over to race detectors, which cannot see the lock of Qt's event queue.
  static std::mutex hand_over;
  // Held until the task is queued, so SessionQuits cannot clear the pointer between the check and
  // its use.
  const std::scoped_lock lock(mutex_, hand_over);
  if (!application_) return false;
  return QMetaObject::invokeMethod(
      application_,
      [task = std::move(task)] {
        { const std::lock_guard posted(hand_over); }
        task();
      },
      Qt::QueuedConnection);
}

void MeetingUi::Open(std::function<void()> task) {
  waiting_.push_back(std::move(task));
  Advance();
}

void MeetingUi::ExpectEnd() {
  if (phase_ == Phase::kRunning) phase_ = Phase::kEnding;
}

void MeetingUi::SessionBegan() {
  bool too_late;
  {
    const std::lock_guard lock(mutex_);
    application_ = OVUISDK::pApp;
    too_late = stopping_;
  }
  // Stop came while the session was starting and had no application to quit, so it is repeated
  // now.
  if (too_late) return Stop();
  worker_.Post([this] {
    phase_ = Phase::kRunning;
    Advance();
  });
}

void MeetingUi::SessionQuits() {
  worker_.Post([this] { ExpectEnd(); });
  const std::lock_guard lock(mutex_);
  application_ = nullptr;
}

void MeetingUi::Advance() {
  if (phase_ == Phase::kRunning) {
    // The list is emptied first because a task may call Open, which adds to waiting_ and runs
    // Advance again inside this loop.
    for (const auto& task : std::exchange(waiting_, {})) task();
  } else if (phase_ == Phase::kIdle && !waiting_.empty()) {
    // Leaving kIdle keeps further calls to Open from asking for a second session. In kStarting and
    // kEnding the tasks just wait.
    phase_ = Phase::kStarting;
    const std::lock_guard lock(mutex_);
    session_wanted_ = true;
    wake_.notify_one();
  }
}

}  // namespace host
