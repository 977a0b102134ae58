#include "rtcsdk/compressed_sdp.h"

#include <zlib.h>

#include "RTCUtils/json_util.h"
#include "rtcsdk/base64.h"

namespace {

// The server names the size of the buffer, so it needs a bound.
constexpr std::uint64_t kLongestSdpBytes = 16 << 20;
constexpr int kGzipWindowBits = 31;

}  // namespace

std::string zv_base64DecodeAndUnzip(const std::string& text, std::uint64_t length) {
  using OVRTCBase64::Base64;
  if (length == 0 || length > kLongestSdpBytes) return {};
  // Whether what came before a stray character is complete is for the gzip trailer to say.
  std::vector<unsigned char> compressed;
  Base64::DecodeFromArray(text.data(), text.size(), Base64::kStrict, &compressed, nullptr);
  if (compressed.empty()) return {};

  std::string sdp(length, '\0');
  z_stream stream{};
  if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) return {};
  stream.next_in = compressed.data();
  stream.avail_in = compressed.size();
  stream.next_out = reinterpret_cast<Bytef*>(sdp.data());
  stream.avail_out = sdp.size();
  const bool complete = inflate(&stream, Z_FINISH) == Z_STREAM_END;
  sdp.resize(complete ? stream.total_out : 0);
  inflateEnd(&stream);
  return sdp;
}

std::string zv_sdpGetDecodedString(const nlohmann::json& jsep) {
  using namespace OVRTCMediaSdk;
  std::string sdp = TextMember(jsep, "sdp").value_or("");
  const Json& gzip = Member(jsep, "gzip");
  if (gzip.is_null()) return sdp;
  if (!gzip.is_boolean()) return {};
  if (!gzip.get<bool>() || Member(jsep, "sdpLen").is_null()) return sdp;
  const int length = IntMember(jsep, "sdpLen").value_or(0);
  return length > 0 ? zv_base64DecodeAndUnzip(sdp, length) : std::string();
}
