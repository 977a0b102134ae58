#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "http/exit_guard.h"
#include "http/http_params.h"

namespace Biz {

struct HttpRequest {
  static constexpr int kGet = 0;
  static constexpr int kPost = 1;

  std::string url;
  int method = kGet;
  HttpHeaderBase header;
  HttpBodyBase body;
  std::string cookie;
  /// Prints the transfer to standard error, keys and proxy credentials included.
  bool verbose = false;
  /// Both in seconds.
  int connectTimeout = 10;
  int timeout = 30;
  /// Sent in place of `body` when it is not empty.
  std::string postData;
};

/// A multipart POST of one part.
struct FileRequest : HttpRequest {
  /// Not owned.
  const char* fileData = nullptr;
  uint64_t fileDataSize = 0;
  std::string fileName;
  std::string fieldName;
  std::string boundary;
};

struct HttpResponse {
  /// The HTTP status after a success; else libcurl's result, which is 0 when only the status was wrong.
  int code = 0;
  /// Whatever the status.
  std::string body;
};

/// Spares a series of requests all TLS handshakes but the first. For one thread, once the client exists.
class HttpConnection {
 public:
  HttpConnection();

  /// libcurl's easy handle; null when none could be made.
  void* handle() const { return handle_.get(); }

 private:
  const ExitGuard guard_;
  const std::unique_ptr<void, void (*)(void*)> handle_;
};

/// Blocking requests, from any number of threads. Each answers 0 for a complete transfer with a status from
/// 200 to 299, else -1. Servers are verified against the system's authorities, or those in $SSL_CERT_FILE.
class HttpClient {
 public:
  static HttpClient* GetInstance();

  HttpClient();

  /// The request's `method` picks the verb, not the name of the call.
  int Get(const HttpRequest& request, HttpResponse& response) { return CurlRequest(request, response); }
  int Post(const HttpRequest& request, HttpResponse& response) { return CurlRequest(request, response); }
  int PostFile(const FileRequest& request, HttpResponse& response, HttpConnection& connection) {
    return CurlPostFile(request, response, connection);
  }

 private:
  static int CurlRequest(const HttpRequest& request, HttpResponse& response);
  static int CurlPostFile(const FileRequest& request, HttpResponse& response, HttpConnection& connection);
};

}  // namespace Biz
