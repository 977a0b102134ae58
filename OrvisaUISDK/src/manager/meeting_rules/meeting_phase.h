#pragma once

namespace client_mirel {

/// How far the current meeting has come. Both marks stay after the meeting ends, until the next one is
/// configured, so that late events of the old room are still held back. GUI thread only.
class MeetingPhase {
 public:
  /// A new meeting is configured: not yet in its room, not finished.
  void Reset() { b_entered_room_ = b_meeting_finish_ = false; }
  /// True only for the first entry of an unfinished meeting; later ones change nothing.
  bool EnterRoom() {
    if (b_entered_room_ || b_meeting_finish_) return false;
    b_entered_room_ = true;
    return true;
  }
  void Finish() { b_meeting_finish_ = true; }

  bool entered() const { return b_entered_room_; }
  bool finished() const { return b_meeting_finish_; }
  bool inRoom() const { return b_entered_room_ && !b_meeting_finish_; }

 private:
  bool b_entered_room_ = false;
  bool b_meeting_finish_ = false;
};

}  // namespace client_mirel
