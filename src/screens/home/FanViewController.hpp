#pragma once
// The control screen of one mesh fan: its name, five speed buttons and a
// power button. A speed button sets that speed at once; power switches the
// fan off, or back on at the speed the user last set. Each appearance asks
// the fan for its state over the mesh; when the answer has reached the cache
// ("UpdateFanUI.wifiFan") the screen reads the fan again and redraws the
// power button. Frames go out through the fan manager (SmartFanManager).
// Scene "FanViewController"; the opener sets `smartFan` and pushes it. Main
// thread.
#include <array>
#include <memory>
#include <optional>

#include "app/model/SmartFan.hpp"
#include "platform/Bytes.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "screens/common/BaseViewController.hpp"

class FanViewController : public BaseViewController {
 public:
  static constexpr const char* kSceneIdentifier = "FanViewController";
  static std::shared_ptr<FanViewController> instantiate();
  const char* kind() const override { return "FanViewController"; }
  ~FanViewController() override;

  std::shared_ptr<SmartFan> smartFan;
  // oneSpeedBtn ... fiveSpeedBtn: speeds 1 to 5.
  std::array<std::weak_ptr<platform::ui::Button>, 5> speedButtons;
  std::weak_ptr<platform::ui::Button> fanOperationButton;
  std::weak_ptr<platform::ui::Button> backButton;
  std::weak_ptr<platform::ui::Label> titleLabel;
  std::weak_ptr<platform::ui::View> navigatioView;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void queryFanState();
  void setSpeed(int speed);
  void togglePower();
  void updateUI();
  void goBackAction();

 private:
  std::optional<platform::NotificationCenter::Token> observer_;
};
