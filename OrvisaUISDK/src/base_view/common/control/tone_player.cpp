#include "base_view/common/control/tone_player.h"

#include <QAudioDeviceInfo>
#include <QCoreApplication>
#include <QMediaPlayer>
#include <QMediaPlaylist>
#include <algorithm>
#include <utility>

namespace client_mirel {
namespace {

QUrl FileUrl(const char* file) { return QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + file); }

// ALSA names its "default" output even on a machine without sound, and a sound server without sinks names
// one without a name; neither can be opened. The default output is asked first, as it alone is usually asked.
bool HasAudioOutput() {
  const auto opens = [](const QAudioDeviceInfo& device) {
    return !device.isNull() && !device.deviceName().isEmpty() &&
           device.isFormatSupported(device.preferredFormat());
  };
  if (opens(QAudioDeviceInfo::defaultOutputDevice())) return true;
  const QList<QAudioDeviceInfo> outputs = QAudioDeviceInfo::availableDevices(QAudio::AudioOutput);
  return std::any_of(outputs.begin(), outputs.end(), opens);
}

}  // namespace

// Every media player, even of sound, tries out GStreamer's video sinks unless one is named. Without
// Xv that stalls the UI for seconds. The sink need not be installed.
void TonePlayer::SkipVideoSinkSearch() {
  for (const char* setting : {"QT_GSTREAMER_WINDOW_VIDEOSINK", "QT_GSTREAMER_WIDGET_VIDEOSINK"}) {
    if (!qEnvironmentVariableIsSet(setting)) qputenv(setting, "ximagesink");
  }
}

bool TonePlayer::openPlayer() {
  if (player_ || std::exchange(output_asked_, true)) return player_ != nullptr;
  if (!HasAudioOutput()) return false;
  player_ = new QMediaPlayer(this);
  connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
    if (status != QMediaPlayer::LoadedMedia || !std::exchange(ring_pending_, false)) return;
    ring_started_ = true;
    player_->play();
  });
  return true;
}

void TonePlayer::ring() {
  if (!openPlayer()) return;
  // Made after the player, so deleted after it.
  auto* playlist = new QMediaPlaylist(this);
  playlist->addMedia(FileUrl(tone::kRing));
  playlist->setCurrentIndex(0);
  playlist->setPlaybackMode(QMediaPlaylist::CurrentItemInLoop);
  ring_pending_ = true;
  player_->setPlaylist(playlist);
}

void TonePlayer::playOnce(const char* file) {
  if (!openPlayer()) return;
  stop();
  player_->setMedia(FileUrl(file));
  player_->play();
}

void TonePlayer::stop() {
  ring_pending_ = false;
  if (player_) player_->stop();
}

}  // namespace client_mirel
