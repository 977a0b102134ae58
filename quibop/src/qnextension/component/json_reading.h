#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>

// Forgiving readers: whatever is missing or has another type reads as null or as empty.
namespace qnextension {

using Json = nlohmann::json;

/// Null for text that is not JSON.
Json ParseJson(const std::string& text);

const Json& Member(const Json& object, const std::string& key);
const Json::array_t& Elements(const Json& array);
const Json::object_t& Members(const Json& object);
std::string Text(const Json& value);
bool Flag(const Json& value, bool otherwise);

/// The members of a JSON object text whose names and values are both non-empty strings.
std::map<std::string, std::string> getMapFromJson(const std::string& text);

}  // namespace qnextension
