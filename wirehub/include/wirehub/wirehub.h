#pragma once

#include "wirehub/interfaces.h"

#define WIREHUB_EXPORT __attribute__((visibility("default")))

namespace wirehub {

/// A name for applications to agree on; the library itself never reads it.
WIREHUB_EXPORT extern const char kIPCEndpoint[];

/// Receives warnings (1), errors (2) and fatal errors (3), possibly from several threads at once.
/// `text` is a prefix of `prefix_length` characters, the message and a newline.
using LogCallback = void (*)(int level, const char* file, int line, unsigned long prefix_length,
                             const char* text);

}  // namespace wirehub

extern "C" {

/// Starts the runtime for the life of the process. `log` may be null; only the first call's is
/// kept. Returns 1.
WIREHUB_EXPORT int InitWireHubRuntime(wirehub::LogCallback log);

/// Stores the host named `host_name` in `*out`, with one reference for the caller to Release().
/// If that name exists, the other arguments are ignored. `observer` may be null.
///
/// A host and an invoker meet when they have the same `peer_id` and `port`. Hosts of one process
/// each need a `biz_type` and a `peer_id` of their own.
///
/// Returns 1, or 0 for a null text or `out`, a port below 1, a runtime that was not started, or
/// when the process has no thread or descriptor to spare.
WIREHUB_EXPORT int CreateServiceHost(const char* host_name, const char* self_id, const char* peer_id,
                                     int biz_type, int port, wirehub::IServiceHostObserver* observer,
                                     wirehub::IServiceHost** out);

/// As CreateServiceHost(). Invokers have a name space of their own.
WIREHUB_EXPORT int CreateServiceInvoker(const char* host_name, const char* self_id, const char* peer_id,
                                        int biz_type, int port, wirehub::IServiceInvokerObserver* observer,
                                        wirehub::IServiceInvoker** out);

/// Stops the object and frees its name; the caller's reference stays the caller's. Null and
/// unknown objects are ignored. The last callbacks may come after the function has returned.
WIREHUB_EXPORT void DestroyServiceHost(wirehub::IServiceHost* host);
WIREHUB_EXPORT void DestroyServiceInvoker(wirehub::IServiceInvoker* invoker);

}  // extern "C"
