#pragma once
// The gateway list: one card per gateway of the current place as the cache
// holds it, each leading to the gateway's status card. It sends nothing over
// Bluetooth; every action goes through its GatewayPresenter, for which it is
// the view. Scene "AssociateGatewayBLEViewController". Main thread only; the
// presenter's calls that may come from its timers and cache answers are
// taken to the main queue, holding the screen weakly.
#include <memory>
#include <string>

#include "platform/Json.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TableView.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/places/GatewayPresenter.hpp"
#include "screens/places/GatewayStatusViewController.hpp"
#include "screens/places/GatewayViewProtocol.hpp"

class AssociateGatewayBLEViewController : public BaseViewController,
                                          public GatewayViewProtocol,
                                          public GatewayStatuDelegate,
                                          public platform::ui::TableViewDataSource,
                                          public platform::ui::TableViewDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "AssociateGatewayBLEViewController";
  static constexpr double kCardHeight = 100, kAnsweredCardHeight = 110;
  static std::shared_ptr<AssociateGatewayBLEViewController> instantiate();
  const char* kind() const override { return "AssociateGatewayBLEViewController"; }
  ~AssociateGatewayBLEViewController() override;

  std::weak_ptr<platform::ui::TableView> scanListTableView;
  std::weak_ptr<platform::ui::Button> backButn;
  std::weak_ptr<platform::ui::Label> titleLabel;
  std::weak_ptr<platform::ui::View> navigatioView;  // the header band
  std::shared_ptr<GatewayDevice> selectedDeviceToDelete;
  std::string responseData;
  std::shared_ptr<GatewayPresenter> presenter;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void backButtonAction();
  void deleteButtonAction(int tag);

  // GatewayViewProtocol.
  void showGateways(const std::vector<std::shared_ptr<GatewayDevice>>& gateways) override;
  void showAlert(const std::string& title, const std::string& message) override;
  void showProgress(const std::string& text) override;
  void hideProgress() override;
  void provisioningFailed(const std::string& message) override;
  void provisioningCompleted() override;
  void uploadCompleted(bool) override {}
  void showToast(const std::string& text) override;
  void gatewayDeleted() override;
  void deleteTimedOut() override;

  // GatewayStatuDelegate.
  void gatewayDidDelete() override { backButtonAction(); }
  void gatewayStatusDidDismiss() override;

  // Table.
  int numberOfRowsInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            const platform::ui::IndexPath& indexPath) override;
  std::optional<double> heightForRowAt(platform::ui::TableView& table, const platform::ui::IndexPath&) override;

 private:
  // `block` on the main queue while the screen exists.
  void onMain(std::function<void(AssociateGatewayBLEViewController&)> block);
};
