#pragma once

// Every function may be called from any thread, also from inside a callback, and does nothing for a handle
// that is not open or an unknown detect id. Texts are copied; a null text counts as empty.

#include <cstddef>
#include <cstdint>

enum PendrelLevel : int32_t {
  kPendrelDebug = 1,
  kPendrelInfo = 10,
  kPendrelWarning = 20,
  kPendrelError = 30,
  kPendrelFatal = 40,
  kPendrelRealtime = 999,
};

enum PendrelStorageType : int32_t { kPendrelStorageFile = 1, kPendrelStorageMemory = 2 };
enum PendrelSerializeType : int32_t { kPendrelSerializeJson = 2 };

inline constexpr int32_t kPendrelNoHandle = -1;
inline constexpr uint32_t kPendrelNoDetection = 0xFFFFFFFF;
inline constexpr uint8_t kPendrelTextValue = 3;

struct PendrelKeyValuePair {
  const char* key;
  uint8_t kind;
  const char* value;
};

/// Matches the lines of this module ("*": any) and category, at or above the level.
struct PendrelDetectingFilter {
  const char* module;
  const char* category;
  PendrelLevel level;
};

/// One batch; valid during the callback only.
struct PendrelSubmitInfo {
  uint8_t reserved_head[8];
  void* user_data;
  uint8_t reserved_middle[12];
  PendrelStorageType kind;
  /// Whole lines in the order logged, each {"time", "level", "module", "category", "params", "message"}.
  const char* text;
  uint32_t length;
  uint8_t reserved_tail[4];
};

static_assert(sizeof(PendrelKeyValuePair) == 24 && offsetof(PendrelKeyValuePair, value) == 16);
static_assert(sizeof(PendrelDetectingFilter) == 24 && offsetof(PendrelDetectingFilter, level) == 16);
static_assert(sizeof(PendrelSubmitInfo) == 48 && offsetof(PendrelSubmitInfo, user_data) == 8 &&
              offsetof(PendrelSubmitInfo, kind) == 28 && offsetof(PendrelSubmitInfo, text) == 32 &&
              offsetof(PendrelSubmitInfo, length) == 40);

using PendrelSubmitCallback = void (*)(const PendrelSubmitInfo* batch);

#pragma GCC visibility push(default)
extern "C" {

/// Creates the folder and a log file in it. Returns a handle above 0 that is never reused, or
/// kPendrelNoHandle. The last three arguments are ignored.
int32_t InitPendrel(const char* folder, const char* text, const void* options, uint32_t option_count);
/// Delivers what is pending; no callback starts after the return. Called from a callback, it runs the
/// remaining callbacks nested inside that one.
void UnInitPendrel(int32_t handle);
const char* GetPendrelVerion();

/// Lower levels are dropped from the file and the detections alike. It starts at kPendrelDebug.
void SetPendrelLevel(int32_t handle, PendrelLevel level);
/// The line is in the file on return. Never waits for a callback.
void PendrelLog(int32_t handle, const char* module, const char* category, PendrelLevel level,
                const char* file, uint32_t line, const char* function, const char* message);
/// Puts the file on disk and has pending lines delivered now, without waiting for them. Pass 0 and 0.
void PendrelFlush(int32_t handle, int32_t, int32_t);
/// Replaces the "params" of later lines.
void SetPendrelInstanceCommonParams(int32_t handle, const PendrelKeyValuePair* pairs, uint32_t count);

/// Returns a new detect id, or kPendrelNoDetection. Nothing matches until a filter is added. A batch comes
/// within a second of its first line, or at 64 KiB. While the callback lags more than 4 MiB behind, the
/// oldest lines are passed over; they stay in the file.
uint32_t PendrelStartSpecialDetecting(int32_t handle, PendrelStorageType storage,
                                      PendrelSerializeType serialize, uint32_t id,
                                      PendrelSubmitCallback callback, void* user_data);
/// As UnInitPendrel, for one detection.
void PendrelFinishSpecialDetecting(int32_t handle, uint32_t detect_id);
void PendrelAddDetectingFilter(int32_t handle, uint32_t detect_id, const PendrelDetectingFilter* filter);
void PendrelRemoveDetectingFilter(int32_t handle, uint32_t detect_id, const PendrelDetectingFilter* filter);

/// Full paths, oldest first; null for a bad handle. Free each text, then the array.
char** PendrelGetLogFileList(int32_t handle, uint32_t* count);
void PendrelFreeMemory(void* block);
}
#pragma GCC visibility pop
