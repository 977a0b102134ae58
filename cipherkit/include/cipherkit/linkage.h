#pragma once

/// Everything declared between these two has C linkage and is exported by libcipherkit.so.
#define CIPHERKIT_BEGIN_EXPORTS _Pragma("GCC visibility push(default)") extern "C" {
#define CIPHERKIT_END_EXPORTS \
  }                           \
  _Pragma("GCC visibility pop")
