#pragma once
// Every hook through which a lower layer calls up into a higher one, known by
// name in this one table: the layer that declares it, the layer that fills
// it, and how to tell that it is filled. Most are process-lived
// `platform::Seam`s; the rest are members declared as `platform::SetterHook`
// on the lower layer's shared objects, set by the higher layer's
// registration. The start-up test checks the table against the sources. registerApplicationLayers() fills every
// one; a hook left empty means that a road of the application silently ends
// there, so the start-up test refuses it. Main thread.
#include <span>
#include <string_view>
#include <vector>

struct SeamRecord {
  std::string_view name;        // the seam's alias, or "Owner.member" for a setter hook
  std::string_view declaredBy;  // the lower layer that calls through it
  std::string_view filledBy;    // the layer whose registration fills it
  bool (*filled)();
  // Empties a process-lived seam, so that a test of the start-up begins from
  // nothing; null where a reset of the singletons empties the hook.
  void (*forget)() = nullptr;
};

std::span<const SeamRecord> applicationSeams();

// The names of the hooks that nothing has filled yet, in table order.
std::vector<std::string_view> emptySeams();
