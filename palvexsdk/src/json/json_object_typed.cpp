#include "palvex/json_object.h"

// Hosts link against one form for each type; each stores through the form that takes a Value, or reads
// through the Read of its type.
#define PALVEX_JSON_WRITES(Type)                                                                      \
  bool JsonObject::Add(const std::string& key, Type value) { return Add(key, Value(value)); }         \
  bool JsonObject::Add(Type value) { return Add(Value(value)); }                                      \
  bool JsonObject::AddAsFirst(Type value) { return AddAsFirst(Value(value)); }                        \
  bool JsonObject::Replace(const std::string& key, Type value) { return Replace(key, Value(value)); } \
  bool JsonObject::Replace(int index, Type value) { return Replace(index, Value(value)); }

#define PALVEX_JSON_READS(Type)                                                                  \
  bool JsonObject::Get(const std::string& key, Type& out) const { return Read(Find(key), out); } \
  bool JsonObject::Get(int index, Type& out) const { return Read(Find(index), out); }

namespace PXVeltrane {

PALVEX_JSON_WRITES(const JsonObject&)
PALVEX_JSON_WRITES(const std::string&)
PALVEX_JSON_WRITES(int)
PALVEX_JSON_WRITES(unsigned int)
PALVEX_JSON_WRITES(long)
PALVEX_JSON_WRITES(unsigned long)
PALVEX_JSON_WRITES(float)
PALVEX_JSON_WRITES(double)

PALVEX_JSON_READS(JsonObject)
PALVEX_JSON_READS(std::string)
PALVEX_JSON_READS(int)
PALVEX_JSON_READS(unsigned int)
PALVEX_JSON_READS(long)
PALVEX_JSON_READS(unsigned long)
PALVEX_JSON_READS(bool)
PALVEX_JSON_READS(float)
PALVEX_JSON_READS(double)

}  // namespace PXVeltrane
