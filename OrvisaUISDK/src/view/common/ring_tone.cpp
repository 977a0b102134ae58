/*
 * Loops a local sound through a media player that exists only from a successful start until the
 * stop.
 */
#include "view/common/ring_tone.h"

#include <QCoreApplication>
#include <QFile>
#include <QMediaPlayer>
#include <QMediaPlaylist>

namespace client_mirel {

RingTone::RingTone() = default;
RingTone::~RingTone() = default;

void RingTone::play(const QString& file) {
  const QString path = QCoreApplication::applicationDirPath() + file;
  // Leaving here keeps a tone that is already playing.
  if (!QFile::exists(path)) return;
  player_ = std::make_unique<QMediaPlayer>();
  // As the player's child, the playlist goes with it.
  auto* loop = new QMediaPlaylist(player_.get());
  loop->addMedia(QUrl::fromLocalFile(path));
  loop->setPlaybackMode(QMediaPlaylist::CurrentItemInLoop);
  player_->setPlaylist(loop);
  player_->play();
}

void RingTone::stop() { player_.reset(); }

}  // namespace client_mirel
