/*
 * Runs the serving end of a channel. Calls from outside and events from the biz handler are posted
 * to the host's own loop, where the _WORK methods use the channel and the dispatchers. Requests go
 * to the service dispatcher and return through SendResponse(); pushes go to the invoke dispatcher,
 * which sends with SendRequest() and is given the responses. Stopping sets stopping_ at once, so
 * work still queued is discarded, and leaves the teardown to Stop_WORK().
 */
#include "wirehub/service_host.h"

#include <cstring>

#include "p2p/base/logging.h"
#include "wirehub/ipc_shell_service.h"
#include "wirehub/runtime_manager.h"

namespace wirehub {
namespace {

using ipc_p2p::net::EventLoopManager;

constexpr char kLogSource[] = "src/wirehub/service_host";

// The observer is told kNoChannel when the event came without an adapter.
int ChannelIdOf(const AdapterPtr& adapter) { return adapter ? adapter->connection_id_ : kNoChannel; }

}  // namespace

// The dispatchers are given *loop_, so loop_ must stay declared before them in the class: members
// are initialized in order of declaration, whatever the order of this list.
ServiceHost::ServiceHost(const std::string& host_name, const std::string& self_id, const std::string& peer_id,
                         int biz_type, int port, wirehub_refptr<IServiceHostObserver> observer)
    : host_name_(host_name),
      observer_(std::move(observer)),
      loop_(EventLoopManager::GetInstance()->Start("service_host")),
      service_dispatcher_(new ServiceDispatcher(this, *loop_)),
      push_invoke_dispatcher_(new InvokeDispatcher(this, *loop_)),
      biz_handler_(std::make_shared<IPCServiceHostBizHandler>(this, self_id, peer_id, biz_type, port)) {}

// Acts on kOptionDisableVerify and ignores other keys, also with 0. `value` must then be a
// zero-terminated string, and null is stored as an empty one. The setting goes to the shell
// service, so it holds for the process and not just for this host.
int ServiceHost::SetOption(const char* key, const void* value) {
  if (key && std::strcmp(key, kOptionDisableVerify) == 0) {
    P2PFileShellService::GetInstance()->SetOption(key, value ? static_cast<const char*>(value) : "");
  }
  return 0;
}

void ServiceHost::Start() {
  if (IsInherited()) return;
  const std::lock_guard lock(state_mutex_);
  // stopping_ is tested first, so a Start() after the stop leaves started_ alone. A stopped host
  // cannot be started again, and a second Start() does nothing.
  if (stopping_ || std::exchange(started_, true)) return;
  Post([this] { Start_WORK(); });
}

void ServiceHost::Start_WORK() {
  biz_handler_->StartIfNeed();
  if (observer_) observer_->OnServiceHostStarted(this);
}

// With `even_if_never_started` false, a host that was not started is left as it is and can still
// be started. Otherwise the first call stops it and further calls return early.
void ServiceHost::StopIf(bool even_if_never_started) {
  // The lock may have been held by a thread that the child does not have.
  if (IsInherited()) {
    stopping_ = true;
    return;
  }
  // Declared before the lock, so that the mutex is unlocked before this reference goes, which
  // could be the last. The queued task holds another one until Stop_WORK() is done.
  const wirehub_refptr alive(this);
  const std::lock_guard lock(state_mutex_);
  if (!(started_ || even_if_never_started) || stopping_.exchange(true)) return;
  // The channel closes on the loop, behind the answers already given; a successor waits for it.
  biz_handler_->HoldSession();
  // If the loop does not take the task, the channel is closed on this thread instead, as a
  // successor would otherwise go on waiting for the session.
  if (!loop_->RunInLoop([alive, this, was_started = started_] { Stop_WORK(was_started); }, true)) {
    biz_handler_->Stop();
  }
}

// The order matters: the channel is closed and dropped before the dispatchers fail what is
// pending, so nothing they trigger can be sent. Shutdown() is last, since it lets go of the
// services for good.
void ServiceHost::Stop_WORK(bool was_started) {
  biz_handler_->Stop();
  EventLoopManager::GetInstance()->Stop(loop_);
  channel_adapter_ = nullptr;
  service_dispatcher_->ProcessWithError(kErrorStopped, kStoppedText);
  push_invoke_dispatcher_->ProcessWithError(kErrorStopped, kStoppedText);
  // Moved out first, so observer_ is already null during the callback and for events still queued
  // behind this task. A host that was never started reports no stop.
  const auto observer = std::move(observer_);
  if (observer && was_started) observer->OnServiceHostStopped(this);
  service_dispatcher_->Shutdown();
}

void ServiceHost::Push(const char* uri, const char* body, IRequestContext* context) {
  if (!uri || !body) return;
  // Tested before IsInherited(): once stopped, a host drops pushes in a forked child too, while
  // one that was not stopped fails them through the context.
  if (stopping_) {
    P2P_LOG(Warning) << "[ServiceHost] Push discarded uri:" << uri;
    return;
  }
  if (IsInherited()) return FailInheritedCall(context);
  // The request is built on the caller's thread because `uri` and `body` need to last only for
  // this call. The context is held by reference until the loop gets to it.
  Post([this, push = MakeRequest(kMessageTypePushRequest, uri, body), context = wirehub_refptr(context)] {
    Push_WORK(push, context);
  });
}

void ServiceHost::Push_WORK(const RequestPtr& push, const wirehub_refptr<IRequestContext>& context) {
  push_invoke_dispatcher_->Invoke(push, context);
}

void ServiceHost::OnListenSuccess(int port) {
  // observer_ is looked at on the loop, not here, because Stop_WORK() may take it away before the
  // task runs.
  Post([this, port] {
    if (observer_) observer_->OnServiceHostListenSuccess(this, port);
  });
}

void ServiceHost::OnListenFailure(int code) {
  Post([this, code] {
    P2P_LOG(Error) << "[ServiceHost] OnListenFailure error_code:" << code;
    if (observer_) observer_->OnServiceHostListenFailure(this, code);
  });
}

void ServiceHost::OnChannelAccepted(AdapterPtr adapter) {
  // A request that arrives then wakes the loop beside the biz loop that reads it.
  if (adapter) loop_->WatchArrivals(adapter->descriptor_);
  Post([this, adapter] { OnChannelAccepted_WORK(adapter); });
}

void ServiceHost::OnChannelAccepted_WORK(const AdapterPtr& adapter) {
  if (stopping_) {
    P2P_LOG(Warning) << "[ServiceHost] OnChannelAccepted discarded";
    return;
  }
  channel_adapter_ = adapter;
  if (observer_) observer_->OnServiceInvokerConnected(this, ChannelIdOf(adapter));
  // Pushes made before an invoker was there have been waiting. The adapter must be set by now, as
  // SendRequest() refuses without one.
  push_invoke_dispatcher_->ProcessWaitingRequestsIfNeed();
}

void ServiceHost::OnChannelClosed(AdapterPtr adapter) {
  Post([this, adapter] { OnChannelClosed_WORK(adapter); });
}

void ServiceHost::OnChannelClosed_WORK(const AdapterPtr& adapter) {
  const auto trace = [](const std::string& step) {
    P2P_LOG(Warning) << "[ServiceHost] OnChannelClosed " << step;
  };
  trace("channel_adpater_id:" + std::to_string(ChannelIdOf(adapter)) +
        " channel_address:" + (adapter ? adapter->GetRemoteAddress().ToString() : ""));
  // Stop_WORK() fails the pending calls itself, with kErrorStopped instead of kErrorNoConnection.
  if (stopping_) return trace("discarded");

  trace("observer_");
  if (observer_) {
    trace("OnServiceInvokerDisconnected");
    observer_->OnServiceInvokerDisconnected(this, ChannelIdOf(adapter));
  }
  trace("channel_adapter_1");
  // Cleared before the dispatchers report the loss, so a push made from one of their callbacks is
  // refused by SendRequest() rather than sent on the closed channel.
  channel_adapter_ = nullptr;
  trace("channel_adapter_2");
  trace("service_dispatcher_");
  service_dispatcher_->ProcessWithError(kErrorNoConnection, kNoConnectionText);
  trace("push_invoke_dispatcher_");
  push_invoke_dispatcher_->ProcessWithError(kErrorNoConnection, kNoConnectionText);
  trace("end");
}

void ServiceHost::OnIncomingPacket(AdapterPtr adapter, PacketPtr packet) {
  if (!adapter || !packet) return;
  Post([this, adapter, packet] { OnIncomingPacket_WORK(adapter, *packet); });
}

void ServiceHost::OnIncomingPacket_WORK(const AdapterPtr& adapter, ipc_p2p::idl::Packet& packet) {
  if (stopping_) {
    P2P_LOG(Warning) << "[ServiceHost] OnIncomingPacket discarded message_type:" << packet.type;
    return;
  }
  // The channel last heard from becomes the one that pushes go out on.
  channel_adapter_ = adapter;
  const int channel_id = adapter->connection_id_;
  if (packet.type == kMessageTypeRequest) {
    // A request that cannot be read may come through as null, which ProcessRequest() turns away.
    service_dispatcher_->ProcessRequest(ReadRequest(packet, channel_id));
  } else if (packet.type != kMessageTypePushResponse) {
    P2P_LOG(Warning) << "[ServiceHost] OnIncomingPacket drop unknown msg_type! channel_adpater_id:"
                     << channel_id << " msg_type:" << packet.type;
  } else if (const ResponsePtr response = ReadResponse(packet, channel_id)) {
    push_invoke_dispatcher_->ProcessResponse(response);
  } else {
    P2P_LOG(Warning) << "[ServiceHost] OnIncomingPacket drop unreadable response!"
                     << " channel_adpater_id:" << channel_id;
  }
}

// The channel ids must match because each new invoker counts its message ids from 0. If request 7
// came on channel 3 and channel 4 is now current, its answer is dropped; sent on, it could pass
// for the answer to the newcomer's own request 7.
void ServiceHost::SendResponse(const RequestPtr& request, const ResponsePtr& response) {
  // Until Stop_WORK() drops the channel, an answer comes from a request handled before Stop().
  if (channel_adapter_ && request->channel_id == channel_adapter_->connection_id_) {
    if (channel_adapter_->SendPacket(ToPacket(*response)) == ipc_p2p::net::SendResult::kQueueFull) {
      P2P_LOG(Warning) << "[ServiceHost] SendResponse queue full uri:" << request->uri
                       << " mid:" << request->mid;
    }
    // An invoker that calls again from its answer's callback has the next request here soon.
    loop_->LookBeforeSleeping();
  } else if (stopping_) {
    P2P_LOG(Warning) << "[ServiceHost] SendResponse discarded uri:" << request->uri
                     << " mid:" << request->mid;
  } else {
    P2P_LOG(Warning) << "[ServiceHost] SendResponse invalid " << (channel_adapter_ ? "response" : "status")
                     << " req_mid:" << request->mid << " req_uri:" << request->uri;
  }
}

ipc_p2p::net::SendResult ServiceHost::SendRequest(const RequestPtr& request) {
  if (stopping_) {
    P2P_LOG(Warning) << "[ServiceHost] SendRequest discarded uri:" << request->uri << " mid:" << request->mid;
    return ipc_p2p::net::SendResult::kRefused;
  }
  if (!channel_adapter_) return ipc_p2p::net::SendResult::kRefused;
  // Stamped at sending time, not when the push is made: a push that waited goes out on a channel
  // accepted after it was created.
  request->channel_id = channel_adapter_->connection_id_;
  return channel_adapter_->SendPacket(ToPacket(*request));
}

}  // namespace wirehub
