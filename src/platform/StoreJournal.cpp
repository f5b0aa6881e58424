#include "platform/StoreJournal.hpp"

#include <mutex>

#include "platform/FileManager.hpp"
#include "platform/Json.hpp"
#include "platform/Log.hpp"

namespace platform {
namespace {

std::mutex& journalMutex() {
  static std::mutex mutex;
  return mutex;
}

// A name the journal may write: a plain file of the folder itself.
bool isPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

std::string journalText(const std::vector<StoreFile>& files) {
  Json list = Json::array();
  for (const auto& file : files)
    list.push_back(Json{{"name", file.name}, {"mode", file.mode}, {"contents", file.contents}});
  return Json{{"files", list}}.dump() + "\n";
}

// The files a journal names; nothing when it cannot be read whole.
std::optional<std::vector<StoreFile>> readJournal(const std::string& text) {
  auto json = parseJson(text);
  if (!json || !json->is_object()) return std::nullopt;
  auto list = json->find("files");
  if (list == json->end() || !list->is_array()) return std::nullopt;
  std::vector<StoreFile> files;
  for (const auto& entry : *list) {
    if (!entry.is_object()) return std::nullopt;
    auto name = entry.find("name");
    auto mode = entry.find("mode");
    auto contents = entry.find("contents");
    if (name == entry.end() || !name->is_string() || !isPlainName(name->get<std::string>()) ||
        mode == entry.end() || !mode->is_number_unsigned() || contents == entry.end() || !contents->is_string())
      return std::nullopt;
    files.push_back({name->get<std::string>(), contents->get<std::string>(), mode->get<unsigned>() & 0777u});
  }
  return files;
}

bool writeEach(const std::string& folder, const std::vector<StoreFile>& files) {
  bool all = true;
  for (const auto& file : files)
    all = FileManager::writeAtomically(folder + "/" + file.name, file.contents, file.mode) && all;
  return all;
}

}  // namespace

bool writeStoreFilesTogether(const std::string& folder, const std::vector<StoreFile>& files) {
  std::lock_guard lock(journalMutex());
  if (files.empty()) return true;
  if (files.size() == 1) return writeEach(folder, files);
  const std::string journal = folder + "/" + kStoreJournalName;
  if (!FileManager::writeAtomically(journal, journalText(files), 0600)) {
    Log::write("StoreJournal", "could not write " + journal);
    return false;
  }
  // From here the new contents are durable: a file that cannot be written
  // now is written from the journal at the next start.
  if (writeEach(folder, files)) FileManager::removeItem(journal);
  return true;
}

void finishStoreJournal(const std::string& folder) {
  std::lock_guard lock(journalMutex());
  const std::string journal = folder + "/" + kStoreJournalName;
  std::string text;
  if (!FileManager::readText(journal, text)) return;
  auto files = readJournal(text);
  if (!files) {
    Log::write("StoreJournal", journal + ": not a journal of whole files; removed");
    FileManager::removeItem(journal);
    return;
  }
  if (writeEach(folder, *files)) {
    FileManager::removeItem(journal);
  } else {
    Log::write("StoreJournal", "could not finish " + journal);
  }
}

}  // namespace platform
