#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "base/file_path.h"
#include "base/scoped_fd.h"
#include "json_lines.h"

namespace host {

/// Stands where a real host has its own main window. The user's wishes arrive on standard input as
/// {"order", "arguments"}; each gets a {"result"} or an {"error"} on standard output, between the
/// {"event", "details"} lines that tell what happens.
class Console {
 public:
  /// Fails by throwing.
  using Order = std::function<Json(const Json& arguments)>;

  /// Takes standard output for itself. What the libraries print there goes to `stray_output`.
  explicit Console(const base::FilePath& stray_output);

  /// Only before `ObeyUntilInputEnds`.
  void Offer(const std::string& name, Order order) { orders_[name] = std::move(order); }
  /// Runs the orders one by one on the calling thread.
  void ObeyUntilInputEnds();
  /// From any thread.
  void Announce(const std::string& event, const Json& details = Json::array());

 private:
  void Say(const Json& line);

  std::map<std::string, Order> orders_;
  std::mutex output_mutex_;
  base::ScopedFd output_;
};

}  // namespace host
