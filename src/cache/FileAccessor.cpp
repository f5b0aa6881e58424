/*
 * Turns a failed folder creation into a platform error in the POSIX domain, with the error code's
 * value and its message as the localized description.
 */
#include "cache/FileAccessor.hpp"

#include "platform/FileManager.hpp"

namespace {
constexpr const char* kPosixErrorDomain = "NSPOSIXErrorDomain";
}

std::optional<platform::Error> FileAccessor::createDirectory(const std::string& path) const {
  std::error_code failure;
  if (platform::FileManager::createDirectories(path, &failure)) return std::nullopt;
  if (!failure) failure = std::make_error_code(std::errc::invalid_argument);  // an empty path
  // Because of the fallback above, the code here is never zero, even when createDirectories
  // reported no cause.
  return platform::Error(kPosixErrorDomain, failure.value(), {{"NSLocalizedDescription", failure.message()}});
}
