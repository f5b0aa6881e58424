/*
 * Stores each cached reply as a JSON file, named by the hex SHA-256 of its URL plus ".cached",
 * with the body as hex text. write removes the URL's old file and evicts the oldest files by write
 * time until the new text fits. It then writes the file atomically and, if needed, moves its time
 * past the newest file so that write order and time order agree. entryFiles sorts by that time
 * order, and evictDownTo removes files in that order. read parses a file back and accepts it only
 * when every field is present, well typed and names the requested URL.
 */
#include "mesh/client_restful/impl/RIVOzavURLCacheDisk.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/Crypto.hpp"
#include "platform/FileManager.hpp"
#include "platform/Json.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* kEntrySuffix = ".cached";

struct DiskFile {
  fs::path path;
  fs::file_time_type written;
  uint64_t size;
};

// The entry files of the folder, oldest first.
std::vector<DiskFile> entryFiles(const std::string& folder) {
  std::vector<DiskFile> files;
  std::error_code ec;
  // A folder that cannot be opened, or does not exist yet, gives an empty list, so usage is zero
  // and nothing is evicted.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e;
    if (it->path().extension() != kEntrySuffix || !it->is_regular_file(e)) continue;
    files.push_back({it->path(), it->last_write_time(e), static_cast<uint64_t>(it->file_size(e))});
  }
  std::sort(files.begin(), files.end(), [](const DiskFile& a, const DiskFile& b) { return a.written < b.written; });
  return files;
}

}  // namespace

RIVOzavURLCacheDisk::RIVOzavURLCacheDisk(uint64_t capacity, std::string folder)
    : capacity_(capacity), folder_(std::move(folder)) {}

std::string RIVOzavURLCacheDisk::fileFor(const std::string& url) const {
  // Hashing gives any URL a fixed-length file name; read still checks the stored URL, since the
  // name alone does not prove which URL a file holds.
  return folder_ + "/" + platform::toHex(platform::crypto::sha256(platform::bytesOf(url))) + kEntrySuffix;
}

uint64_t RIVOzavURLCacheDisk::currentUsage() const {
  uint64_t total = 0;
  for (const auto& file : entryFiles(folder_)) total += file.size;
  return total;
}

std::optional<std::filesystem::file_time_type> RIVOzavURLCacheDisk::evictDownTo(uint64_t limit) const {
  auto files = entryFiles(folder_);
  uint64_t total = 0;
  for (const auto& file : files) total += file.size;
  for (const auto& file : files) {
    if (total <= limit) break;
    std::error_code ec;
    if (fs::remove(file.path, ec)) total -= file.size;
  }
  // The time returned is that of the newest file listed, even if eviction removed it, so the next
  // write still dates after it.
  if (files.empty()) return std::nullopt;
  return files.back().written;
}

void RIVOzavURLCacheDisk::write(const std::string& url, const Entry& entry) {
  // A capacity of 0 turns writing off. Example: a capacity of 1,000,000 accepts bodies up to
  // 50,000 bytes, whose hex text alone is 100,000 bytes.
  if (capacity_ == 0 || entry.body.size() > capacity_ / 20) return;
  platform::Json headers = platform::Json::object();
  for (const auto& [name, value] : entry.response.headers) headers[name] = value;
  const platform::Json record{{"url", url},
                              {"statusCode", entry.response.statusCode},
                              {"responseUrl", entry.response.url},
                              {"headers", std::move(headers)},
                              {"body", platform::toHex(entry.body)}};
  const std::string text = record.dump(-1, ' ', false, platform::Json::error_handler_t::replace);
  // This check also keeps the subtraction passed to evictDownTo from wrapping below zero.
  if (text.size() > capacity_) return;
  const std::string path = fileFor(url);
  // The URL's old file goes first, so its size is not counted against the new one.
  platform::FileManager::removeItem(path);
  // Example: with a capacity of 1,000,000 and a 30,000-byte text, the oldest files are removed
  // until at most 970,000 bytes remain.
  const auto newest = evictDownTo(capacity_ - text.size());
  if (!platform::FileManager::createDirectories(folder_) || !platform::FileManager::writeAtomically(path, text)) return;
  // File times are coarse: a write in the same tick as the newest file is
  // dated just after it, so that the order of writes is the order of times.
  std::error_code ec;
  const auto written = fs::last_write_time(path, ec);
  if (!ec && newest && written <= *newest) fs::last_write_time(path, *newest + std::chrono::microseconds(1), ec);
}

std::optional<RIVOzavURLCacheDisk::Entry> RIVOzavURLCacheDisk::read(const std::string& url) const {
  std::string text;
  if (!platform::FileManager::readText(fileFor(url), text)) return std::nullopt;
  auto record = platform::parseJson(text);
  if (!record || !record->is_object()) return std::nullopt;
  const auto field = [&](const char* key) -> const platform::Json* {
    auto it = record->find(key);
    return it == record->end() ? nullptr : &*it;
  };
  const auto* storedUrl = field("url");
  const auto* status = field("statusCode");
  const auto* responseUrl = field("responseUrl");
  const auto* headers = field("headers");
  const auto* body = field("body");
  // A file holding another URL is treated as a miss, as is any missing or wrongly typed field.
  if (!storedUrl || *storedUrl != url || !status || !status->is_number_integer() || !responseUrl ||
      !responseUrl->is_string() || !headers || !headers->is_object() || !body || !body->is_string())
    return std::nullopt;
  Entry entry;
  entry.response.statusCode = status->get<long>();
  entry.response.url = responseUrl->get<std::string>();
  for (auto it = headers->begin(); it != headers->end(); ++it) {
    // A single non-string header value discards the whole entry.
    if (!it.value().is_string()) return std::nullopt;
    entry.response.headers[it.key()] = it.value().get<std::string>();
  }
  if (!platform::fromHex(body->get_ref<const std::string&>(), entry.body)) return std::nullopt;
  return entry;
}
