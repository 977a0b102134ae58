#pragma once

namespace Biz {

/// Held around each use of OpenSSL, which frees its state when the process exits, while other threads (the
/// log library's above all) may still be sending. The exit waits briefly for the holders and admits no new
/// ones.
class ExitGuard {
 public:
  /// Call it once, after OpenSSL is set up: exit handlers run in reverse order.
  static void Install();
  /// Once true, a holder should give up soon.
  static bool ProcessIsExiting();

  ExitGuard();
  ExitGuard(const ExitGuard&) = delete;
  ExitGuard& operator=(const ExitGuard&) = delete;
  ~ExitGuard();

  /// False when OpenSSL may be gone already.
  bool admitted() const { return admitted_; }

 private:
  bool admitted_;
};

}  // namespace Biz
