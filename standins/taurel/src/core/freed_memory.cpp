/*
 * Asks glibc to trim its heaps; with other C libraries it does nothing.
 */
#include "core/freed_memory.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace taurel {

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  ::malloc_trim(0);
#endif
}

}  // namespace taurel
