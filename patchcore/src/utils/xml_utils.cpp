#include "patchcore/xml_utils.h"

#include <tinyxml.h>

#include <charconv>
#include <cstdlib>

#include "base/strings.h"

namespace Utils {
namespace {

// TinyXML crashes on a null text; the standard string throws, as everywhere else in this library.
std::string Checked(const char* text) { return text; }

}  // namespace

std::string GetXMLText(TiXmlElement& element) {
  for (const TiXmlNode* node = element.FirstChild(); node; node = node->NextSibling()) {
    if (node->ToText()) return node->Value();
  }
  return {};
}

std::string GetXMLText(TiXmlElement& element, const char* child) {
  TiXmlElement* found = element.FirstChildElement(Checked(child));
  return found ? GetXMLText(*found) : std::string();
}

int64_t GetXMLInt64(TiXmlElement& element, const char* child) {
  return std::strtoll(GetXMLText(element, child).c_str(), nullptr, 10);
}

int GetXMLNumber(TiXmlElement& element, const char* child) {
  return static_cast<int>(GetXMLInt64(element, child));
}

float GetXMLFloat(TiXmlElement& element, const char* child) {
  double value = 0;
  base::StringToDouble(GetXMLText(element, child), &value);
  return static_cast<float>(value);
}

std::string GetAttribute(TiXmlElement& element, const char* name) {
  const char* value = element.Attribute(Checked(name).c_str());
  return value ? value : "";
}

void SetXMLText(TiXmlElement& element, const char* text) {
  // Copied first: the text may lie in a node that is about to go.
  const TiXmlText node(Checked(text));
  element.Clear();
  element.InsertEndChild(node);
}

void SetXMLText(TiXmlElement& element, const char* child, const char* text) {
  const std::string value = Checked(text);
  TiXmlElement* found = element.FirstChildElement(Checked(child));
  if (!found) found = element.InsertEndChild(TiXmlElement(child))->ToElement();
  SetXMLText(*found, value.c_str());
}

void SetXMLInt64(TiXmlElement& element, const char* child, long value) {
  SetXMLText(element, child, std::to_string(value).c_str());
}

void SetXMLNumber(TiXmlElement& element, const char* child, int value) { SetXMLInt64(element, child, value); }

void SetXMLFloat(TiXmlElement& element, const char* child, float value) {
  // The largest float has 39 digits before the point.
  char text[64] = {};
  std::to_chars(text, text + sizeof text - 1, double{value}, std::chars_format::fixed, 6);
  SetXMLText(element, child, text);
}

}  // namespace Utils
