// Usage: bus_host host PORT    serves "files.list" until its input ends, once it has printed "listening"
//        bus_host invoker PORT calls "files.list" and prints the answer
#include <atomic>
#include <cstdlib>
#include <future>
#include <iostream>
#include <string>

#include "wirehub/wirehub.h"

// Every object that crosses the library keeps its own count.
template <class Interface>
class Counted : public Interface {
 public:
  void AddRef() const override { ++count_; }
  void Release() const override {
    if (--count_ == 0) delete this;
  }

 private:
  mutable std::atomic<int> count_{0};
};

class Files final : public Counted<wirehub::IService> {
 public:
  const char* GetServiceName() override { return "files"; }
  bool HandleRequest(const char* uri, const char* /*body*/, wirehub::IRequestFeature* feature) override {
    if (std::string(uri) != "files.list") return false;
    feature->DoSuccess(R"(["a.txt","b.txt"])");
    return true;
  }
};

class Listening final : public Counted<wirehub::IServiceHostObserver> {
 public:
  void OnServiceHostStarted(wirehub::IServiceHost*) override {}
  void OnServiceHostListenSuccess(wirehub::IServiceHost*, int port) override {
    std::cout << "listening " << port << std::endl;
  }
  void OnServiceHostListenFailure(wirehub::IServiceHost*, int code) override {
    std::cout << "not listening " << code << std::endl;
  }
  void OnServiceHostStopped(wirehub::IServiceHost*) override {}
  void OnServiceInvokerConnected(wirehub::IServiceHost*, int) override {}
  void OnServiceInvokerDisconnected(wirehub::IServiceHost*, int) override {}
};

class Answer final : public Counted<wirehub::IRequestContext> {
 public:
  void OnSuccess(const char* body) override { outcome.set_value(body); }
  void OnFailure(int code, const char* message) override {
    outcome.set_value("failed " + std::to_string(code) + ' ' + message);
  }
  void OnTimedout() override { outcome.set_value("timed out"); }

  std::promise<std::string> outcome;
};

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string role = argv[1];
  const int port = std::atoi(argv[2]);
  InitWireHubRuntime(nullptr);  // once in each process

  if (role == "host") {
    const wirehub_refptr<Listening> observer(new Listening);
    wirehub::IServiceHost* host = nullptr;
    if (!CreateServiceHost("main", "server", "session-42", /*biz_type=*/1, port, observer.get(), &host))
      return 1;
    host->AddService(wirehub_refptr<Files>(new Files).get());  // the host takes a reference of its own
    host->Start();
    for (std::string line; std::getline(std::cin, line);) {
    }
    DestroyServiceHost(host);
    host->Release();
    return 0;
  }

  wirehub::IServiceInvoker* invoker = nullptr;
  if (!CreateServiceInvoker("main", "client", "session-42", 1, port, nullptr, &invoker)) return 1;
  const wirehub_refptr<Answer> answer(new Answer);
  std::future<std::string> outcome = answer->outcome.get_future();
  invoker->InvokeService("files.list", "{}", answer.get());  // OnSuccess, OnFailure or OnTimedout
  std::cout << outcome.get() << std::endl;
  DestroyServiceInvoker(invoker);
  invoker->Release();
}
