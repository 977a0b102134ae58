// The input is read as the bytes on a connection, and also as the body of each kind of frame, since no
// mutation gets a checksum or a seal right.

#include "p2p/idl/handshake_packet.h"
#include "testing/fuzz.h"
#include "wirehub/call_message.h"
#include "wirehub/ipc_shell_service.h"

namespace {

using namespace ipc_p2p;
using test_support::Require;

// Installs the service on first use; later inputs in the same process share it.
biz::P2PShellService& Shell() {
  if (!biz::P2PShellService::GetInstance()) {
    biz::P2PShellService::SetInstance(std::make_unique<wirehub::P2PFileShellService>());
  }
  return *biz::P2PShellService::GetInstance();
}

void ReadStream(const std::string& bytes, const biz::P2PShellService::Context& context) {
  ipc_p2p::base::Buffer buffer;
  // The extra byte keeps the reservation above zero for an empty input; it is never committed.
  bytes.copy(buffer.Reserve(bytes.size() + 1), bytes.size());
  buffer.Commit(bytes.size());
  // With a null context, decoded packets are simply dropped and only the decoding is exercised.
  // With a context, a single packet coming out is a failure.
  idl::DecodeAllPacket(context, &buffer, [&](const auto&) { Require(!context, "no seal can be forged"); });
}

void ReadHandshake(int type, const std::string& body) {
  biz::HandshankeAuth auth;
  // Only a body that parses reaches the key negotiation, whose result is not examined.
  if (idl::ParseHandshakePacket(type, body, &auth) != idl::HandshakeParse::kOk) return;
  Shell().NegotiateCryptoContextWithOffer(auth.crypto);
}

void ReadCall(const std::string& body) {
  idl::Packet as_response(body, wirehub::kMessageTypeResponse);
  wirehub::ReadResponse(as_response, 1);

  idl::Packet as_request(body, wirehub::kMessageTypeRequest);
  const wirehub::RequestPtr request = wirehub::ReadRequest(as_request, 1);
  // Puts the request's own body into the answer as its error text, so arbitrary input bytes must
  // survive writing and reading, along with the request's `mid`.
  const wirehub::PacketPtr answer = wirehub::ToPacket(*wirehub::MakeResponse(*request, 7, request->body));
  answer->PrepareContent();
  const wirehub::ResponsePtr read = wirehub::ReadResponse(*answer, 1);
  Require(read && read->mid == request->mid && read->error_msg == request->body,
          "the answer to any request can be read back");
}

}  // namespace

void test_support::Fuzz(const std::string& input) {
  // Made once and kept for all inputs.
  static const auto sealed = Shell().NewMultipointCryptoContext(2);
  Require(sealed != nullptr, "there is a key");
  ReadStream(input, nullptr);
  // Gives the input a well-formed but unsealed frame, so that decoding gets beyond the framing
  // that raw bytes would fail on, and must then refuse it for want of a seal.
  ReadStream(*idl::Packet(input, wirehub::kMessageTypeRequest).DumpAsBuffer(), sealed);
  for (const int type : {idl::kPacketHello, idl::kPacketReply}) ReadHandshake(type, input);
  ReadCall(input);
}
