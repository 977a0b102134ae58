/*
 * Carries log lines and media errors to the application's observers. Log and ReportError publish
 * into one process-wide tap for each kind of event. A Relay subscribes to its tap and posts a copy
 * of the event to the callback loop, where a gate decides whether the observer may still be
 * called.
 */
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/call_gate.h"
#include "core/event_loop.h"
#include "core/log.h"
#include "core/tap.h"

namespace taurel {
namespace {

struct LogLine {
  LogSeverity severity;
  std::string text;
};

struct ErrorEvent {
  MediaError code;
  int detail;
};

/// Carries the process's events of one kind to one observer on the callback thread.
template <typename Event>
class Relay {
 public:
  // Allocated once and never destroyed, so events can still be published while static objects are
  // being torn down.
  static Tap<const Event&>& Source() {
    static auto* const tap = new Tap<const Event&>;
    return *tap;
  }

  ~Relay() { Replace(nullptr); }

  void Replace(std::function<void(const Event&)> observer) {
    std::shared_ptr<CallGate> previous;
    {
      std::lock_guard lock(mutex_);
      // Each observer gets its own gate, so events already queued for the old one are dropped when
      // they reach its closed gate.
      previous = std::exchange(gate_, std::make_shared<CallGate>());
      subscription_.reset();
      if (observer) {
        subscription_ = Source().Subscribe([gate = gate_, observer](const Event& event) {
          EventLoop::Callbacks().Post([gate, observer, event] { gate->Run([&] { observer(event); }); });
        });
      }
    }
    // Waits after mutex_ is released: an observer that is still running may itself call Replace,
    // and would deadlock if the lock were held here. On return the old observer may be destroyed,
    // unless this call came from within it.
    previous->CloseAndWait();
  }

 private:
  std::mutex mutex_;
  std::shared_ptr<CallGate> gate_ = std::make_shared<CallGate>();
  Subscription subscription_;
};

class ErrorCollector final : public MediaErrorCollectorInterface {
 public:
  void RegisterObserver(MediaErrorCollectorObserver* observer) override {
    if (!observer) return Stop();
    relay_.Replace([observer](const ErrorEvent& event) { observer->OnError(event.code, event.detail); });
  }
  void Stop() override { relay_.Replace(nullptr); }

 private:
  Relay<ErrorEvent> relay_;
};

class LogSource final : public AccumulatedLoggingInterface {
 public:
  void RegisterCallback(AccumulatedLoggingCallback* callback, int min_severity) override {
    if (!callback) return Stop();
    // The severity test runs on the callback thread, so lines below the minimum are queued too.
    relay_.Replace([callback, min_severity](const LogLine& line) {
      if (line.severity >= min_severity) callback->OnLog(line.text);
    });
  }
  void Stop() override { relay_.Replace(nullptr); }

 private:
  Relay<LogLine> relay_;
};

}  // namespace

std::unique_ptr<MediaErrorCollectorInterface> MediaErrorCollectorInterface::Create() {
  return std::make_unique<ErrorCollector>();
}

std::unique_ptr<AccumulatedLoggingInterface> AccumulatedLoggingInterface::Create() {
  return std::make_unique<LogSource>();
}

void Log(LogSeverity severity, const std::string& text) {
  // The environment is read once, at the first call; setting the variable later changes nothing.
  static const bool echo = std::getenv("TAUREL_LOG") != nullptr;
  if (echo) std::fprintf(stderr, "taurel: %s\n", text.c_str());
  Relay<LogLine>::Source().Publish({severity, text});
}

void ReportError(MediaError code, int detail, const std::string& text) {
  Log(kLogError, text);
  Relay<ErrorEvent>::Source().Publish({code, detail});
}

}  // namespace taurel
