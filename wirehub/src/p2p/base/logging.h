#pragma once

#include <sstream>
#include <string>

namespace ipc_p2p::logging {

constexpr int kLogInfo = 0;
constexpr int kLogWarning = 1;
constexpr int kLogError = 2;
constexpr int kLogFatal = 3;

using WriteLogMessageFunction = void (*)(int level, const char* file, int line, unsigned long prefix_length,
                                         const std::string& text);

void SetMinLogLevel(int level);
bool ShouldCreateLogMessage(int level);
void SetWriteLogMessageAdapter(WriteLogMessageFunction adapter);

/// One line, handed to the adapter on destruction.
class P2PLogMessage {
 public:
  P2PLogMessage(const char* file, int line, int level);
  ~P2PLogMessage();

  std::ostream& stream() { return stream_; }

 private:
  const char* const file_;
  const int line_;
  const int level_;
  unsigned long prefix_length_ = 0;
  std::ostringstream stream_;
};

/// Turns a stream expression into void, so that it can be a branch of "?:".
struct Voidify {
  void operator&(std::ostream&) const {}
};

}  // namespace ipc_p2p::logging

/// The streamed values are evaluated only when the level is enabled.
#define P2P_LOG_FROM(source, level)                                            \
  !::ipc_p2p::logging::ShouldCreateLogMessage(::ipc_p2p::logging::kLog##level) \
      ? void()                                                                 \
      : ::ipc_p2p::logging::Voidify() &                                        \
            ::ipc_p2p::logging::P2PLogMessage(source, __LINE__, ::ipc_p2p::logging::kLog##level).stream()

/// Logs under the file's `kLogSource`, a path that does not depend on where it was built.
#define P2P_LOG(level) P2P_LOG_FROM(kLogSource, level)
