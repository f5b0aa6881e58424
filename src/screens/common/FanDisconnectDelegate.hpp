#pragma once
// The screen that opened the disconnected-fan card from a list: its tab bar
// is shown again when the card is closed by a tap or a live status.
class FanDisconnectDelegate {
 public:
  virtual ~FanDisconnectDelegate() = default;
  virtual void showTabBar() = 0;
};
