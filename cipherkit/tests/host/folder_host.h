#pragma once

// The host of a test device. It keeps each record in a file "secure/NAME" or "files/NAME" of one
// folder. While a file "fail-read-secure", "fail-write-files" and so on exists, that callback fails.

#include <functional>
#include <string>
#include <vector>

#include "cipherkit/cipherkit.h"

namespace test_host {

storage_callbacks FolderStorage(const std::string& folder);

/// Runs `hold` at the start of the next write of either callback, on the thread that writes (the library's
/// control thread), and goes on with the write once it returns.
void HoldNextWrite(std::function<void()> hold);
/// The same at the start of the next read of the file system, where the channel record is kept.
void HoldNextFileRead(std::function<void()> hold);

/// Starts the library over the folder, with its log going to the file "log".
void StartLibrary(const std::string& folder);

/// Makes one call of the library, written as its name and these words, with a last `err` added:
///   n5        a number; n0 also serves as a null pointer
///   pHEX      the address of these bytes
///   iHEX      their length and their address
///   rHEX,HEX  an info_record
///   w         the address of a word, which is answered as an output without bytes
///   o100      the address of a length and of a buffer of that size
///   b32       the address of a buffer of that size, all of which is answered
///   local, org  a context and a completion callback, for which the call then waits
/// Every buffer has exactly its size, so that the address sanitizer sees any overrun. The answer is
/// the result code and "LENGTH:HEX" for each output. The name "reports" takes what the status
/// callback has been told, one output each; "secure-reads" has one output, whose length is how many
/// times secure storage has been read.
std::string Execute(const std::string& line);

}  // namespace test_host
