#pragma once
// The disk part of the REST client's response cache: one file per URL in the
// cache's folder, named by the SHA-256 of the URL and holding the URL, the
// reply's status and headers and its body, so that cached replies outlive
// the process. At most `capacity` bytes of files are kept (the least
// recently written go first); a reply larger than a twentieth of the
// capacity is not kept. Files are written whole (temporary file, rename) and
// private to the user; a file that cannot be read, or that holds another
// URL, is no entry.
// Main thread only, as its cache.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/Bytes.hpp"
#include "platform/URLSession.hpp"

class RIVOzavURLCacheDisk {
 public:
  struct Entry {
    platform::HTTPResponse response;
    platform::Bytes body;
  };

  RIVOzavURLCacheDisk(uint64_t capacity, std::string folder);

  uint64_t capacity() const { return capacity_; }
  const std::string& folder() const { return folder_; }

  std::optional<Entry> read(const std::string& url) const;
  void write(const std::string& url, const Entry& entry);
  // Bytes of the files now in the folder.
  uint64_t currentUsage() const;

 private:
  std::string fileFor(const std::string& url) const;
  // Removes the oldest files until at most `limit` bytes are left; the
  // write time of the newest file that was there, if any.
  std::optional<std::filesystem::file_time_type> evictDownTo(uint64_t limit) const;

  uint64_t capacity_;
  std::string folder_;
};
