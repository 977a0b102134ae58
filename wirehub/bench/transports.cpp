/*
 * Implements both ends of three echo transports, each a serve function for the server process and
 * an EchoClient for the calling one, paired in a Transport constant. A benchmark starts its own
 * executable again with the arguments from ServerCommand, and ServeIfAsked in that child picks the
 * transport by name and serves. Each server prints "ready" only once it is listening, so a parent
 * that waits for the line can connect straight away. Failures in either process end it through
 * Require.
 */
#include "transports.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zmq.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <future>

#include "application/application.h"
#include "application/port_window.h"

namespace wirehub_bench {
namespace {

using namespace wirehub_test;

// Leaves through _exit because a check may fail on a callback thread: no destructor runs and
// nothing waits for other threads. Text still in the stdout buffer is lost.
void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "failed: %s\n", what);
  _exit(1);
}

// Writes straight to the descriptor: in a stdio buffer the line could stay unsent while the server
// blocks, with the parent waiting for it.
void SayReady() { dprintf(STDOUT_FILENO, "ready\n"); }

void ServeWirehub(int port) {
  const Host host({port, kHostBizType}, [](const std::string& event) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (event.rfind("listening", 0) == 0) SayReady();
  });
  host->Start();
  // The host answers on its own thread; this one only has to stay here so that `host` is not
  // destroyed.
  pause();
}

/// Makes each next call from the callback of the last, as the thread that ZeroMQ wakes would.
class WirehubClient : public EchoClient {
 public:
  explicit WirehubClient(int port) : invoker_({port, kInvokerBizType}, Events()) {}

  void Run(const std::string& body, int count, int in_flight) override {
    const wirehub_refptr chain(new Chain(invoker_, body, count));
    for (int i = 0; i < in_flight; ++i) chain->CallNext();
    // The chain refers to the caller's `body` without copying it, so Run must not return before
    // the last echo. `count` must be at least 1, as only an echo fulfils the promise.
    chain->done.get_future().wait();
  }

 private:
  // One context shared by all the calls of a Run. `to_send` is atomic because Run's first calls
  // overlap with callbacks, while `to_receive` changes only on the invoker's thread.
  struct Chain : Counted<wirehub::IRequestContext> {
    Chain(const Invoker& through, const std::string& text, int count)
        : invoker(through), body(text), to_send(count), to_receive(count) {}

    void CallNext() {
      // The count goes below zero: with 100 in flight, the last 99 calls of CallNext find nothing
      // to send and leave it at -99.
      if (--to_send >= 0) invoker->InvokeService("test.echo", body.c_str(), this);
    }
    void OnSuccess(const char* echo) override {
      // The text travels as a C string, so a body with a null byte inside would fail here.
      Require(echo == body, "wirehub echo");
      // Once the promise is set, Run may return and `body` may be gone, so nothing may follow it
      // here.
      --to_receive == 0 ? done.set_value() : CallNext();
    }
    void OnFailure(int, const char* message) override { Require(false, message); }
    void OnTimedout() override { Require(false, "wirehub time-out"); }

    const Invoker& invoker;
    const std::string& body;
    std::atomic<int> to_send;
    int to_receive;
    std::promise<void> done;
  };

  const Invoker invoker_;
};

std::string ZeroMqAddress(int port) { return "tcp://127.0.0.1:" + std::to_string(port); }

/// Both processes derive the server's throw-away key from the port.
std::string ZeroMqServerSecret(int port) {
  uint8_t bytes[32] = {};
  // Curve25519 ignores the low three bits of a secret key's first byte. With the port placed
  // there, ports 8 and 9 would share a key; one byte further on, each port gets its own.
  std::memcpy(bytes + 1, &port, sizeof port);
  // Z85 writes 4 bytes as 5 characters, so 32 bytes become 40, and a terminating null.
  char text[41];
  return zmq_z85_encode(text, bytes, sizeof bytes);
}

// A router sends each echo to the client that asked, never to one that has just gone.
void ServeZeroMq(int port) {
  void* const socket = zmq_socket(zmq_ctx_new(), ZMQ_ROUTER);
  const int on = 1;
  Require(zmq_setsockopt(socket, ZMQ_CURVE_SERVER, &on, sizeof on) == 0, "ZeroMQ has no CURVE");
  // A length of 41 marks the key as Z85 text. Key options apply only to later binds, so they come
  // before zmq_bind.
  zmq_setsockopt(socket, ZMQ_CURVE_SECRETKEY, ZeroMqServerSecret(port).c_str(), 41);
  Require(zmq_bind(socket, ZeroMqAddress(port).c_str()) == 0, "ZeroMQ bind");
  SayReady();
  zmq_msg_t client, message;
  zmq_msg_init(&client);
  zmq_msg_init(&message);
  // The router puts a frame naming the sender before each body, and sending that frame first
  // directs the reply. A successful send leaves its message empty, ready for the next receive.
  while (zmq_msg_recv(&client, socket, 0) >= 0 && zmq_msg_recv(&message, socket, 0) >= 0) {
    zmq_msg_send(&client, socket, ZMQ_SNDMORE);
    zmq_msg_send(&message, socket, 0);
  }
}

class ZeroMqClient : public EchoClient {
 public:
  explicit ZeroMqClient(int port) {
    char server_key[41], public_key[41], secret_key[41];
    zmq_curve_public(server_key, ZeroMqServerSecret(port).c_str());
    zmq_curve_keypair(public_key, secret_key);
    zmq_setsockopt(socket_.get(), ZMQ_CURVE_SERVERKEY, server_key, sizeof server_key);
    zmq_setsockopt(socket_.get(), ZMQ_CURVE_PUBLICKEY, public_key, sizeof public_key);
    zmq_setsockopt(socket_.get(), ZMQ_CURVE_SECRETKEY, secret_key, sizeof secret_key);
    Require(zmq_connect(socket_.get(), ZeroMqAddress(port).c_str()) == 0, "ZeroMQ connect");
  }

  void Run(const std::string& body, int count, int in_flight) override {
    zmq_msg_t echo;
    zmq_msg_init(&echo);
    for (int sent = 0, received = 0; received < count; ++received) {
      // Tops the window up before each receive: for 3 calls with 2 in flight it sends two,
      // receives one, sends the third, then receives the other two.
      for (; sent < count && sent - received < in_flight; ++sent) {
        zmq_send(socket_.get(), body.data(), body.size(), 0);
      }
      Require(zmq_msg_recv(&echo, socket_.get(), 0) == static_cast<int>(body.size()) &&
                  std::memcmp(zmq_msg_data(&echo), body.data(), body.size()) == 0,
              "ZeroMQ echo");
    }
    zmq_msg_close(&echo);
  }

 private:
  using Handle = std::unique_ptr<void, int (*)(void*)>;
  // Must be declared before `socket_`: members are destroyed in reverse, and zmq_ctx_term waits
  // until every socket of the context is closed.
  const Handle context_{zmq_ctx_new(), zmq_ctx_term};
  const Handle socket_{zmq_socket(context_.get(), ZMQ_DEALER), zmq_close};
};

base::ScopedFd WithoutDelay(base::ScopedFd socket) {
  const int on = 1;
  // Without this option, small writes could be held back until earlier data is acknowledged, which
  // would distort the round-trip times.
  Require(setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) == 0, "TCP socket");
  return socket;
}

/// A signal (a profiler attaching, say) ends MSG_WAITALL early, so this goes on until all is there.
bool ReceiveAll(int socket, char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t received = recv(socket, bytes, size, MSG_WAITALL);
    if (received < 0 && errno == EINTR) continue;
    // Zero means that the peer has closed the connection, even if part of the message has arrived.
    if (received <= 0) return false;
    bytes += received;
    size -= static_cast<size_t>(received);
  }
  return true;
}

/// A message is a 32-bit length and that many bytes; `message` holds both.
bool ReadMessage(int socket, std::string& message) {
  uint32_t length = 0;
  if (!ReceiveAll(socket, reinterpret_cast<char*>(&length), sizeof length)) return false;
  message.resize(sizeof length + length);
  // Keeps the length in front, in the machine's own byte order, so that the message can be sent
  // back as it is: a 256-byte body makes 260 bytes.
  std::memcpy(message.data(), &length, sizeof length);
  return ReceiveAll(socket, message.data() + sizeof length, length);
}

void ServePlainTcp(int port) {
  const base::ScopedFd listener = ListenOn(port);
  SayReady();
  // Serves a single connection and returns when the client closes it. A client may connect before
  // accept() runs, since the kernel queues it on the listener.
  const auto socket = WithoutDelay(base::ScopedFd(accept(listener.get(), nullptr, nullptr)));
  for (std::string message; ReadMessage(socket.get(), message);) {
    send(socket.get(), message.data(), message.size(), 0);
  }
}

class PlainTcpClient : public EchoClient {
 public:
  explicit PlainTcpClient(int port) : socket_(WithoutDelay(ConnectTo(port))) {}

  void Run(const std::string& body, int count, int) override {
    const uint32_t length = body.size();
    std::string message = std::string(reinterpret_cast<const char*>(&length), sizeof length) + body;
    for (int i = 0; i < count; ++i) {
      send(socket_.get(), message.data(), message.size(), 0);
      // The echo overwrites the request and is sent as the next one, so the buffer is built once
      // per Run.
      Require(ReadMessage(socket_.get(), message), "TCP echo");
    }
  }

 private:
  const base::ScopedFd socket_;
};

template <class Client>
std::unique_ptr<EchoClient> Connect(int port) {
  return std::make_unique<Client>(port);
}

}  // namespace

const Transport kWirehub{"wirehub", ServeWirehub, Connect<WirehubClient>};
const Transport kZeroMq{"ZeroMQ with CURVE", ServeZeroMq, Connect<ZeroMqClient>};
const Transport kPlainTcp{"plain TCP", ServePlainTcp, Connect<PlainTcpClient>};

std::vector<std::string> ServerCommand(const Transport& transport, int port) {
  // The name stays one argument even with spaces in it, which gives the argc of 3 that
  // ServeIfAsked looks for.
  return {"/proc/self/exe", transport.name, std::to_string(port)};
}

bool ServeIfAsked(int argc, char** argv) {
  if (argc != 3) return false;
  for (const Transport* transport : {&kWirehub, &kZeroMq, &kPlainTcp}) {
    if (std::string(argv[1]) == transport->name) transport->serve(std::stoi(argv[2]));
  }
  // A serve function can return, as plain TCP's does after its client leaves; true then keeps main
  // from starting the benchmark inside the server process.
  return true;
}

}  // namespace wirehub_bench
