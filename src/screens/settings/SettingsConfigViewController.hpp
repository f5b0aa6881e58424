#pragma once
// The configuration settings screen: the place-level menu opened from the
// settings tab's "Configuration" row (add a device, configure the gateway,
// save the configuration to the cloud, delete it). Scene
// "SettingsConfigViewController" of storyboard "Main". Main thread only; the
// gateway query runs on the cache queue and comes back here.
//
// The presenter lives only while the screen is visible:
//   no presenter -> presenter with the four rows        viewWillAppear
//   presenter    -> no presenter                        viewWillDisappear
// Delete:
//   "Delete configuration" -> "Warning" question        confirmDelete
//   "OK" -> connections stopped, "Deleting..."          deleteConfiguration
//   "200" (text) -> place data cleared, then the
//                   new-place screen                    didDeletePlace, showNewPlace
//   any other reply -> message, connections restarted   handleDeleteResponse
// Gateway:
//   a cached gateway -> gateway list                    openGatewayConfiguration
//   none -> "Add Gateway" question -> "Ok" -> the
//           installer screen for the place's status     requestInstallerConfiguration
#include <memory>

#include "cloud/CloudReply.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TableView.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/settings/SettingsConfigPresenter.hpp"

class SettingsConfigViewController : public BaseViewController,
                                     public SettingsConfigViewProtocol,
                                     public platform::ui::TableViewDataSource,
                                     public platform::ui::TableViewDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "SettingsConfigViewController";
  static constexpr double kRowHeight = 65;
  static constexpr double kMessageSeconds = 0.8;
  static constexpr const char* kDeletedPlace = "Successfully Deleted Place";
  static std::shared_ptr<SettingsConfigViewController> instantiate();
  const char* kind() const override { return "SettingsConfigViewController"; }

  std::weak_ptr<platform::ui::TableView> configTableView;
  std::shared_ptr<SettingsConfigPresenter> presenter;

  void loadView() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void didTapOnBackBUtton();

  int numberOfRowsInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                           const platform::ui::IndexPath&) override;
  std::optional<double> heightForRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override {
    return kRowHeight;
  }
  void didSelectRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override;

  void openAddDevice();
  void saveConfiguration();
  void confirmDelete();
  void deleteConfiguration();
  void handleDeleteResponse(const CloudReply& reply);
  void openGatewayConfiguration();
  void requestInstallerConfiguration();

 private:
  void didDeletePlace();
  void showNewPlace();
};
