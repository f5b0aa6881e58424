#pragma once
// Small readers of URL texts for the REST client.
#include <string>

// The host of an absolute URL ("" when there is none).
std::string rivozavHostOf(const std::string& url);
bool rivozavIsHttps(const std::string& url);
