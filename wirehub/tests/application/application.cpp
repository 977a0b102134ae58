#include "application/application.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "testing/paths.h"
#include "testing/wait.h"

namespace wirehub_test {
namespace {

using wirehub::IServiceHost;
using wirehub::IServiceInvoker;

template <class Function>
void Bind(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  if (!function) throw std::runtime_error(dlerror());
}

void PrintLog(int, const char*, int, unsigned long, const char* text) { std::fputs(text, stderr); }

template <class Interface>
class Reporter : public Counted<Interface> {
 public:
  explicit Reporter(Report report) : report_(std::move(report)) {}

 protected:
  const Report report_;
};

class Context : public Reporter<wirehub::IRequestContext> {
 public:
  using Reporter::Reporter;
  void OnSuccess(const char* body) override { report_(std::string("ok ") + body); }
  void OnFailure(int code, const char* message) override {
    report_("failed " + std::to_string(code) + " " + message);
  }
  void OnTimedout() override { report_("timed out"); }
};

class HostObserver : public Reporter<wirehub::IServiceHostObserver> {
 public:
  using Reporter::Reporter;
  void OnServiceHostStarted(IServiceHost*) override { report_("started"); }
  void OnServiceHostListenSuccess(IServiceHost*, int port) override {
    report_("listening " + std::to_string(port));
  }
  void OnServiceHostListenFailure(IServiceHost*, int code) override {
    report_("listen failed " + std::to_string(code));
  }
  void OnServiceHostStopped(IServiceHost*) override { report_("stopped"); }
  void OnServiceInvokerConnected(IServiceHost*, int) override { report_("connected"); }
  void OnServiceInvokerDisconnected(IServiceHost*, int) override { report_("disconnected"); }
};

class InvokerObserver : public Reporter<wirehub::IServiceInvokerObserver> {
 public:
  using Reporter::Reporter;
  void OnServiceInvokerConnected(IServiceInvoker*) override { report_("connected"); }
  void OnServiceInvokerConnectFailed(IServiceInvoker*, int code) override {
    report_("connect failed " + std::to_string(code));
  }
  void OnServiceInvokerDisconnected(IServiceInvoker*) override { report_("disconnected"); }
  void OnServiceInvokerStopped(IServiceInvoker*) override { report_("stopped"); }
  void OnServiceInvokerPushNotHandled(IServiceInvoker*, const char* uri, const char* body) override {
    report_(std::string("unhandled ") + uri + " " + body);
  }
};

template <class Observer, class Create, class Object>
void CreateOrThrow(Create create, const Settings& settings, const Report& report, Object** out) {
  const wirehub_refptr observer(new Observer(report));
  if (!create(settings.name.c_str(), settings.self_id.c_str(), settings.peer_id.c_str(), settings.biz_type,
              settings.port, observer.get(), out)) {
    throw std::runtime_error("could not create " + settings.name);
  }
}

}  // namespace

std::atomic<int> g_live_objects{0};

const Library& LoadLibrary() {
  static const Library library = [] {
    Library loaded{};
    loaded.handle = dlopen(test_support::BinPath("libwirehub.so").c_str(), RTLD_NOW);
    if (!loaded.handle) throw std::runtime_error(dlerror());
    Bind(loaded.handle, "InitWireHubRuntime", loaded.init);
    Bind(loaded.handle, "CreateServiceHost", loaded.create_host);
    Bind(loaded.handle, "CreateServiceInvoker", loaded.create_invoker);
    Bind(loaded.handle, "DestroyServiceHost", loaded.destroy_host);
    Bind(loaded.handle, "DestroyServiceInvoker", loaded.destroy_invoker);
    return loaded;
  }();
  return library;
}

const Library& StartLibrary() {
  LoadLibrary().init(std::getenv("WIREHUB_TEST_LOG") ? PrintLog : nullptr);
  return LoadLibrary();
}

void Events::operator()(const std::string& event) const {
  const std::lock_guard lock(state_->mutex);
  state_->events.push_back(event);
}

std::string Events::Next() const {
  if (!test_support::WaitUntil([this] { return size() > 0; })) return "nothing";
  const std::lock_guard lock(state_->mutex);
  std::string event = std::move(state_->events.front());
  state_->events.pop_front();
  return event;
}

bool Events::SkipTo(const std::string& event) const {
  for (std::string next = Next(); next != event; next = Next()) {
    if (next == "nothing") return false;
  }
  return true;
}

size_t Events::size() const {
  const std::lock_guard lock(state_->mutex);
  return state_->events.size();
}

wirehub_refptr<wirehub::IRequestContext> NewContext(Report report, int timeout_ms) {
  wirehub_refptr<wirehub::IRequestContext> context(new Context(std::move(report)));
  context->timeout_ms = timeout_ms;
  return context;
}

bool TestService::HandleRequest(const char* uri, const char* body, wirehub::IRequestFeature* feature) {
  const std::string_view api = uri;
  if (api == "test.refuse") return false;
  if (api == "test.fail") {
    feature->DoFailure(7, body);
  } else if (api == "test.status") {
    feature->DoFailure(0, body);
  } else if (api == "test.nulls") {
    feature->DoSuccess(nullptr);
    feature->DoFailure(7, nullptr);
  } else if (api == "test.hold") {
    {
      const std::lock_guard lock(mutex_);
      held_.emplace_back(body, feature);
    }
    report_(std::string("held ") + body);
  } else {
    feature->DoSuccess(body);
  }
  return true;
}

void TestService::AnswerOldest() {
  std::unique_lock lock(mutex_);
  const auto [body, feature] = held_.at(0);
  held_.pop_front();
  lock.unlock();
  feature->DoSuccess(body.c_str());
}

Host::Host(const Settings& settings, const Report& report) : service(new TestService(report)) {
  CreateOrThrow<HostObserver>(StartLibrary().create_host, settings, report, &host_);
  host_->AddService(service.get());
}

Host::~Host() {
  LoadLibrary().destroy_host(host_);
  host_->Release();
}

Invoker::Invoker(const Settings& settings, const Report& report) {
  CreateOrThrow<InvokerObserver>(StartLibrary().create_invoker, settings, report, &invoker_);
  invoker_->AddPushHandler(wirehub_refptr(new TestService(report)).get());
}

Invoker::~Invoker() {
  LoadLibrary().destroy_invoker(invoker_);
  invoker_->Release();
}

std::string Invoker::Call(const std::string& uri, const std::string& body, int timeout_ms) const {
  const Events outcome;
  invoker_->InvokeService(uri.c_str(), body.c_str(), NewContext(outcome, timeout_ms).get());
  return outcome.Next();
}

}  // namespace wirehub_test
