#pragma once

namespace ipc_p2p::net {

/// The descriptors that the library holds. A child of fork() closes its copies of them as it starts:
/// a copy keeps what the parent lets go of, its ports taken and the far end of each connection
/// waiting for an end. Closing a copy leaves the parent's descriptor as it was, where shutdown() or a
/// change to an inherited epoll set, which the parent shares, would not.
class DescriptorLedger {
 public:
  /// Held while descriptors are opened and entered, or left and closed, so that a fork finds each
  /// either open and entered or neither, and the child closes none but the library's. Nothing else is
  /// locked while it is held.
  class Hold {
   public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    /// Entering one twice enters it once. -1 is ignored.
    void Enter(int descriptor) const;
    void Leave(int descriptor) const;
  };

  /// Leaves and closes it.
  static void Close(int descriptor);
};

}  // namespace ipc_p2p::net
