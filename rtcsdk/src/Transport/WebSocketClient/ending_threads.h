#pragma once

#include <future>
#include <thread>

namespace OVRTCMediaSdk {

/// Takes over a thread that cannot be joined now because it is the caller. It is joined once `done` is ready,
/// at the latest when the process exits, and then before OpenSSL frees what the thread may still be using.
void JoinLater(std::thread thread, std::future<void> done);

}  // namespace OVRTCMediaSdk
