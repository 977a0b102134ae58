/*
 * Runs an SCTP association on usrsctp, whose packets the owner carries. One Stack per process maps
 * made-up addresses to the associations' send handlers: usrsctp gives its packets to Output, which
 * finds the handler, and Receive feeds the peer's packets in under the same address. The stack has
 * no threads, so each association's timer drives it and then reads its socket. ReadAll joins
 * chunks into messages and sends events to HandleNotification.
 */
#include "net/sctp_association.h"

#include <arpa/inet.h>
#include <usrsctp.h>

#include <cstring>
#include <map>
#include <utility>

#include "core/log.h"
#include "sdp/description.h"

namespace taurel {
namespace {

constexpr Milliseconds kTick{100};
// SCTP packets travel inside DTLS records; this leaves 50 bytes for the record below the DTLS
// session's 1200.
constexpr std::uint32_t kMtuBytes = 1150;
constexpr std::uint32_t kFirstTimeoutMs = 500;
constexpr std::uint32_t kLongestTimeoutMs = 3000;
// ICE decides when the peer is gone; the association must outlast an ICE restart.
constexpr std::uint32_t kMaxRetransmissions = 1000;

/// The process's SCTP stack. Used on the worker only.
class Stack {
 public:
  using Sender = std::function<void(const void*, std::size_t)>;

  static Stack& Get() {
    // Never deleted, so it stays usable until the process ends.
    static auto* const stack = new Stack;
    return *stack;
  }

  void* Register(Sender sender) {
    // The address is just a number, 1, 2, 3 and so on, and must never be dereferenced.
    void* address = reinterpret_cast<void*>(++last_address_);
    senders_[address] = std::move(sender);
    usrsctp_register_address(address);
    return address;
  }

  void Unregister(void* address) {
    usrsctp_deregister_address(address);
    senders_.erase(address);
  }

  void RunTimers() {
    // The cast drops fractions, so last_run_ moves by the whole milliseconds only: of 100.7 ms,
    // 100 are handed over and 0.7 count next time. Since all associations share last_run_, several
    // timers do not make the stack's clock run faster.
    const auto elapsed = std::chrono::duration_cast<Milliseconds>(Clock::now() - last_run_);
    last_run_ += elapsed;
    usrsctp_handle_timers(static_cast<std::uint32_t>(elapsed.count()));
  }

 private:
  Stack() {
    // Port 0 means no UDP encapsulation: packets leave only through Output.
    usrsctp_init_nothreads(0, Output, nullptr);
    usrsctp_sysctl_set_sctp_ecn_enable(0);
    usrsctp_sysctl_set_sctp_asconf_enable(0);
    usrsctp_sysctl_set_sctp_auto_asconf(0);
    // usrsctp refuses a message larger than its send buffer, so this has to hold at least one of
    // the largest size.
    usrsctp_sysctl_set_sctp_sendspace(2 * SctpAssociation::kMaxMessageBytes);
    usrsctp_sysctl_set_sctp_rto_initial_default(kFirstTimeoutMs);
    usrsctp_sysctl_set_sctp_rto_min_default(kFirstTimeoutMs);
    usrsctp_sysctl_set_sctp_rto_max_default(kLongestTimeoutMs);
    usrsctp_sysctl_set_sctp_init_rto_max_default(kLongestTimeoutMs);
    usrsctp_sysctl_set_sctp_init_rtx_max_default(kMaxRetransmissions);
    usrsctp_sysctl_set_sctp_assoc_rtx_max_default(kMaxRetransmissions);
    usrsctp_sysctl_set_sctp_path_rtx_max_default(kMaxRetransmissions);
  }

  static int Output(void* address, void* data, std::size_t size, std::uint8_t, std::uint8_t) {
    const auto& senders = Get().senders_;
    // An address that has been unregistered has no sender, and its packet is dropped.
    if (const auto found = senders.find(address); found != senders.end()) found->second(data, size);
    return 0;
  }

  std::map<void*, Sender> senders_;
  std::uintptr_t last_address_ = 0;
  Clock::time_point last_run_ = Clock::now();
};

template <typename Option>
bool SetOption(struct socket* socket, int level, int name, const Option& option) {
  return usrsctp_setsockopt(socket, level, name, &option, sizeof option) == 0;
}

sockaddr_conn Endpoint(void* address, std::uint16_t port) {
  sockaddr_conn endpoint{};
  endpoint.sconn_family = AF_CONN;
  endpoint.sconn_port = htons(port);
  endpoint.sconn_addr = address;
  return endpoint;
}

}  // namespace

SctpAssociation::SctpAssociation(std::uint16_t remote_port, Handlers handlers)
    : handlers_(std::move(handlers)), address_(Stack::Get().Register(handlers_.send)) {
  // No timer runs while there is no association. Catching up before Connect keeps that idle time
  // from being charged to the new association's first timeout.
  Stack::Get().RunTimers();
  if (!Connect(remote_port)) {
    ReportError(kErrorTransport, errno, "cannot open the SCTP association");
    // The owner is still constructing this object, so it hears of the failure in a later task.
    scope_.Post(handlers_.on_ended);
    return;
  }
  poll_timer_.Start(kTick, [this] {
    Stack::Get().RunTimers();
    ReadAll();
  });
}

SctpAssociation::~SctpAssociation() {
  // Closing sends an abort to the peer, which can leave only while the address still has its
  // sender.
  if (socket_) usrsctp_close(socket_);
  Stack::Get().Unregister(address_);
}

bool SctpAssociation::Connect(std::uint16_t remote_port) {
  socket_ = usrsctp_socket(AF_CONN, SOCK_STREAM, IPPROTO_SCTP, nullptr, nullptr, 0, nullptr);
  sctp_paddrparams path{};
  // The path size is fixed here instead of being probed for.
  path.spp_flags = SPP_PMTUD_DISABLE;
  path.spp_pathmtu = kMtuBytes;
  // Lingering for zero seconds makes the close an abort, with no wait for unsent data.
  const linger abort_on_close{1, 0};
  const int on = 1;
  auto local = Endpoint(address_, kSctpPort);
  // Both ends have the same address, since it names the association and not a host; the ports tell
  // them apart.
  auto remote = Endpoint(address_, remote_port);
  // The first step that fails ends the chain and leaves errno for the report. A non-blocking
  // connect normally gives EINPROGRESS, which counts as success; the actual outcome comes later as
  // a notification.
  return socket_ && usrsctp_set_non_blocking(socket_, 1) == 0 &&
         SetOption(socket_, SOL_SOCKET, SO_LINGER, abort_on_close) &&
         SetOption(socket_, IPPROTO_SCTP, SCTP_NODELAY, on) &&
         SetOption(socket_, IPPROTO_SCTP, SCTP_RECVRCVINFO, on) &&
         SetOption(socket_, IPPROTO_SCTP, SCTP_PEER_ADDR_PARAMS, path) &&
         SetOption(socket_, IPPROTO_SCTP, SCTP_ENABLE_STREAM_RESET,
                   sctp_assoc_value{SCTP_ALL_ASSOC, SCTP_ENABLE_RESET_STREAM_REQ}) &&
         SetOption(socket_, IPPROTO_SCTP, SCTP_EVENT, sctp_event{SCTP_ALL_ASSOC, SCTP_ASSOC_CHANGE, 1}) &&
         SetOption(socket_, IPPROTO_SCTP, SCTP_EVENT,
                   sctp_event{SCTP_ALL_ASSOC, SCTP_STREAM_RESET_EVENT, 1}) &&
         usrsctp_bind(socket_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
         (usrsctp_connect(socket_, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0 ||
          errno == EINPROGRESS);
}

void SctpAssociation::Receive(const Bytes& packet) {
  if (!socket_) return;
  usrsctp_conninput(address_, packet.data(), packet.size(), 0);
  // Whatever the packet brought is read now and need not wait for the next tick.
  ReadAll();
  // Any packet may have acknowledged data and so made room. Clearing blocked_ gives one
  // on_writable for a refused Send, not one for every packet.
  if (established_ && std::exchange(blocked_, false)) scope_.Post(handlers_.on_writable);
}

bool SctpAssociation::Send(const SctpMessage& message) {
  sctp_sndinfo info{};
  info.snd_sid = message.stream;
  info.snd_ppid = htonl(message.protocol);
  // Before the association is up, or when usrsctp does not take the message, the caller has to
  // keep it and offer it again.
  blocked_ = !established_ || usrsctp_sendv(socket_, message.payload.data(), message.payload.size(), nullptr,
                                            0, &info, sizeof info, SCTP_SENDV_SNDINFO, 0) < 0;
  return !blocked_;
}

void SctpAssociation::ReadAll() {
  for (char chunk[16384];;) {
    sctp_rcvinfo info{};
    socklen_t info_size = sizeof info;
    unsigned info_type = 0;
    int flags = 0;
    const auto count =
        usrsctp_recvv(socket_, chunk, sizeof chunk, nullptr, nullptr, &info, &info_size, &info_type, &flags);
    if (count <= 0) return;
    // Events arrive through the same reads as data and must not get into partial_.
    if (flags & MSG_NOTIFICATION) {
      HandleNotification(std::string(chunk, count));
      continue;
    }
    // An oversized message stops growing here and is dropped at its end.
    if (partial_.size() <= kMaxMessageBytes) partial_.append(chunk, count);
    // A message of 40000 bytes may come as 16384, 16384 and 7232; only the last chunk carries this
    // flag.
    if (!(flags & MSG_EOR)) continue;
    // The exchange empties partial_ even for a message dropped below, so the next one starts
    // clean.
    SctpMessage message{info.rcv_sid, ntohl(info.rcv_ppid), std::exchange(partial_, "")};
    if (message.payload.size() > kMaxMessageBytes) continue;
    scope_.Post([this, message = std::move(message)] { handlers_.on_message(message); });
  }
}

void SctpAssociation::HandleNotification(const std::string& bytes) {
  sctp_assoc_change change{};
  // Copied because the bytes need not be aligned for the struct. If the event is shorter, the
  // remaining fields stay zero.
  std::memcpy(&change, bytes.data(), std::min(bytes.size(), sizeof change));
  // Every notification starts with its type, so the test also holds for a stream reset, which
  // makes this false. Only SCTP_COMM_UP leads to on_writable; any other event ends the
  // association.
  established_ = change.sac_type == SCTP_ASSOC_CHANGE && change.sac_state == SCTP_COMM_UP;
  // With one channel, a reset of its stream is as final as the loss of the association.
  scope_.Post(established_ ? handlers_.on_writable : handlers_.on_ended);
}

}  // namespace taurel
