#pragma once
// The naming of a Wi-Fi fan or the gateway: one name row (under 19 UTF-16
// units, "." removed at the next keystroke, white space trimmed when editing
// ends), Done (usable once the name has a character), and, after a new fan's
// set-up, Skip; that path leads on to the set-up's result screen and uploads
// the place's pending records on every appearance. From home the screen pops
// itself and tells `delegate` the new name. Scene
// "EditWifiDeviceViewController", opened with open() from home or
// openAfterSetUp() after a new fan's set-up. Main thread.
#include <memory>
#include <optional>
#include <string>

#include "platform/NotificationCenter.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/TableView.hpp"
#include "platform/ui/TextField.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/common/SetupScreens.hpp"
#include "setup/wifi/EditWifiDevicePresenter.hpp"

class EditWifiDeviceViewController : public BaseViewController,
                                     public platform::ui::TableViewDataSource,
                                     public platform::ui::TableViewDelegate,
                                     public platform::ui::TextFieldDelegate,
                                     public EditWifiDeviceViewProtocol {
 public:
  static constexpr const char* kSceneIdentifier = "EditWifiDeviceViewController";
  static constexpr size_t kLongestName = 18;  // UTF-16 units
  // From home: the naming of `fan` (or of `gateway`), pushed on the opener's
  // navigation; `delegate` hears the new name. Nothing opens without a device.
  static std::shared_ptr<EditWifiDeviceViewController> open(platform::ui::ViewController& opener,
                                                            std::shared_ptr<WifiFan> fan,
                                                            std::weak_ptr<EditFanDelegate> delegate);
  static std::shared_ptr<EditWifiDeviceViewController> open(platform::ui::ViewController& opener,
                                                            std::shared_ptr<GatewayDevice> gateway,
                                                            std::weak_ptr<EditFanDelegate> delegate);
  // After the set-up of the new fan `fan`: Skip shown, leads on to the result.
  static std::shared_ptr<EditWifiDeviceViewController> openAfterSetUp(platform::ui::ViewController& opener,
                                                                      std::shared_ptr<WifiFan> fan);
  const char* kind() const override { return "EditWifiDeviceViewController"; }
  ~EditWifiDeviceViewController() override;

  std::weak_ptr<platform::ui::TableView> addDeviceTableView;
  std::weak_ptr<platform::ui::Button> doneButton;
  std::weak_ptr<platform::ui::Button> skipButton;
  std::weak_ptr<platform::ui::Button> backButton;
  std::shared_ptr<EditWifiDevicePresenter> presenter;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // Table
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            const platform::ui::IndexPath&) override;
  std::optional<double> heightForRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override {
    return 90;
  }
  // Text field
  bool textFieldShouldChangeCharacters(platform::ui::TextField& field, platform::ui::TextRange range,
                                       const std::string& replacement) override;
  void textFieldDidEndEditing(platform::ui::TextField& field) override;
  bool textFieldShouldReturn(platform::ui::TextField& field) override;

  // EditWifiDeviceViewProtocol
  void finish() override;
  void showMessage(const std::string& text) override;
  void reloadForm() override;

  void didTapOnDoneButton();
  void didTapOnSkipButton();
  void updateDoneButton();
  void showSetupComplete();
  void syncUnsyncedDevices();

  // What it was opened with: the fan or the gateway it names, whom it tells
  // the new name, and whether it was opened from home.
  const std::shared_ptr<WifiFan>& selectedWifiFan() const { return selectedWifiFan_; }
  const std::shared_ptr<GatewayDevice>& gateway() const { return gateway_; }
  const std::weak_ptr<EditFanDelegate>& delegate() const { return delegate_; }
  bool isFromHome() const { return isFromHome_; }

 private:
  static std::shared_ptr<EditWifiDeviceViewController> pushNaming(platform::ui::ViewController& opener,
                                                                  std::shared_ptr<WifiFan> fan,
                                                                  std::shared_ptr<GatewayDevice> gateway,
                                                                  std::weak_ptr<EditFanDelegate> delegate,
                                                                  bool fromHome);
  void applyEditedText(platform::ui::TextField& field);
  std::optional<platform::NotificationCenter::Token> internetObservation_;
  static std::shared_ptr<EditWifiDeviceViewController> instantiate();

  std::weak_ptr<EditFanDelegate> delegate_;
  std::shared_ptr<WifiFan> selectedWifiFan_;
  bool isFromHome_ = true;
  std::shared_ptr<GatewayDevice> gateway_;
};
