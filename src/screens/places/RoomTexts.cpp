/*
 * Text helpers for room names and icon bases, all working byte by byte: isSpace knows only blank,
 * tab, line feed and carriage return, while titleCased uses the C library's isspace.
 * capitalisedWords is the base of joinedWords and blankLedWords and upper-cases through
 * firstUpper.
 */
#include "screens/places/RoomTexts.hpp"

#include <cctype>

#include "utilities/GraphemeClusters.hpp"
#include "utilities/StringExtensions.hpp"

namespace room_texts {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::string iconBase(const std::optional<std::string>& type) {
  std::string out;
  for (char c : type.value_or(""))
    if (!isSpace(c)) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string titleCased(const std::string& text) {
  std::string out = text;
  bool start = true;
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isspace(u)) {
      start = true;
      continue;
    }
    c = static_cast<char>(start ? std::toupper(u) : std::tolower(u));
    start = false;
  }
  return out;
}

std::vector<std::string> capitalisedWords(const std::string& text) {
  // The list starts with one empty word, so "a  b" gives "A", "" and "B", and joinedWords keeps
  // both blanks.
  std::vector<std::string> words(1);
  for (char c : text) {
    if (isSpace(c)) {
      words.emplace_back();
    } else {
      words.back() += c;
    }
  }
  for (auto& word : words) word = firstUpper(word);
  return words;
}

std::string joinedWords(const std::string& text) {
  std::string out;
  bool first = true;
  for (const auto& word : capitalisedWords(text)) {
    if (!first) out += ' ';
    out += word;
    first = false;
  }
  return out;
}

std::string blankLedWords(const std::string& text) {
  // This check is needed because capitalisedWords always returns at least one word: without it the
  // empty name would give a single blank.
  if (text.empty()) return "";
  std::string out;
  for (const auto& word : capitalisedWords(text)) out += " " + word;
  return out;
}

std::string firstUpper(const std::string& text) {
  const auto characters = GraphemeClusters::clusters(text);
  if (characters.empty()) return "";
  const std::string first(characters.front());
  // The first grapheme cluster, which may span several bytes, goes through capitalizedWords, and
  // the rest is appended unchanged from that cluster's byte length on.
  return capitalizedWords(first) + text.substr(first.size());
}

}  // namespace room_texts
