/*
 * Holds the last speaker's id and an optional raw recording of audio blocks, with one mutex so
 * that device threads and callers can meet here.
 */
#include "devices/audio_controls.h"

#include <fcntl.h>

#include "base/file_util.h"

namespace taurel {

std::string AudioControls::last_speaker() const {
  std::lock_guard lock(mutex_);
  return last_speaker_;
}

void AudioControls::set_last_speaker(std::string id) {
  std::lock_guard lock(mutex_);
  last_speaker_ = std::move(id);
}

bool AudioControls::StartDump(const std::string& path) {
  std::lock_guard lock(mutex_);
  // A dump already running is closed by the reset, even when the new file cannot be opened.
  dump_.reset(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  return dump_.is_valid();
}

void AudioControls::StopDump() {
  std::lock_guard lock(mutex_);
  dump_.reset();
}

void AudioControls::Dump(const AudioBlock& block) {
  std::lock_guard lock(mutex_);
  const std::string_view bytes(reinterpret_cast<const char*>(block.data()), sizeof block);
  // A failed write closes the file, so later blocks are skipped until StartDump is called again.
  if (dump_.is_valid() && !base::WriteFileDescriptor(dump_.get(), bytes)) dump_.reset();
}

}  // namespace taurel
