#include "bodies/xml_nesting.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr size_t kNone = std::string_view::npos;
constexpr std::string_view kDeclarationAttributes[] = {"version", "encoding", "standalone"};

bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// TinyXML takes every byte from 127 up for a letter.
bool StartsName(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 127 || byte == '_' || IsAsciiLetter(byte);
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  const auto lower = [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return IsAsciiLetter(byte) ? byte | 0x20 : byte;
  };
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(),
                                                    [&](char a, char b) { return lower(a) == lower(b); });
}

// The longest UTF-8 sequence that a byte may lead.
size_t SequenceLength(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
}

// In texts and quoted values TinyXML steps over a whole UTF-8 sequence at once, whatever follows its lead
// byte. A step over a '<', a quote or a zero byte (after which it reads on) parts its reading from ours.
bool MayStepOverMarkup(std::string_view text) {
  constexpr std::string_view kSwallowed("<\"'\0", 4);
  for (size_t at = 0; at < text.size(); ++at) {
    const size_t followers = SequenceLength(text[at]) - 1;
    if (followers && text.substr(at + 1, followers).find_first_of(kSwallowed) != kNone) return true;
  }
  return false;
}

// There TinyXML also reads a character reference up to the next ';', however far, when only digits stand
// between it and the nearest '#' or 'x' before it.
bool ReferenceMayHideMarkup(std::string_view text) {
  size_t semicolon = 0;
  size_t markup = 0;
  for (size_t at = text.find("&#"); at != kNone; at = text.find("&#", at + 2)) {
    if (semicolon < at) semicolon = text.find(';', at);
    if (semicolon == kNone) return false;
    if (markup < at) markup = text.find_first_of("<\"'", at);
    if (markup < semicolon) return true;
  }
  return false;
}

size_t After(std::string_view text, size_t from, std::string_view terminator) {
  const size_t found = text.find(terminator, from);
  return found == kNone ? text.size() : found + terminator.size();
}

// The first '>' outside the quoted values of a tag.
size_t TagEnd(std::string_view text, size_t from) {
  for (size_t at = from; at < text.size(); ++at) {
    if (text[at] == '>') return at;
    if (text[at] == '"' || text[at] == '\'') {
      at = text.find(text[at], at + 1);
      if (at == kNone) return kNone;
    }
  }
  return kNone;
}

void SkipBlanks(std::string_view& text) {
  while (!text.empty() && std::string_view(" \t\r\n").find(text.front()) != kNone) text.remove_prefix(1);
}

// TinyXML lets a declaration go on past a '>' inside the quoted value of an attribute that it knows, and
// stops at the first '>' everywhere else. Only the plain form, where the two agree, is taken.
bool IsPlainDeclaration(std::string_view inside) {
  for (;;) {
    SkipBlanks(inside);
    if (inside.empty() || inside == "?") return true;
    const auto* const name =
        std::find_if(std::begin(kDeclarationAttributes), std::end(kDeclarationAttributes),
                     [&](std::string_view known) { return StartsWithIgnoringCase(inside, known); });
    if (name == std::end(kDeclarationAttributes)) return false;
    inside.remove_prefix(name->size());
    SkipBlanks(inside);
    if (inside.empty() || inside.front() != '=') return false;
    inside.remove_prefix(1);
    SkipBlanks(inside);
    if (inside.empty() || (inside.front() != '"' && inside.front() != '\'')) return false;
    const size_t closing = inside.find(inside.front(), 1);
    if (closing == kNone) return false;
    inside.remove_prefix(closing + 1);
  }
}

}  // namespace

bool XmlNestsWithin(std::string_view text, int limit) {
  if (MayStepOverMarkup(text)) return false;
  text = text.substr(0, text.find('\0'));
  if (ReferenceMayHideMarkup(text)) return false;
  int depth = 0;
  for (size_t at = text.find('<'); at != kNone; at = text.find('<', at)) {
    const std::string_view markup = text.substr(at);
    if (StartsWithIgnoringCase(markup, "<?xml")) {
      const size_t end = markup.find('>');
      if (end == kNone || !IsPlainDeclaration(markup.substr(5, end - 5))) return false;
      at += end + 1;
    } else if (markup.substr(0, 4) == "<!--") {
      at = After(text, at + 4, "-->");
    } else if (markup.substr(0, 9) == "<![CDATA[") {
      at = After(text, at + 9, "]]>");
    } else if (markup.size() > 1 && StartsName(markup[1])) {
      // TinyXML has gone one deeper already while it reads the tag, even of an empty or a broken element.
      if (depth == limit) return false;
      const size_t end = TagEnd(text, at + 1);
      if (end == kNone) break;
      if (text[end - 1] != '/') ++depth;
      at = end + 1;
    } else {
      // An end tag, or what TinyXML keeps as unknown markup, which also runs to the first '>'. At the top an
      // end tag is unknown markup too, which is why the depth stops at 0.
      if (markup.size() > 1 && markup[1] == '/' && depth > 0) --depth;
      at = After(text, at + 1, ">");
    }
  }
  return true;
}
