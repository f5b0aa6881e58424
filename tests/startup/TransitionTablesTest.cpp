// The transition tables at the top of the screens' and set-up's headers name,
// in their right-hand column, the functions that perform each step: every
// name there is a function of the header's folder, so that a rename or a fold
// cannot leave a table pointing at nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/SourceScan.hpp"

namespace {

using razad_test::readSource;

// The names in the function column of the header's leading comment: a row
// that describes a step ("->" somewhere in the table) ends, after a gap of two
// spaces or more, in names joined by "," or "/"; "Owner::name" counts as name.
std::vector<std::string> tableFunctions(const std::string& header) {
  const std::regex row(R"(^(.*\S)\s{2,}([A-Za-z_][\w:]*(?:\s*[,/]\s*[A-Za-z_][\w:]*)*)\s*$)");
  const std::regex name(R"([A-Za-z_][\w:]*)");
  std::vector<std::string> comment;
  std::istringstream lines(header);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("#pragma", 0) == 0) continue;
    if (line.rfind("//", 0) != 0) break;
    const auto text = line.find_first_not_of(' ', 2);
    comment.push_back(text == std::string::npos ? "" : line.substr(text));
  }
  bool table = false;
  for (const auto& line : comment) table = table || line.find("->") != std::string::npos;
  std::vector<std::string> names;
  if (!table) return names;
  for (const auto& line : comment) {
    std::smatch match;
    if (!std::regex_match(line, match, row)) continue;
    const std::string column = match[2];
    for (std::sregex_iterator it(column.begin(), column.end(), name), end; it != end; ++it) {
      const std::string found = it->str();
      const auto colon = found.rfind("::");
      names.push_back(colon == std::string::npos ? found : found.substr(colon + 2));
    }
  }
  return names;
}

// Every name followed by "(" in the folder's headers and sources, read once.
const std::set<std::string>& functionsOfFolder(const std::filesystem::path& folder) {
  static std::map<std::filesystem::path, std::set<std::string>> folders;
  auto [it, added] = folders.try_emplace(folder);
  if (!added) return it->second;
  const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (const auto& beside : std::filesystem::directory_iterator(folder)) {
    const auto extension = beside.path().extension();
    if (extension != ".hpp" && extension != ".cpp") continue;
    const std::string text = readSource(beside.path());
    for (size_t at = 0; at < text.size();) {
      if (!word(text[at])) {
        ++at;
        continue;
      }
      const size_t start = at;
      while (at < text.size() && word(text[at])) ++at;
      size_t next = at;
      while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next]))) ++next;
      if (next < text.size() && text[next] == '(') it->second.insert(text.substr(start, at - start));
    }
  }
  return it->second;
}

TEST(TransitionTablesTest, EveryFunctionATableNamesExists) {
  const auto src = razad_test::sourcePath("src");
  size_t named = 0;
  std::vector<std::string> missing;
  for (const char* part : {"screens", "setup"}) {
    razad_test::forEachSource(src / part, [&](const std::filesystem::path& path, const std::string& text) {
      if (path.extension() != ".hpp") return;
      const auto functions = tableFunctions(text);
      if (functions.empty()) return;
      const auto& known = functionsOfFolder(path.parent_path());
      for (const auto& function : functions) {
        ++named;
        if (!known.count(function)) missing.push_back(path.lexically_relative(src).string() + ": " + function);
      }
    });
  }
  EXPECT_GT(named, 50u);  // the scan reads the tables at all
  EXPECT_EQ(missing, std::vector<std::string>{}) << "tables naming functions that do not exist";
}

// The scan itself: a row's column is read, a row without one is not, and a
// header without a step table names nothing.
TEST(TransitionTablesTest, TheScanReadsTheFunctionColumn) {
  const std::string header =
      "#pragma once\n"
      "// The screen.\n"
      "//   created -> loading        Owner::create / fetchData\n"
      "//   refusal -> message; other -> nothing\n"
      "//   reply -> shown            handleReply, showIt\n"
      "#include <memory>\n"
      "//   later -> ignored          notRead\n";
  EXPECT_EQ(tableFunctions(header), (std::vector<std::string>{"create", "fetchData", "handleReply", "showIt"}));
  EXPECT_EQ(tableFunctions("// The screen.\n//   no table here     someName\n"), std::vector<std::string>{});
}

}  // namespace
