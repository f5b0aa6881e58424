#pragma once
// What the Wi-Fi fan screens opened from the home screens take before they
// are shown: the fan and, for the disconnected-fan card, the list screen
// whose tab bar comes back when the card closes. Those screens belong to the
// set-up layer above and are reached by storyboard identifier. Main thread.
#include <memory>

#include "app/model/WifiFan.hpp"
#include "screens/home/FanDisconnectDelegate.hpp"

class WifiFanScreenInputs {
 public:
  virtual ~WifiFanScreenInputs() = default;
  virtual void setWifiFan(std::shared_ptr<WifiFan> /*fan*/) {}
  virtual void setFanDisconnectDelegate(std::weak_ptr<FanDisconnectDelegate> /*delegate*/) {}
};
