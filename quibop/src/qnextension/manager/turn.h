#pragma once

namespace qnextension {

/// Gives this thread the sole use of a subject for a scope, like a recursive mutex that cannot deadlock with
/// others of its kind.
///
/// Extensions ask for one another in any order. When the subject's holder is itself waiting, directly or
/// through other threads, for this one, it stands still until this scope ends. So the turn is granted at
/// once, as it is to a thread that holds it already.
class Turn {
 public:
  explicit Turn(const void* subject);
  Turn(const Turn&) = delete;
  Turn& operator=(const Turn&) = delete;
  ~Turn();

 private:
  // Null when an outer turn covers this one.
  const void* held_ = nullptr;
};

}  // namespace qnextension
