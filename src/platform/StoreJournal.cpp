#include "platform/StoreJournal.hpp"

#include <algorithm>
#include <mutex>

#include "platform/FileManager.hpp"
#include "platform/Json.hpp"
#include "platform/Log.hpp"
#include "platform/SecretJson.hpp"
#include "platform/SecureClear.hpp"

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

// Overwrites the files' contents (they hold keychain items) and empties the
// list, before it is let go.
void clearFiles(std::vector<StoreFile>& files) {
  for (auto& file : files) clearText(file.contents);
  files.clear();
}

// The journal's text holds keychain items: built and let go without copies.
std::string journalText(const std::vector<StoreFile>& files) {
  Json list = Json::array();
  for (const auto& file : files)
    list.push_back(Json{{"name", file.name}, {"mode", file.mode}, {"contents", file.contents}});
  Json journal = Json{{"files", std::move(list)}};
  std::string text = dumpSecretJson(journal, -1, "\n");
  clearJson(journal);
  return text;
}

// The files a journal names; nothing when it cannot be read whole.
std::optional<std::vector<StoreFile>> readJournal(const std::string& text) {
  auto json = parseSecretJson(text);
  if (!json) return std::nullopt;
  struct Cleared {
    Json& json;
    ~Cleared() { clearJson(json); }
  } cleared{*json};
  if (!json->is_object()) return std::nullopt;
  auto list = json->find("files");
  if (list == json->end() || !list->is_array()) return std::nullopt;
  std::vector<StoreFile> files;
  for (const auto& entry : *list) {
    auto name = entry.is_object() ? entry.find("name") : entry.end();
    auto mode = entry.is_object() ? entry.find("mode") : entry.end();
    auto contents = entry.is_object() ? entry.find("contents") : entry.end();
    if (!entry.is_object() || name == entry.end() || !name->is_string() ||
        !isPlainName(name->get<std::string>()) || mode == entry.end() || !mode->is_number_unsigned() ||
        contents == entry.end() || !contents->is_string()) {
      clearFiles(files);
      return std::nullopt;
    }
    files.push_back({name->get<std::string>(), contents->get<std::string>(), mode->get<unsigned>() & 0777u});
  }
  return files;
}

// Writes every file; answers which of them are in place.
std::vector<bool> writeEach(const std::string& folder, const std::vector<StoreFile>& files) {
  std::vector<bool> landed;
  landed.reserve(files.size());
  for (const auto& file : files)
    landed.push_back(FileManager::writeAtomically(folder + "/" + file.name, file.contents, file.mode));
  return landed;
}

bool all(const std::vector<bool>& landed) { return std::find(landed.begin(), landed.end(), false) == landed.end(); }

// The journal in `folder` as it stands (none when there is none, or when it
// cannot be read: the next start sets such a one aside).
std::vector<StoreFile> leftoverFiles(const std::string& journal) {
  std::string text;
  if (!FileManager::readText(journal, text)) return {};
  auto files = readJournal(text);
  clearText(text);
  return files ? std::move(*files) : std::vector<StoreFile>{};
}

}  // namespace

bool writeStoreFile(const std::string& folder, StoreFile file) {
  std::vector<StoreFile> files;
  files.push_back(std::move(file));
  return writeStoreFilesTogether(folder, std::move(files));
}

bool writeStoreFilesTogether(const std::string& folder, std::vector<StoreFile> files) {
  std::lock_guard lock(journalMutex());
  struct Cleared {
    std::vector<StoreFile>& files;
    ~Cleared() { clearFiles(files); }
  } clearedAsked{files};
  if (files.empty()) return true;
  const std::string journal = folder + "/" + kStoreJournalName;
  // A journal still here holds files that a close could not put in place.
  // Written now beside these, they cannot come back later over what is
  // written here; the journal takes these files' new contents in their place.
  std::vector<StoreFile> together = leftoverFiles(journal);
  const bool hadJournal = !together.empty() || FileManager::exists(journal);
  std::erase_if(together, [&](StoreFile& left) {
    const bool replaced = std::any_of(files.begin(), files.end(), [&](const StoreFile& f) { return f.name == left.name; });
    if (replaced) clearText(left.contents);
    return replaced;
  });
  const size_t carried = together.size();
  together.insert(together.end(), files.begin(), files.end());
  const Cleared cleared{together};

  if (together.size() == 1 && !hadJournal) return writeEach(folder, together).front();
  std::string text = journalText(together);
  const bool journaled = FileManager::writeAtomically(journal, text, 0600);
  clearText(text);
  if (!journaled) {
    Log::write("StoreJournal", "could not write " + journal);
    return false;
  }
  const auto landed = writeEach(folder, together);
  if (all(landed)) {
    FileManager::removeItem(journal);
    return true;
  }
  // The journal stays, with every file's newest contents, for the next write
  // or the next start to finish; the files asked for count as written only
  // when each of them is in place.
  Log::write("StoreJournal", "could not put every file in place; " + journal + " kept");
  return std::all_of(landed.begin() + static_cast<std::ptrdiff_t>(carried), landed.end(), [](bool b) { return b; });
}

void finishStoreJournal(const std::string& folder) {
  std::lock_guard lock(journalMutex());
  const std::string journal = folder + "/" + kStoreJournalName;
  std::string text;
  if (!FileManager::readText(journal, text)) return;
  auto files = readJournal(text);
  clearText(text);
  if (!files) {
    Log::write("StoreJournal", journal + ": not a journal of whole files; removed");
    FileManager::removeItem(journal);
    return;
  }
  if (all(writeEach(folder, *files))) {
    FileManager::removeItem(journal);
  } else {
    Log::write("StoreJournal", "could not finish " + journal);
  }
  clearFiles(*files);
}

}  // namespace platform
