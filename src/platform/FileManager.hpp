#pragma once
// The application's home folder and its standard sub-folders:
//   <home>/Documents, <home>/Documents/Log, <home>/Library, <home>/Caches,
//   <home>/NWCache.
// <home> is $RAZAD_HOME, else $XDG_DATA_HOME/razad, else ~/.local/share/razad,
// unless a test set it with setHome().
#include <functional>
#include <string>
#include <string_view>

#include "platform/Bytes.hpp"

namespace platform {

class FileManager {
 public:
  static std::string home();
  // Also creates the folders; an empty path goes back to the environment.
  static void setHome(const std::string& path);
  static std::string documentsDir();
  static std::string logDir();
  static std::string libraryDir();
  static std::string cachesDir();
  static std::string nwCacheDir();

  static bool exists(const std::string& path);
  static bool createDirectories(const std::string& path);
  static bool removeItem(const std::string& path);
  static bool readFile(const std::string& path, Bytes& out);
  static bool readText(const std::string& path, std::string& out);
  // Writes a temporary file beside `path`, flushes it and renames it over
  // `path`: a reader sees the old file whole or the new one whole.
  // `mode` is applied to the temporary file before the rename.
  static bool writeAtomically(const std::string& path, std::string_view data, unsigned mode = 0644);
  static bool appendText(const std::string& path, std::string_view data);
};

namespace detail {
// Test seam: replaces rename(2) inside writeAtomically (returns 0 or -1 like
// rename). An empty hook restores the real call.
using RenameHook = std::function<int(const std::string& from, const std::string& to)>;
void setRenameHookForTesting(RenameHook hook);
}  // namespace detail

}  // namespace platform
