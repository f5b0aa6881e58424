#pragma once
// A usage scene of the storyboard that shows only what a plain screen shows:
// it has no fields and no behaviour of its own, and no other screen opens it.
// The name is spelled as the storyboard spells it. Scene
// "UsageSummuryViewController". Main thread.
#include "platform/ui/ViewController.hpp"

class UsageSummuryViewController : public platform::ui::ViewController {
 public:
  static constexpr const char* kSceneIdentifier = "UsageSummuryViewController";
  const char* kind() const override { return "UsageSummuryViewController"; }
};
