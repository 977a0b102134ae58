#pragma once

namespace client_mirel {

/// How far the current meeting has come. Both marks stay after the meeting ends, until the next one is
/// configured, so that late events of the old room are still held back. GUI thread only.
class MeetingPhase {
 public:
  /// A new meeting is configured: not yet in its room, not finished.
  void Reset() { entered_ = finished_ = false; }
  /// True only for the first entry of an unfinished meeting; later ones change nothing.
  bool EnterRoom() {
    if (entered_ || finished_) return false;
    entered_ = true;
    return true;
  }
  void Finish() { finished_ = true; }

  bool entered() const { return entered_; }
  bool finished() const { return finished_; }
  bool inRoom() const { return entered_ && !finished_; }

 private:
  bool entered_ = false;
  bool finished_ = false;
};

}  // namespace client_mirel
