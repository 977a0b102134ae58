#pragma once

#include <cstdint>
#include <string>

#pragma GCC visibility push(default)

/// Files, processes and libraries. Paths are UTF-8.
namespace os {

/// Null when the library or the symbol is missing. The library stays loaded.
void* GetProcAddress(const std::string& library, const std::string& symbol);

bool DeleteFile(const char* path);
/// Recursive; true also when there was no such folder, false for an empty path.
bool DeleteDir(const char* path);
bool DirExist(const char* path);
/// True for a folder too.
bool FileExist(const char* path);
/// 0 for a missing file.
int64_t GetFileSize(const char* path);
/// Never overwrites, whatever the flag says.
bool CopyFile(const char* source, const char* destination, bool fail_if_exists);
/// "a/b/" makes two folders; "a/b" makes the folder a and an empty file b; "a" makes a folder.
bool ForceCreateDir(const char* path);
/// Writes, reads and removes a probe file.
bool CheckHasWritePrivileges(const std::string& directory);

/// Waits for the program. True when it ran and ended normally, whatever its exit code.
/// `arguments` is split at every blank; the last two parameters are only logged.
bool ExecuteProcess(const std::string& program, const std::string& arguments, const std::string& note,
                    int number);
std::string GetExecuteFileSuffix();

/// To Qt's debug output: the first in quotes, the second as it stands.
void LogDebug(const char* text);
void LogDebug(const std::string& text);

/// Locks "sarvane.pid" in the program's data folder until the process ends. The first two parameters are
/// ignored. A QCoreApplication must exist: it names the folder, and without one all programs share one lock.
/// When the file cannot be opened, the caller counts as the only instance.
void CreateMutexInit(bool initial_owner, const wchar_t* name, bool& alreadyRunning);
/// Deletes the file, unless another process holds its lock.
void DestroyMutex();

}  // namespace os

#pragma GCC visibility pop
