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
// Each file's text is moved into the JSON the journal is written from and
// back to the file after, however the writing ends.
std::string journalText(std::vector<StoreFile>& files) {
  Json journal = Json::object();
  Json& list = journal["files"] = Json::array();
  for (auto& file : files) {
    Json entry = Json::object();
    entry["name"] = file.name;
    entry["mode"] = file.mode;
    entry["contents"] = std::move(file.contents);
    list.push_back(std::move(entry));
  }
  const ClearedOnExit movedBack{[&] {
    for (size_t i = 0; i < files.size(); ++i)
      files[i].contents = std::move(list[i]["contents"].get_ref<std::string&>());
    clearJson(journal);
  }};
  return dumpSecretJson(journal, -1, "\n");
}

// The files a journal names; nothing when it cannot be read whole.
std::optional<std::vector<StoreFile>> readJournal(const std::string& text) {
  auto json = parseSecretJson(text);
  if (!json) return std::nullopt;
  const ClearedOnExit cleared{[&] { clearJson(*json); }};
  if (!json->is_object()) return std::nullopt;
  auto list = json->find("files");
  if (list == json->end() || !list->is_array()) return std::nullopt;
  std::vector<StoreFile> files;
  for (auto& entry : *list) {
    auto name = entry.is_object() ? entry.find("name") : entry.end();
    auto mode = entry.is_object() ? entry.find("mode") : entry.end();
    auto contents = entry.is_object() ? entry.find("contents") : entry.end();
    if (!entry.is_object() || name == entry.end() || !name->is_string() ||
        !isPlainName(name->get<std::string>()) || mode == entry.end() || !mode->is_number_unsigned() ||
        contents == entry.end() || !contents->is_string()) {
      clearFiles(files);
      return std::nullopt;
    }
    // The text is moved out of the JSON, not copied.
    files.push_back(
        {name->get<std::string>(), std::move(contents->get_ref<std::string&>()), mode->get<unsigned>() & 0777u});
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

std::string journalPath(const std::string& folder) { return folder + "/" + kStoreJournalName; }

// The files of the journal standing at `journal`: none when there is none or
// it cannot be read. One that is not a journal of whole files is named on
// the log and removed.
std::optional<std::vector<StoreFile>> standingJournal(const std::string& journal) {
  std::string text;
  if (!FileManager::readText(journal, text)) return std::nullopt;
  auto files = readJournal(text);
  clearText(text);
  if (!files) {
    Log::write("StoreJournal", journal + ": not a journal of whole files; removed");
    FileManager::removeItem(journal);
  }
  return files;
}

}  // namespace

StoreWrite writeStoreFile(const std::string& folder, StoreFile file) {
  std::vector<StoreFile> files;
  files.push_back(std::move(file));
  return writeStoreFilesTogether(folder, std::move(files));
}

StoreWrite writeStoreFilesTogether(const std::string& folder, std::vector<StoreFile> files) {
  std::lock_guard lock(journalMutex());
  const ClearedOnExit clearedAsked{[&] { clearFiles(files); }};
  if (files.empty()) return StoreWrite::inPlace;
  const std::string journal = journalPath(folder);
  // A journal still standing holds the files of earlier writes, each with its
  // newest contents, not all of which could be put in place. Written now
  // beside these, they cannot come back later over what is written here; the
  // journal takes these files' new contents in place of their older ones.
  std::vector<StoreFile> together;
  const ClearedOnExit cleared{[&] { clearFiles(together); }};
  if (auto standing = standingJournal(journal)) together = std::move(*standing);
  const bool hadJournal = FileManager::exists(journal);
  std::erase_if(together, [&](StoreFile& left) {
    const bool replaced = std::any_of(files.begin(), files.end(), [&](const StoreFile& f) { return f.name == left.name; });
    if (replaced) clearText(left.contents);
    return replaced;
  });
  const size_t carried = together.size();
  // Moved, not copied: each copy of a file's text is one more place its items stand.
  together.insert(together.end(), std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));

  if (together.size() == 1 && !hadJournal)
    return writeEach(folder, together).front() ? StoreWrite::inPlace : StoreWrite::failed;
  std::string text = journalText(together);
  const bool journaled = FileManager::writeAtomically(journal, text, 0600);
  clearText(text);
  if (!journaled) {
    Log::write("StoreJournal", "could not write " + journal);
    return StoreWrite::failed;
  }
  const auto landed = writeEach(folder, together);
  if (all(landed)) {
    FileManager::removeItem(journal);
    return StoreWrite::inPlace;
  }
  // The journal stays, with every file's newest contents, for the next write
  // or the next read of a store to finish; until then the stores take it as
  // their files.
  Log::write("StoreJournal", "could not put every file in place; " + journal + " kept");
  const bool askedInPlace =
      std::all_of(landed.begin() + static_cast<std::ptrdiff_t>(carried), landed.end(), [](bool b) { return b; });
  return askedInPlace ? StoreWrite::inPlace : StoreWrite::journaled;
}

bool readStoreFile(const std::string& folder, const std::string& name, std::string& text) {
  std::lock_guard lock(journalMutex());
  const std::string journal = journalPath(folder);
  if (auto standing = standingJournal(journal)) {
    const ClearedOnExit cleared{[&] { clearFiles(*standing); }};
    if (all(writeEach(folder, *standing))) {
      FileManager::removeItem(journal);
    } else {
      Log::write("StoreJournal", "could not finish " + journal);
      for (auto& file : *standing) {
        if (file.name != name) continue;
        text.swap(file.contents);
        return true;
      }
    }
  }
  return FileManager::readText(folder + "/" + name, text);
}

}  // namespace platform
