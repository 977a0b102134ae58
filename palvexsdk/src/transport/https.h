#pragma once

#include <cstdint>
#include <string>

#include "palvex/utilities.h"

/// Both give the HTTP status, or -1 and an empty answer. The body of an error status is an answer too.
int64_t https_post(const std::string& url, int port, const std::string& data, std::string& answer);
int64_t https_get(const std::string& url, int port, const HeaderPairs& headers, std::string& answer);
