#pragma once

/// The library writes no log file: every line goes to a callback of the host, on a thread of the
/// library's own. None of these calls needs lib_so_init.

#include <cstdint>

#include "cipherkit/linkage.h"

CIPHERKIT_BEGIN_EXPORTS

/// `level` is 1 (information and traces) to 4 (errors). `text` is zero-terminated, at most 1023
/// characters long and gone when the call returns. Calls never overlap.
using log_output_callback = void (*)(int level, const char* text, int text_len);

/// Until a callback is registered the newest 1001 lines wait for it and older ones are printed to
/// standard output. A null callback makes lines wait again.
int lib_so_log_output_regist(log_output_callback callback, int* err);

/// Sets the lowest level that is logged, 1 (the default) to 4; any other gives -1 and -504.
int lib_so_log_output_level_set(int level, int* err);

/// Drops the lines that are still waiting. Returns 0.
int lib_so_log_output_space_release();

CIPHERKIT_END_EXPORTS
