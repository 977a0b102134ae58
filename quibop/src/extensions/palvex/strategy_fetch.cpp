#include "extensions/palvex/strategy_fetch.h"

#include <future>
#include <memory>
#include <mutex>

std::optional<std::string> FetchStrategy(const PalvexRequestFunction& request,
                                         std::chrono::milliseconds limit) try {
  // All that the callback touches, so that the host may keep it for as long as it likes.
  struct Exchange {
    std::once_flag answered;
    std::promise<std::string> strategy;
  };
  const auto exchange = std::make_shared<Exchange>();
  std::future<std::string> strategy = exchange->strategy.get_future();
  request([exchange](int /*code*/, const std::string& data) {
    std::call_once(exchange->answered, [&] { exchange->strategy.set_value(data); });
  });
  if (strategy.wait_for(limit) != std::future_status::ready) return std::nullopt;
  return strategy.get();
} catch (...) {
  // There is no request function, or the host's has thrown.
  return std::nullopt;
}
