#pragma once
// What the two SmartConfig screens (a Wi-Fi fan's and the gateway's) share:
// the top bar, a table of at most two rows (the network the device is
// configured with, and the form with the phone's network and the password),
// the password field, the input checks, starting the driver after an
// Internet probe, and the alerts whose "Cancel" interrupts the run.
//
// States: form (no configured network, one row) | configured (one row) |
// changing (configured, two rows; enableChangeConfiguration) | configuring
// (overlay "Configuring WIFI...", driver running; startConfiguration); a
// driver report returns to the state before (the subclasses' callbacks).
//
// Main thread only; the driver calls back on the main queue.
#include <memory>
#include <optional>
#include <string>

#include "platform/NotificationCenter.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TableView.hpp"
#include "platform/ui/TextField.hpp"
#include "screens/common/BaseViewController.hpp"
#include "setup/wifi/SmartConfigController.hpp"

class ExistingWifiConfigTVCell;

class SmartConfigScreen : public BaseViewController,
                          public platform::ui::TableViewDataSource,
                          public platform::ui::TableViewDelegate,
                          public platform::ui::TextFieldDelegate,
                          public SmartConfigControllerDelegate {
 public:
  std::weak_ptr<platform::ui::TableView> configTableView;
  std::weak_ptr<platform::ui::Button> backButn;
  std::weak_ptr<platform::ui::Label> titleLabel;
  std::weak_ptr<platform::ui::View> navigatioView;

  std::shared_ptr<SmartConfigController> smartConfigController = SmartConfigController::make();
  std::shared_ptr<platform::ui::AlertController> alertController;
  int resultExpected = 0;
  bool isChangeDeviceEnabled = false;
  // The password as typed; it clears itself, and so does every copy the
  // run takes of it.
  std::optional<platform::SecretText> password;
  double oldCellHeight = 160.0;
  double newCellHeight = 280.0;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillDisappear(bool animated) override;

  void didTapOnConfiguration();
  void enableChangeConfiguration();
  void backButtonAction();
  // An alert with "Cancel" (interrupts the run) and "OK"; kept in alertController.
  void showAlert(const std::string& title, const std::string& message);

  // Table.
  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            const platform::ui::IndexPath&) override;
  std::optional<double> heightForRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override;

  // Password field.
  void textFieldDidBeginEditing(platform::ui::TextField&) override;
  bool textFieldShouldChangeCharacters(platform::ui::TextField&, platform::ui::TextRange range,
                                       const std::string& replacement) override;
  void textFieldDidEndEditing(platform::ui::TextField&) override;
  bool textFieldShouldReturn(platform::ui::TextField&) override;

 protected:
  // The device has a network of its own to show in the first row.
  virtual bool hasConfiguredNetwork() const = 0;
  virtual void fillExistingCell(ExistingWifiConfigTVCell& cell) = 0;
  // The phone's current network as the form shows it.
  virtual std::optional<std::string> currentSsid() const = 0;
  virtual std::optional<std::string> currentBssid() const = 0;
  virtual std::string screenTitle() const = 0;
  virtual std::string resetAlert() const = 0;
  // Runs when the app returns to the foreground while the screen shows.
  virtual void appMovedToBackground() = 0;

  void observeForeground();
  void reloadTable();
  void interruptRun();

 private:
  void startConfiguration(const std::string& ssid, const std::string& bssid, const platform::SecretText& password);
  std::optional<platform::NotificationCenter::Token> foregroundObservation_;
};
