#pragma once

#include <map>
#include <string>
#include <vector>

namespace Biz {

class HttpHeaderBase {
 public:
  virtual ~HttpHeaderBase() = default;
  virtual void AddGeneralParams() {}

  void AddParam(const std::string& line) { lines_.push_back(line); }
  void AddParam(const std::string& name, const std::string& value) { AddParam(name + ": " + value); }
  const std::vector<std::string>& Get() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

class HttpBodyBase {
 public:
  struct IgnoringCase {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  using Params = std::map<std::string, std::vector<std::string>, IgnoringCase>;

  virtual ~HttpBodyBase() = default;
  virtual void AddGeneralParams() {}

  /// The values "" and "0" are neither sent nor signed; the gateway counts on that.
  void AddParam(const std::string& name, const std::string& value);
  const Params& Get() const { return params_; }
  /// The text that is signed: "a=1&b=2&b=3", sorted and not escaped.
  std::string GetSerializeStr() const;
  /// Leaves out a name that has several values.
  std::string GetJsonStr() const;

 private:
  Params params_;
};

}  // namespace Biz
