#pragma once

#include <string>

#pragma GCC visibility push(default)

/// A diagnostic HTTP/1.0 client for port 80. It prints the request and the answer, or "connection error!".
class HttpConnect {
 public:
  void postData(std::string host, std::string path, std::string body);
  void getData(std::string host, std::string path, std::string query);
  void socketHttp(std::string host, const std::string& request);
  /// Does nothing.
  void test(std::string text);
};

#pragma GCC visibility pop
