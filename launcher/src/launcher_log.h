#pragma once

#include <ostream>
#include <string>

/// Appends a line to today's log and echoes it; when the log cannot be written, the line is dropped.
void log_to_file(const std::string& text);
/// Logs what is still unread in the stream, and drains it.
void log_to_file(std::ostream& stream);
