#pragma once
// The application's home folder and its standard sub-folders:
//   <home>/Documents, <home>/Documents/Log, <home>/Library, <home>/Caches,
//   <home>/NWCache.
// <home> is $RAZAD_HOME, else $XDG_DATA_HOME/razad, else ~/.local/share/razad,
// unless a test set it with setHome().
#include <string>
#include <string_view>

#include "platform/Bytes.hpp"

namespace platform {

class FileManager {
 public:
  static std::string home();
  static void setHome(const std::string& path);  // also creates the folders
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

}  // namespace platform
