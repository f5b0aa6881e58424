#pragma once
// The temporary files of an atomic replace (FileManager::writeAtomically):
// "<file>.tmp-XXXXXX" beside the file it replaces. A process killed between
// writing one and renaming it leaves it behind, a full copy of the store it
// was replacing (the keychain's among them). Nothing ever reads them, so the
// ones found at start are removed.
//
// Thread: call at start-up, before any store writes: a temporary that a
// write of this process has in flight would be removed too.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// What writeAtomically appends to a path; mkostemp fills the six X's.
inline constexpr std::string_view kTemporarySuffixPattern = ".tmp-XXXXXX";

// True for a file name that writeAtomically would give a temporary.
bool isAtomicReplaceTemporary(std::string_view fileName);

// Removes every such file under `folder`, sub-folders included; returns how
// many were removed. Symbolic links are neither followed nor removed.
size_t removeStaleTemporaries(const std::string& folder);

}  // namespace platform
