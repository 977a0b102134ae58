#pragma once

namespace srlz {

/// Moves the text of a string from `from` back to `to` with the escapes of quotes, backslashes and
/// slashes undone, and stops in front of anything else that RapidJSON must see: the closing quote,
/// a control byte, another escape. Reads up to 64 bytes past the end of the string. Moves nothing
/// where the processor has no vector kernel for it.
void MoveUnescaped(char*& from, char*& to);

}  // namespace srlz
