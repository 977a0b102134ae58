#pragma once

#include <map>
#include <string>
#include <string_view>

namespace standin {

struct LinkAnswer {
  /// 0 when the server could not be reached; `body` then says why.
  int status;
  std::string body;
};

/// One blocking exchange on what stands in for the long connection.
LinkAnswer Exchange(const std::string& url, const std::map<std::string, std::string>& headers,
                    std::string_view body);

}  // namespace standin
