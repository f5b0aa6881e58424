#pragma once
// The named colours: the CSS named colours spelled with "gray" (141 of them),
// in ascending order of value; of two names for one value the first listed
// comes first (Aqua before Cyan, Fuchsia before Magenta). Indigo and IndianRed
// end in a no-break space (U+00A0), as the stored names always have; lookups
// must give it to find them. Immutable; any thread.
#include <span>
#include <string_view>

struct DIZNamedColor {
  std::string_view colorName;
  std::string_view hexValue;  // six upper-case hexadecimal digits, no "#"
};

class DIZNamedColors {
 public:
  static std::span<const DIZNamedColor> table();
};
