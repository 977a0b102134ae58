#include "palvex/http_connect.h"

#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <memory>

#include "base/scoped_fd.h"

namespace {

constexpr size_t kLongestAnswer = (1 << 20) - 1;

void ReportFailure() { std::cout << "connection error!" << std::endl; }

bool BreaksLine(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

std::string RequestHead(const std::string& method_and_target, const std::string& host) {
  return method_and_target + " HTTP/1.0\r\nHost: " + host +
         "\r\nUser-Agent: Mozilla/5.0 (Windows; U; Windows NT 5.1; zh-CN; rv:1.9.2.3) Gecko/20100401 "
         "Firefox/3.6.3\r\n";
}

base::ScopedFd Connect(const std::string& host) {
  addrinfo wanted{};
  wanted.ai_family = AF_INET;
  wanted.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (BreaksLine(host) || ::getaddrinfo(host.c_str(), "80", &wanted, &found) != 0) return base::ScopedFd();
  const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> address(found, ::freeaddrinfo);

  base::ScopedFd connection(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (::connect(connection.get(), address->ai_addr, address->ai_addrlen) != 0) connection.reset();
  return connection;
}

bool SendAll(int connection, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = TEMP_FAILURE_RETRY(::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL));
    if (count <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(count));
  }
  return true;
}

std::string ReadAnswer(int connection) {
  std::string answer;
  char block[1024];
  while (const size_t room = std::min(sizeof block, kLongestAnswer - answer.size())) {
    const ssize_t count = TEMP_FAILURE_RETRY(::read(connection, block, room));
    if (count <= 0) break;
    answer.append(block, static_cast<size_t>(count));
  }
  return answer;
}

}  // namespace

void HttpConnect::postData(std::string host, std::string path, std::string body) {
  if (BreaksLine(path)) return ReportFailure();
  socketHttp(host, RequestHead("POST " + path, host) +
                       "Content-Type:application/x-www-form-urlencoded\r\nContent-Length:" +
                       std::to_string(body.size()) + "\r\nConnection:close\r\n\r\n" + body);
}

void HttpConnect::getData(std::string host, std::string path, std::string query) {
  if (BreaksLine(path + query)) return ReportFailure();
  socketHttp(host, RequestHead("GET " + path + "?" + query, host) + "Connection:close\r\n\r\n");
}

void HttpConnect::socketHttp(std::string host, const std::string& request) {
  const base::ScopedFd connection = Connect(host);
  if (!connection.is_valid()) return ReportFailure();
  std::cout << request << std::endl;
  if (!SendAll(connection.get(), request)) return ReportFailure();
  std::cout << ReadAnswer(connection.get()).c_str() << std::endl;
}

void HttpConnect::test(std::string /*text*/) {}
