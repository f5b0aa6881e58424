#pragma once
// Toast.show: one of the 24 fixed connectivity status texts, chosen by its
// status code (0 to 23), in the status banner (see KeyWindowBanner). The
// connectivity layer reports such codes to the screen in front, which hands
// them here. A code outside 0 to 23 has no text and shows nothing. Main
// thread only.
#include <optional>
#include <string>

class KeyWindowBanner;

class Toast {
 public:
  static constexpr int kCodeCount = 24;

  static void show(int code);
  // The text of a status code, or nothing for a code outside 0 to 23.
  static std::optional<std::string> text(int code);
  // The banner the status texts use (not Helper's), for tests.
  static KeyWindowBanner& banner();
};
