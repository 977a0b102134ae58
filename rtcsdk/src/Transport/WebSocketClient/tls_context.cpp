/*
 * Sets up a TLS context for verified connections: TLS 1.2 or later, a certificate chain and a
 * match with the host.
 */
#include "Transport/WebSocketClient/tls_context.h"

#include <glog/logging.h>
#include <openssl/err.h>
#include <openssl/x509v3.h>

#include <cstdlib>

namespace OVRTCMediaSdk {
namespace {

bool ExpectHost(X509_VERIFY_PARAM* rules, const std::string& host) {
  if (X509_VERIFY_PARAM_set1_ip_asc(rules, host.c_str()) == 1) return true;
  X509_VERIFY_PARAM_set_hostflags(rules, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
  // An empty name would switch the check off.
  return !host.empty() && X509_VERIFY_PARAM_set1_host(rules, host.data(), host.size()) == 1;
}

bool LoadAuthorities(SSL_CTX* context) {
  const char* file = std::getenv("SSL_CERT_FILE");
  if (file && *file) return SSL_CTX_load_verify_locations(context, file, nullptr) == 1;
  return SSL_CTX_set_default_verify_paths(context) == 1;
}

}  // namespace

void RequireVerifiedServer(SSL_CTX* context, const std::string& host) {
  SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
  SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
  // If the host cannot be set, the authorities are not loaded either, so no chain can be verified.
  if (!ExpectHost(SSL_CTX_get0_param(context), host) || !LoadAuthorities(context)) {
    LOG(ERROR) << "no trusted certificates could be loaded for " << host;
  }
  // Parsing a name as an address can leave an entry in the thread's error queue, which later TLS
  // calls could mistake for their own.
  ERR_clear_error();
}

}  // namespace OVRTCMediaSdk
