#pragma once

#include <QObject>

class QMediaPlayer;

namespace client_mirel {

/// The sound files, relative to the executable's folder.
namespace tone {
inline constexpr char kRing[] = "/images/audio/incoming.mp3";
inline constexpr char kHangUp[] = "/images/audio/hangup.mp3";
inline constexpr char kOnPhone[] = "/images/audio/on_phone.mp3";
}  // namespace tone

/// Plays one sound at a time. Silent if the machine had no audio output at the first sound.
class TonePlayer : public QObject {
 public:
  using QObject::QObject;

  /// Call once before the first sound, while no other thread reads the environment.
  static void SkipVideoSinkSearch();

  /// Loops the ring tone, from the moment it has loaded.
  void ring();
  bool ringStarted() const { return ring_started_; }
  void playOnce(const char* file);
  /// Also calls off a ring that is still loading.
  void stop();

 private:
  /// Makes the player at the first sound; false without an audio output.
  bool openPlayer();

  QMediaPlayer* player_ = nullptr;
  // Asked once: without a sound server the answer can take seconds, all of them on the UI thread.
  bool output_asked_ = false;
  bool ring_pending_ = false;
  bool ring_started_ = false;
};

}  // namespace client_mirel
