#pragma once

#include <cJSON.h>

#include <cstdint>
#include <string>

// cJSON keeps every number as a double, which would change a long account id. Here a number is a raw item:
// its literal in `valuestring`, its real value in `valuedouble` and its kind in `valueint`.
namespace json_numbers {

cJSON* Create(long value);
cJSON* Create(unsigned long value);
/// A null item when the value is not finite.
cJSON* Create(double value);

/// Converts every number of a tree that was just parsed from `source`.
void Adopt(cJSON* root, const char* source);

inline bool IsNumber(const cJSON* item) { return cJSON_IsRaw(item); }
bool IsInteger(const cJSON* item);
/// In two's complement.
uint64_t IntegerBits(const cJSON* item);
std::string Render(const cJSON* item);

}  // namespace json_numbers
