#pragma once
// The settings tab: a header with the user's name, mobile number, place and
// picture, and one card listing eight rows (edit profile, about, help,
// configuration, privacy policy, software update, mail the day's log,
// sign-out) above the version. Scene "SettingsViewController" of storyboard
// "Main". Main thread only.
//
// The presenter lives only while the screen is visible:
//   no presenter -> new presenter with the row list     viewWillAppear
//   presenter    -> no presenter                        viewWillDisappear
// Sign-out:
//   "Logout" row   -> "Save Configuration" question     askSaveConfigurationBeforeLogout
//   "Yes"          -> saved to the cloud -> signed out  saveConfigurationAndLogout, logout
//   "No"           -> "Logout" question -> "YES"        confirmLogout, logout
//   signed out     -> login screen once the cache is emptied (the application's sign-out)
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/MailComposeViewController.hpp"
#include "platform/ui/TableView.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/settings/NewSettingsTableViewCell.hpp"

class SettingsPresenter {
 public:
  SettingsPresenter() { loadSettingsItems(); }
  void loadSettingsItems();
  std::weak_ptr<class SettingsViewController> view;
  std::vector<NewSettingsItemStruct> newSettingsItemList;
};

class SettingsViewController : public BaseViewController,
                               public SettingsCellDelegate,
                               public platform::ui::MailComposeDelegate,
                               public platform::ui::TableViewDataSource,
                               public platform::ui::TableViewDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "SettingsViewController";
  static constexpr const char* kSupportMailboxSetting = "support.mailbox";
  static constexpr double kListRowHeight = 460;
  static std::shared_ptr<SettingsViewController> instantiate();
  const char* kind() const override { return "SettingsViewController"; }

  std::weak_ptr<platform::ui::View> mainView, navigationView;
  std::weak_ptr<platform::ui::Label> userNameLabel, userMobileNoLabel, navigationTitleLabel, navigationSubTitleLabel,
      versionLabel;
  std::weak_ptr<platform::ui::TableView> settingsTableView;
  std::weak_ptr<platform::ui::ImageView> userImageView;
  std::shared_ptr<SettingsPresenter> presenter;

  void loadView() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void didSelectSettingsItem(int index) override;
  // The mode-selection dialog's outcome.
  void showZoneOnlyAlert();
  void showBluetoothOnlyAlert();

  void askSaveConfigurationBeforeLogout();
  void saveConfigurationAndLogout();
  void confirmLogout();
  void logout();
  // Appends the phone's details to the day's log and offers it by mail.
  void mailTodaysLog();
  void mailComposeControllerDidFinish(platform::ui::MailComposeViewController&, platform::ui::MailComposeResult,
                                      const std::optional<platform::Error>&) override;

  int numberOfRowsInSection(platform::ui::TableView&, int) override { return 2; }
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                           const platform::ui::IndexPath&) override;
  std::optional<double> heightForRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override;
  std::optional<double> heightForHeaderInSection(platform::ui::TableView&, int) override { return 0.0001; }
  std::optional<double> heightForFooterInSection(platform::ui::TableView&, int) override { return 0.0001; }

 private:
  void setupHeader();
  void setupTableView();
  void loadProfilePicture();
  void openPrivacyPolicy();
  void openSoftwareUpdate();
  void push(std::shared_ptr<platform::ui::ViewController> screen, bool animated, bool showNavigationBar);
  void showModeAlert(const char* message, bool gatewayFlag);
};
