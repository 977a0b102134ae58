#pragma once

namespace wirehub_test {

/// Moves the calling thread, and every thread and process that it starts from then on, into a network of
/// its own with only its loopback up; what the machine's other programs hold there neither slows nor sees
/// ours, and whatever ours leave behind goes with the last process. Only root may; false elsewhere.
bool EnterNetworkOfOurOwn();

}  // namespace wirehub_test
