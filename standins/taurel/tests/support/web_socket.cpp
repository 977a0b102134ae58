/*
 * Runs a TLS WebSocket client on a thread of its own. The constructor blocks until the connection
 * opens or fails, incoming texts are handled on that thread, and Send hands outgoing ones over to
 * it.
 */
#include "support/web_socket.h"

#define ASIO_STANDALONE
#include <future>
#include <thread>
#include <websocketpp/client.hpp>
#include <websocketpp/config/asio_client.hpp>

namespace taurel_testing {
namespace {

// Allows 60 seconds for each of two handshake steps. transport_type has to be named again, or the
// endpoint would keep the base's transport settings.
struct PatientConfig : websocketpp::config::asio_tls_client {
  struct transport_config : asio_tls_client::transport_config {
    static const long timeout_socket_post_init = 60000;
  };
  using transport_type = websocketpp::transport::asio::endpoint<transport_config>;
  static const long timeout_open_handshake = 60000;
};

}  // namespace

struct WebSocket::State {
  websocketpp::client<PatientConfig> endpoint;
  websocketpp::connection_hdl connection;
  std::promise<bool> opened;
  std::thread thread;
};

WebSocket::WebSocket(const std::string& url, const std::string& ca_file,
                     std::function<void(const std::string&)> on_text)
    : state_(std::make_unique<State>()) {
  auto& endpoint = state_->endpoint;
  endpoint.clear_access_channels(websocketpp::log::alevel::all);
  endpoint.clear_error_channels(websocketpp::log::elevel::all);
  endpoint.init_asio();
  endpoint.set_tls_init_handler([ca_file](auto) {
    auto context = std::make_shared<asio::ssl::context>(asio::ssl::context::tls_client);
    context->load_verify_file(ca_file);
    context->set_verify_mode(asio::ssl::verify_peer);
    context->set_verify_callback(asio::ssl::host_name_verification("127.0.0.1"));
    return context;
  });
  endpoint.set_open_handler([this](auto) { state_->opened.set_value(true); });
  endpoint.set_fail_handler([this](auto) { state_->opened.set_value(false); });
  endpoint.set_message_handler([on_text](auto, auto message) { on_text(message->get_payload()); });
  std::error_code error;
  const auto connection = endpoint.get_connection(url, error);
  if (error) throw std::system_error(error);
  state_->connection = endpoint.connect(connection);
  auto opened = state_->opened.get_future();
  state_->thread = std::thread([&endpoint] { endpoint.run(); });
  if (opened.get()) return;
  // No destructor runs after a throw from here, and destroying a thread that is still joinable
  // would end the process.
  Stop();
  throw std::runtime_error("cannot open " + url);
}

WebSocket::~WebSocket() { Stop(); }

void WebSocket::Send(const std::string& text) {
  // Posting keeps the endpoint's work on its own thread. The text is copied, as the caller may be
  // gone by then, and a failed send goes unreported.
  asio::post(state_->endpoint.get_io_service(), [this, text] {
    std::error_code ignored;
    state_->endpoint.send(state_->connection, text, websocketpp::frame::opcode::text, ignored);
  });
}

void WebSocket::Stop() {
  // Makes a second call harmless, as when the destructor follows an explicit Stop. It must not be
  // called from on_text, where the thread would join itself.
  if (!state_->thread.joinable()) return;
  state_->endpoint.stop();
  state_->thread.join();
}

}  // namespace taurel_testing
