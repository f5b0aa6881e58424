/*
 * Recognises names that end in the atomic-replace suffix and deletes matching regular files
 * throughout a folder tree, logging each removal.
 */
#include "platform/StaleTemporaries.hpp"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/Log.hpp"

namespace platform {

bool isAtomicReplaceTemporary(std::string_view fileName) {
  // With ".tmp-XXXXXX" the marker is ".tmp-" and randomLength is 6.
  const std::string_view marker = kTemporarySuffixPattern.substr(0, kTemporarySuffixPattern.find('X'));
  const size_t randomLength = kTemporarySuffixPattern.size() - marker.size();
  if (fileName.size() <= marker.size() + randomLength) return false;  // a name must come before the suffix
  // For "a.json.tmp-Ab12Cd" (17 characters), at is 6, the marker matches and the tail is
  // alphanumeric, so the answer is true. ".tmp-Ab12Cd" alone is rejected.
  const size_t at = fileName.size() - randomLength - marker.size();
  if (fileName.substr(at, marker.size()) != marker) return false;
  for (char c : fileName.substr(at + marker.size()))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

size_t removeStaleTemporaries(const std::string& folder) {
  size_t removed = 0;
  std::error_code ec;
  std::filesystem::recursive_directory_iterator it(folder, std::filesystem::directory_options::skip_permission_denied, ec);
  // Any iteration error ends the walk. Files that cannot be removed are skipped and not counted.
  for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code kind;
    if (!it->is_regular_file(kind) || it->is_symlink(kind)) continue;
    if (!isAtomicReplaceTemporary(it->path().filename().string())) continue;
    std::error_code gone;
    if (std::filesystem::remove(it->path(), gone)) {
      ++removed;
      Log::write("FileManager", "removed a stale temporary file " + it->path().filename().string());
    }
  }
  return removed;
}

}  // namespace platform
