/*
 * Offers a blocking, exception-based way to serve and call over an asynchronous bus. ServeOnBus
 * registers a function as a service and waits until the host listens or fails; BusCaller sends a
 * request and waits for its outcome. In both cases a callback object fulfils a promise that the
 * waiting thread reads. These objects are counted, since the bus may hold them longer than the
 * caller does.
 */
#include "tour/bus.h"

#include <atomic>
#include <future>

#include "tour/jobs.h"

namespace host {
namespace {

constexpr char kBusName[] = "tour";
constexpr int kBizType = 1;
constexpr int kRefusal = 1;

/// The bus keeps its own references to whatever it is handed.
template <class Interface>
class Counted : public Interface {
 public:
  void AddRef() const override { ++references_; }
  // The count starts at 0 and the object deletes itself when the last reference goes. It must
  // therefore be made with new and be held by a wirehub_refptr before it is handed over.
  void Release() const override {
    if (--references_ == 0) delete this;
  }

 private:
  mutable std::atomic<int> references_{0};
};

// Serves one request only: a promise can be fulfilled once, and a second result would throw.
class Outcome final : public Counted<wirehub::IRequestContext> {
 public:
  void OnSuccess(const char* body) override { answer.set_value(body); }
  void OnFailure(int /*code*/, const char* message) override {
    answer.set_exception(std::make_exception_ptr(std::runtime_error(std::string("bus call: ") + message)));
  }
  // Takes the same path as a failure, so the caller sees the exception "bus call: timed out".
  void OnTimedout() override { OnFailure(0, "timed out"); }

  std::promise<std::string> answer;
};

class Service final : public Counted<wirehub::IService> {
 public:
  using Answer = std::function<std::string(const std::string&, const std::string&)>;

  Service(std::string name, Answer answer) : name_(std::move(name)), answer_(std::move(answer)) {}

  const char* GetServiceName() override { return name_.c_str(); }
  bool HandleRequest(const char* uri, const char* body, wirehub::IRequestFeature* request) override {
    try {
      // The answer's string lives until the end of this statement, so its text is valid only
      // during DoSuccess.
      request->DoSuccess(answer_(uri, body).c_str());
    } catch (const std::exception& error) {
      // An exception must not escape into the bus, so it becomes a refusal that carries its
      // message.
      request->DoFailure(kRefusal, error.what());
    }
    return true;
  }

 private:
  const std::string name_;
  const Answer answer_;
};

class ListenObserver final : public Counted<wirehub::IServiceHostObserver> {
 public:
  using Host = wirehub::IServiceHost;

  void OnServiceHostListenSuccess(Host*, int /*port*/) override { listening.set_value(true); }
  void OnServiceHostListenFailure(Host*, int /*code*/) override { listening.set_value(false); }
  void OnServiceHostStarted(Host*) override {}
  void OnServiceHostStopped(Host*) override {}
  void OnServiceInvokerConnected(Host*, int /*channel_id*/) override {}
  void OnServiceInvokerDisconnected(Host*, int /*channel_id*/) override {}

  std::promise<bool> listening;
};

}  // namespace

void ServeOnBus(const Json& address, const std::string& service, Service::Answer answer) {
  InitWireHubRuntime(nullptr);
  const std::string peer_id = address.at("peer_id");
  const wirehub_refptr<ListenObserver> observer(new ListenObserver);
  // Taken before the host starts, so the result is kept even if it arrives before anyone waits for
  // it.
  std::future<bool> listening = observer->listening.get_future();
  wirehub::IServiceHost* host = nullptr;
  Require(CreateServiceHost(kBusName, "server", peer_id.c_str(), kBizType, address.at("port"), observer.get(),
                            &host),
          "no service host");
  host->AddService(wirehub_refptr<Service>(new Service(service, std::move(answer))).get());
  host->Start();
  // Gives up the reference that CreateServiceHost handed out; the pointer must not be used after
  // this.
  host->Release();
  // Blocks until the observer hears of success or failure, so callers may rely on the service
  // listening once this function returns.
  Require(listening.get(), "the bus has no free port");
}

BusCaller::BusCaller(const Json& address) {
  InitWireHubRuntime(nullptr);
  const std::string peer_id = address.at("peer_id");
  // If this throws, the destructor does not run, so invoker_ is only released after it was really
  // made.
  Require(CreateServiceInvoker(kBusName, "client", peer_id.c_str(), kBizType, address.at("port"), nullptr,
                               &invoker_),
          "no service invoker");
}

BusCaller::~BusCaller() {
  DestroyServiceInvoker(invoker_);
  invoker_->Release();
}

// Must not run on the thread that delivers the outcome, as it would then wait for itself. A
// failure or a timeout is rethrown here by get.
std::string BusCaller::Call(const std::string& uri, const std::string& body) {
  const wirehub_refptr<Outcome> outcome(new Outcome);
  std::future<std::string> answer = outcome->answer.get_future();
  invoker_->InvokeService(uri.c_str(), body.c_str(), outcome.get());
  return answer.get();
}

}  // namespace host
