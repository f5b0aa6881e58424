/*
 * Works with any section type that has a `cells` vector: checks ranges, flattens cells section by
 * section and finds a cell's position by pointer. cellAt() does no bounds check, so contains()
 * must pass first.
 */
#pragma once
// Index bookkeeping shared by table and collection views: their loaded
// sections, each with a `cells` vector, addressed by IndexPath.
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/ui/IndexPath.hpp"

namespace platform::ui::section_cells {

template <typename Section>
bool hasSection(const std::vector<Section>& sections, int section) {
  return section >= 0 && section < static_cast<int>(sections.size());
}

template <typename Section>
bool contains(const std::vector<Section>& sections, const IndexPath& ip) {
  // Negative sections and rows are rejected before the size_t casts, which would turn -1 into a
  // huge index.
  return hasSection(sections, ip.section) && ip.row >= 0 &&
         ip.row < static_cast<int>(sections[static_cast<size_t>(ip.section)].cells.size());
}

// The cell at `ip`; the caller has checked contains().
template <typename Section>
auto& cellAt(std::vector<Section>& sections, const IndexPath& ip) {
  return sections[static_cast<size_t>(ip.section)].cells[static_cast<size_t>(ip.row)];
}

template <typename Section>
auto allCells(const std::vector<Section>& sections) {
  // The result has the same container type as Section::cells, in section order and then row order.
  decltype(Section::cells) out;
  for (const auto& s : sections) out.insert(out.end(), s.cells.begin(), s.cells.end());
  return out;
}

template <typename Section>
std::vector<IndexPath> allIndexPaths(const std::vector<Section>& sections) {
  std::vector<IndexPath> out;
  for (size_t s = 0; s < sections.size(); ++s) {
    // For example, sections holding 2 and 1 cells give (0,0), (0,1) and (1,0).
    for (size_t r = 0; r < sections[s].cells.size(); ++r) out.push_back({static_cast<int>(s), static_cast<int>(r)});
  }
  return out;
}

template <typename Section, typename Cell>
std::optional<IndexPath> indexOf(const std::vector<Section>& sections, const Cell* cell) {
  for (size_t s = 0; s < sections.size(); ++s) {
    for (size_t r = 0; r < sections[s].cells.size(); ++r) {
      // Compares raw pointers in a linear scan over every cell, and the first match wins.
      if (sections[s].cells[r].get() == cell) return IndexPath{static_cast<int>(s), static_cast<int>(r)};
    }
  }
  return std::nullopt;
}

}  // namespace platform::ui::section_cells
