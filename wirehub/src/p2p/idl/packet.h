#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "p2p/base/buffer.h"
#include "p2p/p2p_crypto_context.h"

namespace ipc_p2p::idl {

constexpr uint32_t kMaxBodyBytes = 0x4000000;
/// The frame header and the nonce in front of a sealed body.
constexpr size_t kSealingRoomBytes = 18 + 12;

/// The body and type of one frame.
class Packet {
 public:
  Packet() = default;
  Packet(std::string packet_content, int packet_type)
      : content(std::move(packet_content)), type(packet_type) {}
  virtual ~Packet() = default;

  /// Lets a derived packet fill `content` just before it is framed.
  virtual void PrepareContent() {}

  /// The frame, with the content in the clear.
  std::shared_ptr<std::string> DumpAsBuffer();
  /// Seals the content where it lies and makes it the frame, leaving the packet empty. Null, with
  /// the content kept, when sealing failed.
  std::shared_ptr<std::string> TakeAsSealedBuffer(const biz::P2PCryptoContext& context);

  /// The content without the room in front of it.
  std::string_view text() const { return std::string_view(content).substr(room); }

  /// Starts with `room` bytes that are not part of it. When they are the frame header and the
  /// nonce, sealing moves no byte of a large body.
  std::string content;
  size_t room = 0;
  int type = 0;
  /// When set, the frame is dropped unwritten once this is gone (see ConnectionManager::Send).
  std::weak_ptr<const void> sender;
};

/// The checked frame at the front of some bytes.
struct FrameView {
  enum class Status { kWhole, kIncomplete, kBad };

  Status status = Status::kBad;
  int type = 0;
  std::string_view body{};
  /// Header and body.
  size_t size = 0;
  /// As the header gives it.
  uint64_t checksum = 0;
};

/// A bad header is known as soon as it is there, without waiting for the body it claims. A whole
/// frame is bad also when its checksum is wrong, unless `check` is false.
FrameView PeekFrame(std::string_view bytes, uint32_t max_body_bytes, bool check = true);

/// Takes every whole frame off `buffer`, opening it when there is a context. Returns their number,
/// or -1 at the first bad frame, which stays in the buffer.
int DecodeAllPacket(const std::shared_ptr<biz::P2PCryptoContext>& context, base::Buffer* buffer,
                    const std::function<void(const std::shared_ptr<Packet>&)>& on_packet);

}  // namespace ipc_p2p::idl
