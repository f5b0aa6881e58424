#pragma once
// The URL session's errors: URL error codes with their descriptions, and the
// mapping from libcurl's results to them. Pure functions, any thread.
#include <curl/curl.h>

#include <string>

#include "platform/Error.hpp"

namespace platform::url_errors {

// An NSURLErrorDomain error with its description and the failing address.
Error make(long long code, const std::string& url, const std::string& description = {});
// The standard description of a URL error code.
std::string describe(long long code);
// The URL error code for a failed libcurl transfer.
long long codeFor(CURLcode code);

}  // namespace platform::url_errors
