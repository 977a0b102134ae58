/*
 * Puts plain functions with integer handles in front of the logger's instances. A call that takes
 * a handle looks it up in one process-wide table under a lock, then works on the instance after
 * the lock is released, so slow work on one log does not hold up the others. The shared_ptr it
 * holds keeps the instance alive until the call returns, even if another thread removes the handle
 * meanwhile. An unknown handle makes a call do nothing or return its "none" value.
 */
#include "pendrel/pendrel.h"

#include <cstdlib>
#include <cstring>

#include "instance.h"

using pendrel::Detection;
using pendrel::Instance;
using pendrel::TextOf;

namespace {

class Handles {
 public:
  /// Never destroyed: threads may log while the process exits.
  static Handles& Get() {
    static auto* const handles = new Handles;
    return *handles;
  }

  int32_t Add(std::shared_ptr<Instance> instance) {
    const std::lock_guard lock(mutex_);
    // The first handle is 1. The counter does not go back when an entry is removed, so a closed
    // handle does not come to mean a later instance.
    instances_[++last_] = std::move(instance);
    return last_;
  }

  std::shared_ptr<Instance> Find(int32_t handle) {
    const std::lock_guard lock(mutex_);
    const auto found = instances_.find(handle);
    return found == instances_.end() ? nullptr : found->second;
  }

  std::shared_ptr<Instance> Remove(int32_t handle) {
    const std::lock_guard lock(mutex_);
    // The entry leaves the map under the lock, so of two threads closing the same handle one gets
    // the instance and the other null.
    auto node = instances_.extract(handle);
    return node ? std::move(node.mapped()) : nullptr;
  }

 private:
  // Runs once, when Get() first makes the table, so the exit hook is registered a single time.
  Handles() { std::atexit(&Instance::NoteProcessExit); }

  std::mutex mutex_;
  std::map<int32_t, std::shared_ptr<Instance>> instances_;
  int32_t last_ = 0;
};

std::shared_ptr<Instance> Find(int32_t handle) { return Handles::Get().Find(handle); }

}  // namespace

int32_t InitPendrel(const char* folder, const char*, const void*, uint32_t) {
  // An empty folder name is refused before anything is opened, and a failed Open takes up no
  // handle.
  auto instance = TextOf(folder).empty() ? nullptr : Instance::Open(folder);
  return instance ? Handles::Get().Add(std::move(instance)) : kPendrelNoHandle;
}

void UnInitPendrel(int32_t handle) {
  // The handle goes first, so no new call can find the instance while Close runs.
  if (const auto instance = Handles::Get().Remove(handle)) instance->Close();
}

const char* GetPendrelVerion() { return "1.0.0"; }

void SetPendrelLevel(int32_t handle, PendrelLevel level) {
  if (const auto instance = Find(handle)) instance->SetLevel(level);
}

void PendrelLog(int32_t handle, const char* module, const char* category, PendrelLevel level, const char*,
                uint32_t, const char*, const char* message) {
  if (const auto instance = Find(handle))
    instance->Log({TextOf(module), TextOf(category), level, TextOf(message)});
}

void PendrelFlush(int32_t handle, int32_t, int32_t) {
  if (const auto instance = Find(handle)) instance->Flush();
}

void SetPendrelInstanceCommonParams(int32_t handle, const PendrelKeyValuePair* pairs, uint32_t count) {
  if (const auto instance = Find(handle)) instance->SetParams(pendrel::FormatParams(pairs, count));
}

uint32_t PendrelStartSpecialDetecting(int32_t handle, PendrelStorageType storage, PendrelSerializeType,
                                      uint32_t, PendrelSubmitCallback callback, void* user_data) {
  const auto instance = Find(handle);
  return instance && callback ? instance->StartDetection({storage, callback, user_data})
                              : kPendrelNoDetection;
}

void PendrelFinishSpecialDetecting(int32_t handle, uint32_t detect_id) {
  if (const auto instance = Find(handle)) instance->FinishDetection(detect_id);
}

void PendrelAddDetectingFilter(int32_t handle, uint32_t detect_id, const PendrelDetectingFilter* filter) {
  const auto instance = Find(handle);
  if (instance && filter) instance->ChangeFilters(detect_id, &Detection::AddFilter, *filter);
}

void PendrelRemoveDetectingFilter(int32_t handle, uint32_t detect_id, const PendrelDetectingFilter* filter) {
  const auto instance = Find(handle);
  if (instance && filter) instance->ChangeFilters(detect_id, &Detection::RemoveFilter, *filter);
}

char** PendrelGetLogFileList(int32_t handle, uint32_t* count) {
  if (!count) return nullptr;
  *count = 0;
  // The count is already 0 here, so the early returns below leave the caller a valid value.
  const auto instance = Find(handle);
  if (!instance) return nullptr;
  const std::vector<base::FilePath> files = instance->ListFiles();
  // One spare entry, so that an empty list is not null.
  auto** list = static_cast<char**>(std::calloc(files.size() + 1, sizeof(char*)));
  if (!list) return nullptr;
  // Each name is a heap block of its own, so the caller frees every name and then the array. With
  // two files the array has three entries, the last one null.
  for (const base::FilePath& file : files) list[(*count)++] = ::strdup(file.value().c_str());
  return list;
}

void PendrelFreeMemory(void* block) { std::free(block); }
