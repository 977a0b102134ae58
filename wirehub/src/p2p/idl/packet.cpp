/*
 * Builds and parses frames made of an 18-byte header and a body, which may be sealed. On the way
 * out, a packet prepares its content, the body is sealed if asked for, and the header is filled in
 * last because it holds the length and checksum of the body as sent. On the way in, PeekFrame()
 * judges the bytes at the front of a buffer, and DecodeAllPacket() loops over it, opening,
 * consuming and handing on one frame at a time.
 */
#include "p2p/idl/packet.h"

#include <functional>
#include <optional>
#include <utility>

#include "base/wire_bytes.h"
#include "p2p/p2p_shell_service.h"

namespace ipc_p2p::idl {
namespace {

/// The layout of the frame header; every field is little-endian.
struct MessagePacket {
  struct Field {
    size_t offset;
    size_t size;
  };
  static constexpr Field kMagic{0, 2};
  static constexpr Field kVersion{2, 2};
  static constexpr Field kType{4, 2};
  static constexpr Field kBodyLength{6, 4};
  static constexpr Field kChecksum{10, 8};
  static constexpr size_t kSize = 18;
};

constexpr uint64_t kMagicValue = 0x2020;
constexpr uint64_t kVersionValue = 1;

uint64_t Get(std::string_view header, MessagePacket::Field field) {
  return ::base::LoadLittleEndian(reinterpret_cast<const uint8_t*>(header.data()) + field.offset, field.size);
}

void Put(std::string& header, MessagePacket::Field field, uint64_t value) {
  ::base::StoreLittleEndian(value, reinterpret_cast<uint8_t*>(header.data()) + field.offset, field.size);
}

uint64_t Checksum(std::string_view body, uint64_t crc = 0) {
  return biz::P2PShellService::GetInstance()->CRC64(crc, body.data(), static_cast<uint32_t>(body.size()));
}

/// Checksums a sealed body piece by piece while its bytes are in the cache.
struct PieceChecksum {
  void operator()(std::string_view piece) { crc = Checksum(piece, crc); }
  uint64_t crc = 0;
};

// `frame` must already hold the header's 18 bytes, or substr() throws. Without a `checksum` from
// the caller, the whole body is read once more to compute it.
void FillHeader(std::string& frame, int type, std::optional<uint64_t> checksum = std::nullopt) {
  const auto body = std::string_view(frame).substr(MessagePacket::kSize);
  Put(frame, MessagePacket::kMagic, kMagicValue);
  Put(frame, MessagePacket::kVersion, kVersionValue);
  Put(frame, MessagePacket::kType, type);
  Put(frame, MessagePacket::kBodyLength, body.size());
  Put(frame, MessagePacket::kChecksum, checksum ? *checksum : Checksum(body));
}

}  // namespace

std::shared_ptr<std::string> Packet::DumpAsBuffer() {
  PrepareContent();
  auto frame = std::make_shared<std::string>(MessagePacket::kSize, '\0');
  frame->append(text());
  FillHeader(*frame, type);
  return frame;
}

std::shared_ptr<std::string> Packet::TakeAsSealedBuffer(const biz::P2PCryptoContext& context) {
  PrepareContent();
  std::optional<uint64_t> checksum;
  // Only a room of exactly the header plus the sealing prefix lets the text stay where it lies.
  // Any other room is cut off first and `room` becomes 0 with it, so text() still gives the same
  // content if encryption then fails.
  if (room != MessagePacket::kSize + context.sealed_prefix_bytes()) {
    content.erase(0, std::exchange(room, 0));
    if (context.EncryptInPlace(content, MessagePacket::kSize) < 0) return nullptr;
  } else {
    PieceChecksum pieces;
    // Passed by reference, so that the sum ends up in `pieces` and not in a copy.
    if (context.SealInPlace(content, room, std::ref(pieces)) < 0) return nullptr;
    checksum = pieces.crc;
  }
  // Must not outlast the content, since text() throws when `room` exceeds its size.
  room = 0;
  auto frame = std::make_shared<std::string>(std::exchange(content, {}));
  FillHeader(*frame, type, checksum);
  return frame;
}

FrameView PeekFrame(std::string_view bytes, uint32_t max_body_bytes, bool check) {
  using Status = FrameView::Status;
  if (bytes.size() < MessagePacket::kSize) return {Status::kIncomplete};

  const size_t length = Get(bytes, MessagePacket::kBodyLength);
  if (Get(bytes, MessagePacket::kMagic) != kMagicValue ||
      Get(bytes, MessagePacket::kVersion) != kVersionValue || length == 0 || length > max_body_bytes) {
    return {Status::kBad};
  }
  const std::string_view body = bytes.substr(MessagePacket::kSize, length);
  // substr() stops at the end of the bytes: with a length of 100 and 60 bytes there, the body view
  // has 42, so more must arrive.
  if (body.size() < length) return {Status::kIncomplete};
  const uint64_t checksum = Get(bytes, MessagePacket::kChecksum);
  if (check && Checksum(body) != checksum) return {Status::kBad};
  return {Status::kWhole, static_cast<int>(Get(bytes, MessagePacket::kType)), body,
          MessagePacket::kSize + length, checksum};
}

int DecodeAllPacket(const std::shared_ptr<biz::P2PCryptoContext>& context, base::Buffer* buffer,
                    const std::function<void(const std::shared_ptr<Packet>&)>& on_packet) {
  if (!buffer || !on_packet) return 0;
  for (int count = 0;; ++count) {
    // A sealed body is checksummed piece by piece as it is opened.
    const FrameView frame = PeekFrame(buffer->Readable(), kMaxBodyBytes, !context);
    if (frame.status == FrameView::Status::kIncomplete) return count;
    if (frame.status == FrameView::Status::kBad) return -1;

    const auto packet = std::make_shared<Packet>("", frame.type);
    if (!context) {
      packet->content = frame.body;
    } else {
      PieceChecksum pieces;
      if (context->Decrypt(frame.body, &packet->content, std::ref(pieces)) < 0 ||
          pieces.crc != frame.checksum) {
        return -1;
      }
    }
    // `frame.body` points into the buffer, so this comes after the content is copied or opened. It
    // comes before the callback, which then finds the buffer starting at the next frame.
    buffer->Consume(frame.size);
    on_packet(packet);
  }
}

}  // namespace ipc_p2p::idl
