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

/// Plays one sound at a time. Silent when the machine had no audio output at construction.
class TonePlayer : public QObject {
 public:
  explicit TonePlayer(QObject* parent = nullptr);

  /// Loops the ring tone, from the moment it has loaded.
  void ring();
  bool ringStarted() const { return ring_started_; }
  void playOnce(const char* file);
  /// Also calls off a ring that is still loading.
  void stop();

 private:
  QMediaPlayer* player_ = nullptr;
  bool ring_pending_ = false;
  bool ring_started_ = false;
};

}  // namespace client_mirel
