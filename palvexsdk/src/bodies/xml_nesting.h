#pragma once

#include <string_view>

/// Whether TinyXML, which parses by recursion, would go no deeper than `limit` elements into `text`. The text
/// is read as TinyXML reads it; where the two readings could part, the text counts as too deep.
bool XmlNestsWithin(std::string_view text, int limit);
