#pragma once

#include <QString>
#include <memory>

class QMediaPlayer;

namespace client_mirel {

/// Plays a sound over and over until it is stopped or destroyed. Silent when the file is missing.
class RingTone {
 public:
  RingTone();
  ~RingTone();

  /// `file` is relative to the executable's folder.
  void play(const QString& file);
  void stop();

 private:
  std::unique_ptr<QMediaPlayer> player_;
};

}  // namespace client_mirel
