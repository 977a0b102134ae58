#pragma once

// The order of the virtual functions below is the binary interface: never reorder or insert.
// Texts passed to a callback are valid only until it returns.

#include <cstdint>

#include "wirehub/ref_count.h"

namespace wirehub {

/// The bus's own failure codes. Any other code comes from the service that was called.
constexpr int kErrorNoConnection = 1001;     ///< "no connection"
constexpr int kErrorServiceNotFound = 1002;  ///< "service not found"
constexpr int kErrorStopped = 1005;          ///< "stopped"
/// "queue full": the connection holds as many unsent bytes as it may (see the README), so the call
/// or push fails at once rather than wait in memory for a peer that does not read.
constexpr int kErrorQueueFull = 1006;

constexpr int32_t kDefaultTimeoutMs = 15000;

/// Receives the outcome of one call or push: exactly one of the three functions runs, on the
/// thread of the invoker or host that made it. The library holds a reference until then.
/// Each does nothing unless overridden; the bodies are in the library, so a host may declare the class
/// itself.
class __attribute__((visibility("default"))) IRequestContext : public IRefCount {
 public:
  virtual void OnSuccess(const char* body);
  virtual void OnFailure(int code, const char* message);
  virtual void OnTimedout();

  /// Includes the time spent waiting for a connection. Negative: no limit.
  int32_t timeout_ms = kDefaultTimeoutMs;
};

/// Answers one request, from any thread. The first answer counts; a null text is an empty one.
/// To answer after HandleRequest() has returned, AddRef() it first and Release() it afterwards.
class IRequestFeature : public IRefCount {
 public:
  virtual void DoSuccess(const char* body) = 0;
  /// Code 0 reaches the caller as a success with an empty body.
  virtual void DoFailure(int code, const char* message) = 0;
};

/// Serves every uri of the form "<service name>.<api name>".
class IService : public IRefCount {
 public:
  virtual const char* GetServiceName() = 0;
  /// Runs on the thread of the host or invoker. False fails the call with kErrorServiceNotFound.
  virtual bool HandleRequest(const char* uri, const char* body, IRequestFeature* feature) = 0;
};

/// Offers services to one invoker at a time. Every function may be called from any thread, also
/// from inside a callback, and none of them waits.
class IServiceHost : public IRefCount {
 public:
  virtual const char* GetServiceHostName() const = 0;
  /// Replaces a service of the same name. Services are released when the host stops.
  virtual void AddService(IService* service) = 0;
  /// The one key is "disable_verify": the text "1" admits invokers of other users, and lets the
  /// invokers of this process take hosts of other users. It holds for the whole process and is
  /// read once, when the first connection is checked. Returns 0.
  virtual int SetOption(const char* key, const void* value) = 0;
  /// Writes nothing and returns 0.
  virtual int GetOption(const char* key, void** value) = 0;
  virtual void Start() = 0;
  /// Final. Pending pushes fail with kErrorStopped. Does nothing before Start().
  virtual void Stop() = 0;
  /// Calls a push handler of the invoker, waiting for one to connect if need be. `context` may be
  /// null. With a null text, or after Stop(), nothing happens and `context` is never called.
  virtual void Push(const char* uri, const char* body, IRequestContext* context) = 0;
};

/// Calls the services of one host. Every function may be called from any thread, also from inside
/// a callback, and none of them waits.
class IServiceInvoker : public IRefCount {
 public:
  virtual const char* GetServiceInvokerName() const = 0;
  /// Connects if need be. `context` may be null. With a null text, or after Stop(), nothing
  /// happens and `context` is never called.
  virtual void InvokeService(const char* uri, const char* body, IRequestContext* context) = 0;
  /// An invoker has no options: both do nothing and return 0.
  virtual int SetOption(const char* key, const void* value) = 0;
  virtual int GetOption(const char* key, void** value) = 0;
  /// Final. Pending calls fail with kErrorStopped.
  virtual void Stop() = 0;
  /// Replaces a handler of the same name. Handlers are released when the invoker stops.
  virtual void AddPushHandler(IService* handler) = 0;
};

/// Called on the host's thread, and released after OnServiceHostStopped().
class IServiceHostObserver : public IRefCount {
 public:
  virtual void OnServiceHostStarted(IServiceHost* host) = 0;
  /// `port` is the port asked for or one of the ten after it.
  virtual void OnServiceHostListenSuccess(IServiceHost* host, int port) = 0;
  /// 201: an id is empty. 202: another host of this process took the peer id. 203: none of the
  /// eleven ports is free. 401: another host or an invoker of this process holds the biz type.
  virtual void OnServiceHostListenFailure(IServiceHost* host, int code) = 0;
  virtual void OnServiceHostStopped(IServiceHost* host) = 0;
  virtual void OnServiceInvokerConnected(IServiceHost* host, int channel_id) = 0;
  virtual void OnServiceInvokerDisconnected(IServiceHost* host, int channel_id) = 0;
};

/// Called on the invoker's thread, and released after OnServiceInvokerStopped().
class IServiceInvokerObserver : public IRefCount {
 public:
  virtual void OnServiceInvokerConnected(IServiceInvoker* invoker) = 0;
  /// 201: an id is empty. 202: another invoker of this process took the peer id. 204: no host
  /// took the connection within five seconds.
  virtual void OnServiceInvokerConnectFailed(IServiceInvoker* invoker, int code) = 0;
  virtual void OnServiceInvokerDisconnected(IServiceInvoker* invoker) = 0;
  virtual void OnServiceInvokerStopped(IServiceInvoker* invoker) = 0;
  /// No push handler has the uri's name, or the handler returned false.
  virtual void OnServiceInvokerPushNotHandled(IServiceInvoker* invoker, const char* uri,
                                              const char* body) = 0;
};

}  // namespace wirehub
