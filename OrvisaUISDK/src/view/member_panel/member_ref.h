#pragma once

#include <memory>
#include <vector>

#include "Model/feed_client.h"
#include "base_view/variant.h"

namespace client_mirel {

/// A member who belongs to someone else. The panel learns of changes only when it polls, so it can
/// hold one who has been freed; that one reads as null.
class MemberRef {
 public:
  MemberRef(OVFeedClient* client = nullptr) : client_(client) {
    if (client) alive_ = client->lifetime();
  }

  OVFeedClient* get() const { return alive_.expired() ? nullptr : client_; }

 private:
  OVFeedClient* client_;
  std::weak_ptr<const void> alive_;
};

using Members = std::vector<MemberRef>;

/// The pointers of an array, without the null ones.
inline Members MembersOf(const VariantArray& pointers) {
  Members members;
  members.reserve(pointers.size());
  for (const Variant& pointer : pointers) {
    if (pointer.asVoidPt()) members.emplace_back(static_cast<OVFeedClient*>(pointer.asVoidPt()));
  }
  return members;
}

}  // namespace client_mirel
