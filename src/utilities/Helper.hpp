#pragma once
// Helper.showToast: any message in the application's toast banner (see
// KeyWindowBanner). Main thread only.
#include <string>

class KeyWindowBanner;

class Helper {
 public:
  static void showToast(const std::string& message);
  // The banner the toasts use, for tests.
  static KeyWindowBanner& banner();
};
