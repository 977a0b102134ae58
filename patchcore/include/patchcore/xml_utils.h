#pragma once

#include <cstdint>
#include <string>

class TiXmlElement;

#pragma GCC visibility push(default)

/// `child` names the first child element with that tag. Numbers use "." whatever the locale.
namespace Utils {

/// The first text node; empty when there is none.
std::string GetXMLText(TiXmlElement& element);
std::string GetXMLText(TiXmlElement& element, const char* child);
/// 0 when the child is missing.
int GetXMLNumber(TiXmlElement& element, const char* child);
int64_t GetXMLInt64(TiXmlElement& element, const char* child);
float GetXMLFloat(TiXmlElement& element, const char* child);
std::string GetAttribute(TiXmlElement& element, const char* name);

/// Replaces all that the element holds.
void SetXMLText(TiXmlElement& element, const char* text);
/// A missing child is appended.
void SetXMLText(TiXmlElement& element, const char* child, const char* text);
void SetXMLNumber(TiXmlElement& element, const char* child, int value);
void SetXMLInt64(TiXmlElement& element, const char* child, long value);
/// With six decimals.
void SetXMLFloat(TiXmlElement& element, const char* child, float value);

}  // namespace Utils

#pragma GCC visibility pop
