#pragma once

namespace cipherkit {

/// True once lib_so_init has started the threads that serve requests.
bool IsStarted();

}  // namespace cipherkit
