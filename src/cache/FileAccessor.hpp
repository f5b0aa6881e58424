#pragma once
// The cache's file helper: makes the folder that the database file lives in.
// Holds the root it was made for (the application's support folder); paths
// given to it are full paths and do not depend on that root.
#include <optional>
#include <string>

#include "platform/Error.hpp"

class FileAccessor {
 public:
  explicit FileAccessor(std::string rootPath) : rootPath_(std::move(rootPath)) {}
  const std::string& rootPath() const { return rootPath_; }

  // Creates the folder at `path` with every missing parent, each readable by
  // the owner alone; a folder already there is no error. The file error
  // (POSIX domain, errno as code, its text as the localized description) when
  // the folder cannot be made.
  std::optional<platform::Error> createDirectory(const std::string& path) const;

 private:
  const std::string rootPath_;
};
