#pragma once
// The application's home folder and its standard sub-folders:
//   <home>/Documents, <home>/Documents/Log, <home>/Library, <home>/Caches,
//   <home>/NWCache.
// <home> is $RAZAD_HOME, else $XDG_DATA_HOME/razad, else ~/.local/share/razad,
// unless a test set it with setHome().
//
// Everything here is private to the user: the home folder and every folder
// made through this class are 0700, every file written through it 0600
// (whatever the umask). Stores opened by a library of their own (SQLite) call
// makePrivate() on their file before opening it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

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
  // Creates the missing folders of `path`, each 0700. False, with the reason
  // in `failure` when given, when `path` is not a folder afterwards.
  static bool createDirectories(const std::string& path, std::error_code* failure = nullptr);
  // Makes `path` private to the owner: an absent file is created empty with
  // mode 0600, an existing file becomes 0600 and a folder 0700. False when
  // that cannot be done. Call it before a library opens (and so creates) the
  // file, e.g. an SQLite database: SQLite gives its journal files the
  // database file's mode.
  static bool makePrivate(const std::string& path);
  static bool removeItem(const std::string& path);
  static bool readFile(const std::string& path, Bytes& out);
  static bool readText(const std::string& path, std::string& out);
  // Writes a temporary file beside `path`, flushes it and renames it over
  // `path`: a reader sees the old file whole or the new one whole.
  // `mode` is applied to the temporary file before the rename.
  static bool writeAtomically(const std::string& path, std::string_view data, unsigned mode = 0600);
  // Appends to `path`, creating it; the file is 0600 afterwards.
  static bool appendText(const std::string& path, std::string_view data);
  // Moves a file that cannot be used out of the way without losing it: it is
  // renamed beside itself to "<path>.<why>-<UTC time>" (for example
  // "KastrelSS.sqlite3.not-a-database-20260314T101500Z"), and each existing
  // "<path><suffix>" of `companions` (a database's "-wal") to that name plus
  // the suffix. The new name of `path`, or nothing (and nothing moved) when it
  // could not be renamed.
  static std::optional<std::string> setAside(const std::string& path, const std::string& why,
                                             const std::vector<std::string>& companions = {});
  // Removes what setAside(path, why, companions) set aside, except the copy
  // named `keep` (a name it gave) with its companions: every entry beside
  // `path` named "<file name>.<why>-...".
  static void removeSetAside(const std::string& path, const std::string& why,
                             const std::vector<std::string>& companions = {}, const std::string& keep = {});
};

namespace detail {
// Test seam: replaces rename(2) inside writeAtomically and setAside (returns
// 0 or -1 like rename). An empty hook restores the real call.
using RenameHook = std::function<int(const std::string& from, const std::string& to)>;
void setRenameHookForTesting(RenameHook hook);
}  // namespace detail

}  // namespace platform
