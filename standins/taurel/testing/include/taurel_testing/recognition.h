#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "taurel/video_frame.h"

/// Recognises what the engine's synthetic devices produce, after encoding, scaling and mixing.
namespace taurel_testing {

/// The bar of a pattern counts frames up to this number, then starts again at 0.
inline constexpr int kPatternSteps = 40;

struct Picture {
  int width = 0;
  int height = 0;
  int format = 0;
  std::uint32_t color = 0;  ///< 0xRRGGBB near the top left corner, where a pattern shows its colour.
  int step = 0;             ///< The length of the bar.
};

/// Reads RGBA and I420 frames.
Picture Look(const taurel::VideoFrame& frame);

/// Equal but for what compression does to a colour.
bool SameColor(std::uint32_t a, std::uint32_t b);

/// Remembers the frames that it is shown. Thread-safe.
class PatternWatcher {
 public:
  void Add(const taurel::VideoFrame& frame);
  void Clear();

  int count() const;
  /// All zeros before the first frame.
  Picture latest() const;
  /// The latest three frames have this colour, and the bar moves from each to the next.
  bool SeesMoving(std::uint32_t color) const;

 private:
  mutable std::mutex mutex_;
  std::vector<Picture> pictures_;
};

/// The amplitude, from 0 to 32767, of one frequency in the last 200 ms of a synthetic speaker's file.
/// A synthetic microphone's tone has about 8000. Keep tones 100 Hz apart.
double ToneLevel(const std::string& speaker_file, int hz);
bool HearsTone(const std::string& speaker_file, int hz);
/// The file holds at least 200 ms, and the last 200 ms are all but silent.
bool HearsSilence(const std::string& speaker_file);

/// A TAUREL_DEVICES value for one cheap client: a camera and a screen of 320x180 at 10 frames a second,
/// a tone, and a speaker that writes into `speaker_file` (or nowhere when that is empty).
std::string SmallDevices(std::uint32_t color, int tone_hz, const std::string& speaker_file = "");

}  // namespace taurel_testing
