// Starves the queues of nodes while one call is served. The allocator below stands in for the whole
// process's, so that the library's own nodes come from it.

#include <atomic>
#include <cstdlib>
#include <future>
#include <new>

#include <gtest/gtest.h>

#include "../host/folder_host.h"
#include "cipherkit/cipherkit.h"
#include "log/queue_node.h"
#include "testing/temp_dir.h"
#include "testing/wait.h"

namespace {

std::atomic<bool> starving{false};
thread_local bool spared = false;

}  // namespace

// Only nodes are refused, and only on the library's threads, so that the call itself is queued.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (size == sizeof(queue_node) && !spared && starving.load()) return nullptr;
  try {
    return ::operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

namespace library_test {
namespace {

TEST(StarvedQueues, ACallWhoseResultFindsNoNodeStillReturnsWithIt) {
  const test_support::TempDir folder;
  test_host::StartLibrary(folder.path().value());
  const uint8_t data[3] = {'a', 'b', 'c'};
  uint8_t hash[32] = {};
  spared = true;
  starving = true;
  auto call = std::async(std::launch::async, [&] {
    spared = true;
    int err = 1;
    const int result = lib_so_cal_hash(sizeof data, data, sizeof hash, hash, &err);
    return std::pair(result, err);
  });
  const bool returned = call.wait_for(test_support::kPatience) == std::future_status::ready;
  starving = false;
  // A caller left waiting cannot be joined; the process is this test's alone.
  if (!returned) {
    ADD_FAILURE() << "the call never returned";
    std::_Exit(1);
  }
  EXPECT_EQ(call.get(), std::pair(0, 0));
  EXPECT_EQ(hash[0], 0x66) << "the SM3 digest of \"abc\" begins 66 c7 f0 f4";
  EXPECT_EQ(hash[31], 0xe0);
}

}  // namespace
}  // namespace library_test
