#include "net/data_channel.h"

namespace taurel {
namespace {

constexpr std::uint32_t kProtocolControl = 50;
constexpr std::uint32_t kProtocolText = 51;
constexpr std::uint32_t kProtocolBinary = 53;
constexpr std::uint32_t kProtocolEmptyText = 56;
constexpr char kMessageOpen = 3;
constexpr std::size_t kMaxWaitingBytes = 16 << 20;

std::string OpenMessage(const std::string& label) {
  // The zeros ask for a reliable, ordered channel without priority or sub-protocol.
  std::string header(12, '\0');
  header[0] = kMessageOpen;
  header[8] = static_cast<char>(label.size() >> 8);
  header[9] = static_cast<char>(label.size());
  return header + label;
}

}  // namespace

DataChannel::DataChannel(std::string label, Handlers handlers)
    : label_(std::move(label)), handlers_(std::move(handlers)) {}

void DataChannel::Connect(std::uint16_t remote_port, bool dtls_client) {
  if (association_ || state_ == kDataChannelClosed) return;
  stream_ = dtls_client ? 0 : 1;
  association_.emplace(
      remote_port, SctpAssociation::Handlers{handlers_.send, [this] { Flush(); },
                                             [this](const SctpMessage& message) { HandleMessage(message); },
                                             [this] { Close(); }});
}

void DataChannel::Close() {
  if (!association_) return;
  association_.reset();
  waiting_.clear();
  handlers_.on_state(state_ = kDataChannelClosed);
}

void DataChannel::Receive(const Bytes& packet) {
  if (association_) association_->Receive(packet);
}

bool DataChannel::Send(std::string text) {
  if (state_ == kDataChannelClosed || text.size() > SctpAssociation::kMaxMessageBytes ||
      waiting_bytes_ + text.size() > kMaxWaitingBytes) {
    return false;
  }
  waiting_bytes_ += text.size();
  waiting_.push_back(std::move(text));
  if (state_ == kDataChannelOpen) Flush();
  return true;
}

void DataChannel::Flush() {
  open_sent_ = open_sent_ || association_->Send({stream_, kProtocolControl, OpenMessage(label_)});
  for (; state_ == kDataChannelOpen && !waiting_.empty(); waiting_.pop_front()) {
    const std::string& text = waiting_.front();
    // SCTP cannot carry an empty message, so one byte stands in for it.
    const auto message = text.empty() ? SctpMessage{stream_, kProtocolEmptyText, std::string(1, '\0')}
                                      : SctpMessage{stream_, kProtocolText, text};
    if (!association_->Send(message)) return;
    waiting_bytes_ -= text.size();
  }
}

void DataChannel::HandleMessage(const SctpMessage& message) {
  if (message.stream != stream_) return;
  // The acknowledgement, or any message that overtakes it, shows that the peer has the channel.
  if (state_ == kDataChannelConnecting) {
    handlers_.on_state(state_ = kDataChannelOpen);
    Flush();
  }
  if (message.protocol == kProtocolText || message.protocol == kProtocolBinary)
    handlers_.on_text(message.payload);
  if (message.protocol == kProtocolEmptyText) handlers_.on_text("");
}

}  // namespace taurel
