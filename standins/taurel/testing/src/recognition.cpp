/*
 * Works out from decoded frames and recorded sound which synthetic device they came from. Look
 * samples a few pixels to get a pattern's colour and bar length, and PatternWatcher collects these
 * pictures under a mutex to judge movement. The sound checks read the end of a raw file of 16-bit
 * samples and measure one frequency, or the peak. SmallDevices writes the settings for devices
 * whose colour and tone these checks can tell apart.
 */
#include "taurel_testing/recognition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <fstream>

#include "base/strings.h"

namespace taurel_testing {
namespace {

using Rgb = std::array<int, 3>;

constexpr int kColorTolerance = 24;
constexpr int kBarBrightness = 200;
constexpr int kSampleRate = 48000;
// 9600 samples, or 200 ms, which the 960-sample windows below divide into exactly ten.
constexpr std::size_t kTailSamples = kSampleRate / 5;
// Short enough that a packet lost on a busy machine, and the jump in phase after it, spoil little.
constexpr std::size_t kWindowSamples = kSampleRate / 50;
constexpr double kAudibleLevel = 2500;
constexpr int kSilentPeak = 300;

Rgb PixelAt(const taurel::VideoFrame& frame, int x, int y) {
  const auto planes = frame.planes();
  const auto strides = frame.strides();
  if (frame.format() == taurel::kPixelFormatRGBA) {
    // RGBA rows are taken to follow one another without padding, so the width serves as the
    // stride.
    const std::uint8_t* pixel = planes[0] + 4 * (y * frame.width() + x);
    return {pixel[0], pixel[1], pixel[2]};
  }
  // Video-range YUV to RGB: luma 16 becomes 0 and 235 becomes 254. Each chroma sample covers two
  // by two pixels, hence the halved coordinates.
  const double luma = 1.164 * (planes[0][y * strides[0] + x] - 16);
  const int u = planes[1][y / 2 * strides[1] + x / 2] - 128;
  const int v = planes[2][y / 2 * strides[2] + x / 2] - 128;
  const auto channel = [](double value) { return std::clamp(static_cast<int>(value), 0, 255); };
  return {channel(luma + 1.596 * v), channel(luma - 0.392 * u - 0.813 * v), channel(luma + 2.017 * u)};
}

/// Empty while the file is too short.
std::vector<std::int16_t> ReadTail(const std::string& path) {
  std::vector<std::int16_t> samples(kTailSamples);
  const auto size = static_cast<std::streamoff>(kTailSamples * sizeof samples[0]);
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  // Rounded down to a whole sample, as the file may end in the middle of one. For a missing file
  // tellg gives -1, which becomes 0 here and counts as too short.
  const std::streamoff end = file.tellg() / 2 * 2;
  if (end < size || !file.seekg(end - size).read(reinterpret_cast<char*>(samples.data()), size)) return {};
  return samples;
}

}  // namespace

Picture Look(const taurel::VideoFrame& frame) {
  Picture picture{frame.width(), frame.height(), frame.format()};
  const auto [red, green, blue] = PixelAt(frame, picture.width / 20, picture.height / 20);
  picture.color = red << 16 | green << 8 | blue;
  for (; picture.step < kPatternSteps; ++picture.step) {
    // Samples the bottom row at the centre of each of 40 equal segments, x = 4, 12 and so on up to
    // 316 at a width of 320. The first dark segment ends the bar.
    const Rgb bar =
        PixelAt(frame, (2 * picture.step + 1) * picture.width / (2 * kPatternSteps), picture.height - 1);
    if (bar[0] + bar[1] + bar[2] < 3 * kBarBrightness) break;
  }
  return picture;
}

// Channels are compared one by one: 0x10 and 0x28 differ by 24 and still match, 0x10 and 0x29 do
// not.
bool SameColor(std::uint32_t a, std::uint32_t b) {
  for (const int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > kColorTolerance)
      return false;
  }
  return true;
}

void PatternWatcher::Add(const taurel::VideoFrame& frame) {
  // The pixels are read before the lock is taken, so other threads wait only for the push.
  const Picture picture = Look(frame);
  std::lock_guard lock(mutex_);
  pictures_.push_back(picture);
}

void PatternWatcher::Clear() {
  std::lock_guard lock(mutex_);
  pictures_.clear();
}

int PatternWatcher::count() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(pictures_.size());
}

Picture PatternWatcher::latest() const {
  std::lock_guard lock(mutex_);
  return pictures_.empty() ? Picture() : pictures_.back();
}

bool PatternWatcher::SeesMoving(std::uint32_t color) const {
  std::lock_guard lock(mutex_);
  if (pictures_.size() < 3) return false;
  const auto first = pictures_.end() - 3;
  return std::all_of(first, pictures_.end(),
                     [color](const Picture& seen) { return SameColor(seen.color, color); }) &&
         first[0].step != first[1].step && first[1].step != first[2].step;
}

double ToneLevel(const std::string& speaker_file, int hz) {
  const auto samples = ReadTail(speaker_file);
  double total = 0;
  for (std::size_t start = 0; start < samples.size(); start += kWindowSamples) {
    std::complex<double> sum;
    for (std::size_t i = 0; i < kWindowSamples; ++i) {
      // This Hann taper averages 1, so it leaves the level unchanged. With windows of 20 ms its
      // response falls to zero 100 Hz away from the tone, which is why tones need that distance.
      const double taper = 1 - std::cos(2 * M_PI * i / kWindowSamples);
      sum += taper * samples[start + i] * std::polar(1.0, 2 * M_PI * hz * i / kSampleRate);
    }
    // Adding magnitudes keeps a phase jump between windows from cancelling the tone. An amplitude
    // of 8000 gives about 3840000 per window and 38400000 in total; twice that over 9600 is 8000
    // again.
    total += std::abs(sum);
  }
  return 2 * total / kTailSamples;
}

bool HearsTone(const std::string& speaker_file, int hz) {
  return ToneLevel(speaker_file, hz) > kAudibleLevel;
}

bool HearsSilence(const std::string& speaker_file) {
  const auto samples = ReadTail(speaker_file);
  // A file that is too short gives no samples and does not pass for silence.
  return !samples.empty() && std::all_of(samples.begin(), samples.end(),
                                         [](int sample) { return std::abs(sample) < kSilentPeak; });
}

std::string SmallDevices(std::uint32_t color, int tone_hz, const std::string& speaker_file) {
  // Padded to six digits, so 0x00ff00 is written as 00ff00. The text starts with a colon and ends
  // with a semicolon, ready to follow a device's name.
  const std::string picture = base::StringPrintf(":color=%06x,size=320x180,fps=10;", color);
  return "camera" + picture + "screen" + picture + "microphone:tone=" + std::to_string(tone_hz) + ";speaker" +
         (speaker_file.empty() ? "" : ":file=" + speaker_file);
}

}  // namespace taurel_testing
