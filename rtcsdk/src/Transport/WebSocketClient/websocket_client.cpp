/*
 * Runs a TLS WebSocket client on a thread of its own. The public calls post their work to a loop
 * on that thread, which dials through TcpDialer and hands states and messages to the callback
 * through a guarded slot. Connect, Send and DisConnect return before the work is done, so later
 * failures appear as states or log lines. The destructor takes the callback away, gives a close in
 * progress a short time to finish, and then joins the thread or hands it to JoinLater.
 */
#include "rtcsdk/websocket_client.h"

#include <glog/logging.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <websocketpp/client.hpp>
#include <websocketpp/config/asio_client.hpp>

#include "Transport/WebSocketClient/ending_threads.h"
#include "Transport/WebSocketClient/tcp_dialer.h"
#include "Transport/WebSocketClient/tls_context.h"
#include "rtcsdk/guarded_slot.h"

namespace OVRTCMediaSdk {
namespace {

using Endpoint = websocketpp::client<websocketpp::config::asio_tls_client>;
using Handle = websocketpp::connection_hdl;
using ErrorCode = websocketpp::lib::error_code;

constexpr char kMeetingControlChannel[] = "_meetingcontrol_channel_";
constexpr char kUserAgent[] = "WebSocket++/0.8.1";
// The longest time that Shutdown lets a closing handshake go on.
constexpr std::chrono::milliseconds kFlushLimit{500};

}  // namespace

// Only the loop's thread touches the endpoint and its connections; the public operations post to it.
class WebSocketPrivate::Loop {
 public:
  Loop(TransportCallback* callback, std::string channel, std::string gray_value)
      : callback_(callback), channel_(std::move(channel)), gray_value_(std::move(gray_value)) {
    endpoint_.clear_access_channels(websocketpp::log::alevel::all);
    endpoint_.clear_error_channels(websocketpp::log::elevel::all);
    endpoint_.set_user_agent(kUserAgent);
    endpoint_.init_asio(&io_);
    endpoint_.set_tls_init_handler([this](Handle) { return on_tls_init(); });
    endpoint_.set_open_handler([this](Handle handle) { OnOpen(handle); });
    endpoint_.set_fail_handler([this](Handle handle) { OnFail(handle); });
    endpoint_.set_close_handler([this](Handle handle) { OnClose(handle); });
    endpoint_.set_message_handler([this](Handle, Endpoint::message_ptr message) { OnMessage(*message); });
    // Keeps run() from returning while there is no connection, as is the case before the first
    // Connect.
    endpoint_.start_perpetual();
  }

  const std::string& channel() const { return channel_; }

  void Run() {
    // An exception from a handler leaves run() without stopping the context, so the loop enters it
    // again and the client lives on.
    while (!io_.stopped()) {
      try {
        io_.run();
      } catch (const std::exception& error) {
        LOG(ERROR) << channel_ << " exception in a handler:" << error.what();
      }
    }
    // Shutdown holds this mutex while it posts the stop. Without the wait, the loop could end and
    // be destroyed while Shutdown is still inside it.
    const std::lock_guard wait_for_shutdown_to_return(shutdown_mutex_);
  }

  void Connect(websocketpp::uri_ptr uri) {
    asio::post(io_, [this, uri] { Open(uri); });
  }

  void Send(std::string text) {
    asio::post(io_, [this, text = std::move(text)] {
      ErrorCode error;
      // Nothing is queued for later: without an open connection this sets an error, and the text
      // is dropped.
      endpoint_.send(current_, text, websocketpp::frame::opcode::text, error);
      if (error) LOG(ERROR) << channel_ << "Error sending message:" << error.message();
    });
  }

  void DisConnect() {
    // Set before the posting, so that handlers which run ahead of the close already stop reporting
    // states.
    user_stopped_ = true;
    asio::post(io_, [this] { Close(current_); });
  }

  /// Ends the callbacks at once, and Run() when a close in progress has finished. The loop may be gone on
  /// return.
  void Shutdown() {
    callback_.Exchange(nullptr);
    const std::lock_guard lock(shutdown_mutex_);
    asio::post(io_, [this] {
      // Read on the loop's thread, after any close posted earlier. A DisConnect directly followed
      // by destruction therefore still gets its closing handshake.
      if (!closing_) return io_.stop();
      flush_deadline_.emplace(io_, kFlushLimit);
      flush_deadline_->async_wait([this](const asio::error_code&) { io_.stop(); });
    });
  }

 private:
  void Open(const websocketpp::uri_ptr& uri) {
    // Has to be set before get_connection, which sets up the TLS layer and thereby calls
    // on_tls_init, where the host is read.
    host_ = uri->get_host();
    ErrorCode error;
    const Endpoint::connection_ptr connection = endpoint_.get_connection(uri, error);
    if (error) {
      LOG(ERROR) << "> Connect initialziation error:" << error.message();
      return Report(kTransportFailed);
    }
    if (channel_ == kMeetingControlChannel && !gray_value_.empty()) {
      connection->append_header("gateWay-gray", gray_value_);
    }
    current_ = connection->get_handle();
    // The TLS layer keeps its own copy of the address, for SNI.
    static_cast<Endpoint::transport_con_type&>(*connection).set_uri(uri);
    // The completion holds the connection, and with it the socket that is being dialed. A failure
    // goes through terminate, so that it arrives in OnFail like one from the handshake.
    dialer_.Dial(connection->get_raw_socket(), host_, uri->get_port(), [connection](ErrorCode failure) {
      failure ? connection->terminate(failure) : connection->start();
    });
  }

  void Close(const Handle& handle) {
    ErrorCode error;
    const Endpoint::connection_ptr connection = endpoint_.get_con_from_hdl(handle, error);
    // Only an open connection can begin a closing handshake. One that is still being set up is
    // left to OnOpen.
    if (error || connection->get_state() != websocketpp::session::state::open) return;
    connection->close(websocketpp::close::status::normal, "", error);
    if (error) LOG(ERROR) << "> Error initiating close:" << error.message();
    closing_ = !error;
  }

  std::shared_ptr<asio::ssl::context> on_tls_init() const {
    auto context = std::make_shared<asio::ssl::context>(asio::ssl::context::tls_client);
    RequireVerifiedServer(context->native_handle(), host_);
    return context;
  }

  void OnOpen(const Handle& handle) {
    // DisConnect came during the setup, when its own Close found nothing open.
    if (user_stopped_) return Close(handle);
    LOG(INFO) << channel_ << " open...";
    Report(kTransportOpened);
  }

  void OnFail(const Handle& handle) {
    if (user_stopped_) return;
    LOG(ERROR) << channel_
               << "connection failed..., reason:" << endpoint_.get_con_from_hdl(handle)->get_ec().message();
    Report(kTransportFailed);
  }

  void OnClose(const Handle& handle) {
    closing_ = false;
    // Shutdown is waiting for this close, so the rest of the time limit need not pass.
    if (flush_deadline_) io_.stop();
    if (user_stopped_) return;
    const Endpoint::connection_ptr connection = endpoint_.get_con_from_hdl(handle);
    LOG(INFO) << channel_ << "OnClose";
    LOG(INFO) << channel_ << " ws connection close..., close code:("
              << websocketpp::close::status::get_string(connection->get_remote_close_code())
              << "),close resaon:" << connection->get_remote_close_reason();
    Report(kTransportClosed);
  }

  void OnMessage(const Endpoint::message_ptr::element_type& message) {
    const bool is_text = message.get_opcode() == websocketpp::frame::opcode::text;
    Deliver([&](TransportCallback* callback) {
      // Binary payloads are passed on as hexadecimal text.
      callback->ReceiveMessage(is_text ? message.get_payload()
                                       : websocketpp::utility::to_hex(message.get_payload()));
    });
  }

  void Report(OVRTCMediaTransportState state) {
    // DisConnect silences states only; messages are still delivered until Shutdown.
    if (!user_stopped_) Deliver([state](TransportCallback* callback) { callback->SetState(state); });
  }

  // An exception that unwound through the library would leave the connection without a pending read.
  template <typename Call>
  void Deliver(Call call) {
    try {
      callback_.Use(call);
    } catch (const std::exception& error) {
      LOG(ERROR) << channel_ << " exception in a callback:" << error.what();
    }
  }

  GuardedSlot<TransportCallback*> callback_;
  const std::string channel_;
  const std::string gray_value_;
  std::atomic<bool> user_stopped_{false};
  std::mutex shutdown_mutex_;

  // Declared before the dialer, the endpoint and the timer, which refer to it and so must be
  // destroyed first.
  asio::io_context io_;
  TcpDialer dialer_{io_};
  Endpoint endpoint_;
  // A weak handle that does not keep the connection alive. Each Open replaces it, so Send and
  // DisConnect act on the latest connection.
  Handle current_;
  std::string host_;
  // True from a successfully started close until OnClose.
  bool closing_ = false;
  std::optional<asio::steady_timer> flush_deadline_;
};

struct WebSocketPrivate::State {
  Loop* loop;  // Owned by the thread, which may outlive the client.
  std::future<void> thread_done;
  std::thread thread;
};

WebSocketPrivate::WebSocketPrivate(TransportCallback* callback, const std::string& channel_name,
                                   const std::string& gray_value)
    : state_(std::make_unique<State>()) {
  auto loop = std::make_unique<Loop>(callback, channel_name, gray_value);
  state_->loop = loop.get();
  std::promise<void> done;
  state_->thread_done = done.get_future();
  state_->thread = std::thread([loop = std::move(loop), done = std::move(done)]() mutable {
    loop->Run();
    // The loop is destroyed before `done` is set, so whoever waits for `done` knows that nothing
    // in it is still running.
    loop.reset();
    done.set_value();
  });
}

WebSocketPrivate::~WebSocketPrivate() {
  state_->loop->Shutdown();
  // The client is being deleted inside one of its own callbacks, and a thread cannot join itself.
  if (state_->thread.get_id() == std::this_thread::get_id()) {
    JoinLater(std::move(state_->thread), std::move(state_->thread_done));
  } else {
    state_->thread.join();
  }
}

int WebSocketPrivate::Connect(const std::string& url) {
  LOG(INFO) << "connect ws" << state_->loop->channel() << ", url:" << url;
  // Parsed on the caller's thread, so -1 means an invalid address and nothing else. Zero only says
  // that the attempt was posted.
  auto uri = std::make_shared<websocketpp::uri>(url);
  if (!uri->get_valid()) {
    LOG(ERROR) << "> Connect initialziation error:"
               << make_error_code(websocketpp::error::invalid_uri).message();
    return -1;
  }
  state_->loop->Connect(std::move(uri));
  return 0;
}

void WebSocketPrivate::Send(const std::string& text) { state_->loop->Send(text); }

void WebSocketPrivate::DisConnect() {
  LOG(INFO) << "this:" << this << state_->loop->channel() << ",websocketprivate disconnect";
  state_->loop->DisConnect();
}

}  // namespace OVRTCMediaSdk
