#pragma once

// The library as an application sees it: loaded with dlopen, through the public header alone.

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "wirehub/wirehub.h"

namespace wirehub_test {

constexpr char kSession[] = "session";
constexpr int kHostBizType = 1;
constexpr int kInvokerBizType = 2;

struct Library {
  void* handle;
  decltype(&InitWireHubRuntime) init;
  decltype(&CreateServiceHost) create_host;
  decltype(&CreateServiceInvoker) create_invoker;
  decltype(&DestroyServiceHost) destroy_host;
  decltype(&DestroyServiceInvoker) destroy_invoker;
};

const Library& LoadLibrary();
/// Also starts the runtime; its log goes to standard error when WIREHUB_TEST_LOG is set.
const Library& StartLibrary();

/// How many objects given to the library are still alive.
extern std::atomic<int> g_live_objects;

template <class Interface>
class Counted : public Interface {
 public:
  Counted() { ++g_live_objects; }
  ~Counted() override { --g_live_objects; }
  void AddRef() const override { ++count_; }
  void Release() const override {
    if (--count_ == 0) delete this;
  }

 private:
  mutable std::atomic<int> count_{0};
};

using Report = std::function<void(const std::string&)>;

/// Reports in the order they came. Copies share them, and may be used from any thread.
class Events {
 public:
  void operator()(const std::string& event) const;
  /// Waits for the oldest one and takes it; "nothing" when none came.
  std::string Next() const;
  /// Takes events up to and including this one; false when it never came.
  bool SkipTo(const std::string& event) const;
  size_t size() const;

 private:
  struct State {
    std::mutex mutex;
    std::deque<std::string> events;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

/// Reports "ok BODY", "failed CODE MESSAGE" or "timed out".
wirehub_refptr<wirehub::IRequestContext> NewContext(Report report, int timeout_ms = -1);

/// The service "test": test.echo answers with the body, test.fail with code 7, test.status with
/// code 0, test.refuse returns false, test.nulls answers twice with null texts, and test.hold
/// reports "held BODY" and waits.
class TestService : public Counted<wirehub::IService> {
 public:
  explicit TestService(Report report) : report_(std::move(report)) {}

  const char* GetServiceName() override { return "test"; }
  bool HandleRequest(const char* uri, const char* body, wirehub::IRequestFeature* feature) override;
  /// Echoes the oldest held request.
  void AnswerOldest();

 private:
  const Report report_;
  std::mutex mutex_;
  std::deque<std::pair<std::string, wirehub_refptr<wirehub::IRequestFeature>>> held_;
};

struct Settings {
  int port;
  int biz_type;
  std::string name = "test";
  std::string self_id = "self";
  std::string peer_id = kSession;
};

/// A host with a TestService, not yet started. Reports "started", "listening PORT",
/// "listen failed CODE", "connected", "disconnected" and "stopped".
class Host {
 public:
  Host(const Settings& settings, const Report& report);
  Host(const Host&) = delete;
  ~Host();

  wirehub::IServiceHost* operator->() const { return host_; }
  wirehub::IServiceHost* get() const { return host_; }

  wirehub_refptr<TestService> service;

 private:
  wirehub::IServiceHost* host_ = nullptr;
};

/// An invoker with a TestService for pushes. Reports "connected", "connect failed CODE",
/// "disconnected", "unhandled URI BODY" and "stopped".
class Invoker {
 public:
  Invoker(const Settings& settings, const Report& report);
  Invoker(const Invoker&) = delete;
  ~Invoker();

  wirehub::IServiceInvoker* operator->() const { return invoker_; }
  /// Waits for the outcome.
  std::string Call(const std::string& uri, const std::string& body, int timeout_ms = -1) const;

 private:
  wirehub::IServiceInvoker* invoker_ = nullptr;
};

}  // namespace wirehub_test
