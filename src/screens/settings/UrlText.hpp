#pragma once
// Address texts as the platform's URL type takes them: percent-encoding with
// the characters allowed in a URL query, and whether a text parses as an
// address (a scheme, then no blank or other character a URL may not hold).
#include <string>

std::string queryAllowedEncode(const std::string& text);
bool isValidUrl(const std::string& text);
