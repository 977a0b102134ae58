/*
 * Drives the X desktop by running xdotool, xwininfo and xwd through RunCommand, one process to a
 * call. QueryWindow picks its numbers out of xwininfo's text with Field. CaptureWindow hands xwd's
 * bytes to DecodeXwd, which reads them through XwdReader and scales each colour with Channel.
 * WindowManager alone keeps its program running.
 */
#include "testing/x_desktop.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "base/strings.h"

namespace test_support {
namespace {

ProcessOptions WithErrors() {
  ProcessOptions options;
  options.capture_errors = true;
  return options;
}

void Xdotool(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "xdotool");
  const CommandResult result = RunCommand(arguments, {}, WithErrors());
  if (result.exit_code != 0) throw std::runtime_error("xdotool failed: " + result.output);
}

std::string Id(std::uint64_t window) { return std::to_string(window); }

/// The number after "name:" on its own line of xwininfo's report.
std::optional<int> Field(std::string_view report, std::string_view name) {
  for (const std::string& row : base::SplitString(report, "\n")) {
    const std::string_view line = base::TrimWhitespace(row);
    // The start of the line must match, so "Width:" passes over "Border width: 0". The first match
    // wins.
    if (!base::StartsWith(line, name)) continue;
    return std::stoi(std::string(base::TrimWhitespace(line.substr(name.size()))));
  }
  return std::nullopt;
}

/// Reads an xwd file, whose header is always big-endian and whose pixels follow the byte order it names.
class XwdReader {
 public:
  explicit XwdReader(std::string_view bytes) : bytes_(bytes) {}

  std::uint32_t Word(bool big_endian = true) {
    // Seek does not check its target; a position past the end is caught here, at the next read.
    if (at_ + 4 > bytes_.size()) throw std::runtime_error("xwd's picture is cut short");
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const auto byte = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at_ + i]));
      // The bytes 00 00 00 07 give 7 in big-endian order and 0x07000000 in the other.
      value |= byte << (big_endian ? 24 - 8 * i : 8 * i);
    }
    at_ += 4;
    return value;
  }
  void Seek(size_t at) { at_ = at; }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

/// The 8-bit value of one colour channel under its mask.
std::uint32_t Channel(std::uint32_t pixel, std::uint32_t mask) {
  // A zero mask has no lowest bit, so the loop below would never end.
  if (mask == 0) return 0;
  std::uint32_t value = pixel & mask;
  while (!(mask & 1)) mask >>= 1, value >>= 1;
  // With mask 0xF800 and pixel 0x8000, the shifts leave 16 under 31, and 16 * 255 / 31 gives 131.
  return value * 0xFF / mask;
}

WindowPicture DecodeXwd(std::string_view bytes) {
  XwdReader in(bytes);
  std::uint32_t header[25];
  for (std::uint32_t& word : header) word = in.Word();
  const std::uint32_t header_size = header[0], version = header[1], format = header[2];
  const std::uint32_t width = header[4], height = header[5], lsb_first = header[7] == 0;
  const std::uint32_t bits_per_pixel = header[11], bytes_per_line = header[12];
  const std::uint32_t red = header[14], green = header[15], blue = header[16], colours = header[19];
  // The size limit also keeps width * 4 within 32 bits and bounds the memory reserved below.
  if (version != 7 || format != 2 || bits_per_pixel != 32 || width > 1 << 14 || height > 1 << 14 ||
      bytes_per_line < width * 4) {
    throw std::runtime_error("xwd wrote a picture of a kind that this reader does not know");
  }
  constexpr size_t kColourEntrySize = 12;
  // The pixels follow the header, whose length varies with the window's name in it, and the colour
  // table: 107 bytes and 256 entries give 107 + 3072 = 3179.
  const size_t start = header_size + size_t{colours} * kColourEntrySize;
  WindowPicture picture{static_cast<int>(width), static_cast<int>(height), {}};
  picture.pixels.reserve(size_t{width} * height);
  for (std::uint32_t y = 0; y < height; ++y) {
    // A row may be padded beyond width * 4 bytes, so each one is found by its own offset.
    in.Seek(start + size_t{y} * bytes_per_line);
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint32_t pixel = in.Word(!lsb_first);
      picture.pixels.push_back(0xFF000000u | Channel(pixel, red) << 16 | Channel(pixel, green) << 8 |
                               Channel(pixel, blue));
    }
  }
  return picture;
}

}  // namespace

// setpriv ties the manager to this process, so that a crashed test leaves none behind.
WindowManager::WindowManager()
    : process_({"setpriv", "--pdeathsig", "TERM", "openbox", "--sm-disable", "--startup", "echo ready"}) {
  // An empty `line` differs from "ready", so the loop starts; other output before that word is
  // skipped, each line with its own time limit.
  for (std::optional<std::string> line; line != "ready";) {
    if (!(line = process_.ReadLine())) throw std::runtime_error("openbox did not start");
  }
}

void MovePointer(int x, int y) { Xdotool({"mousemove", std::to_string(x), std::to_string(y)}); }

void ClickAt(int x, int y, int button) {
  Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", std::to_string(button)});
}

void PressButton(int button) { Xdotool({"mousedown", std::to_string(button)}); }

void ReleaseButton(int button) { Xdotool({"mouseup", std::to_string(button)}); }

std::optional<WindowState> QueryWindow(std::uint64_t window) {
  const CommandResult result = RunCommand({"xwininfo", "-id", Id(window)}, {}, WithErrors());
  // A failing xwininfo is taken to mean that the window is gone.
  if (result.exit_code != 0) return std::nullopt;
  const std::string_view report = result.output;
  const auto x = Field(report, "Absolute upper-left X:");
  const auto y = Field(report, "Absolute upper-left Y:");
  const auto width = Field(report, "Width:");
  const auto height = Field(report, "Height:");
  if (!x || !y || !width || !height) throw std::runtime_error("xwininfo's report lacks the geometry");
  const bool viewable = report.find("Map State: IsViewable") != std::string_view::npos;
  return WindowState{viewable, {*x, *y, *width, *height}};
}

WindowPicture CaptureWindow(std::uint64_t window) {
  // Standard error is not captured here, as its text would mix with the picture's bytes.
  const CommandResult result = RunCommand({"xwd", "-silent", "-id", Id(window)});
  if (result.exit_code != 0) throw std::runtime_error("xwd cannot read window " + Id(window));
  return DecodeXwd(result.output);
}

}  // namespace test_support
