#pragma once
// The last step of the installer flow: waits while the installer configures
// the place, then has the status agent mark the authorisation and download
// the configured place. "view.type" is "configuration" from the moment it
// loads. Scene "ConfigurationViewController". Main thread only; the agent's
// reports are taken to the main queue, holding the screen weakly.
//
// Invariant: "Setup complete" shows only once the downloaded place is stored
// (didSavePlace); a failed download leaves the syncing state with the
// message and the retry button.
//
// Transitions (visual state):
//   waiting -> syncing    status 3 (the agent marks status 4 and downloads)  handleStatus
//   waiting -> syncing    status 4 (the agent downloads)                     handleStatus
//   syncing -> complete   the place is stored                                didSavePlace
//   any -> polling again  retry with the Internet on                         actionButtonPressed
#include <memory>
#include <string>

#include "app/model/PlaceAuthConfig.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "screens/common/BaseViewController.hpp"
#include "screens/places/InstallerConfigSeam.hpp"

class ConfigurationViewController : public BaseViewController,
                                    public ConfigurationViewProtocol {
 public:
  static constexpr const char* kSceneIdentifier = "ConfigurationViewController";
  static constexpr const char* kSyncDecp = "A while more to sync your switches and save the configuration to the cloud";
  static constexpr const char* kCompletionDecp = "Electrician successfully configured your home";
  static constexpr const char* kHelpTitle = "Tarvolin";
  enum class State { waiting, syncing, complete };

  // The configuration of the place `config` names, shown from `opener` as `how`.
  static std::shared_ptr<ConfigurationViewController> open(platform::ui::ViewController& opener,
                                                           PlaceAuthConfig config, ShowAs how);
  const char* kind() const override { return "ConfigurationViewController"; }
  static std::string helpText();

  std::weak_ptr<platform::ui::ImageView> progressImageView, statusImageView;
  std::weak_ptr<platform::ui::Label> decpTextLabel, confiStatusTextLabel;
  std::weak_ptr<platform::ui::Button> retryButton, goBacktoHomeButton, addGatewayButton;
  bool isPlaceAvailable = false;
  State state = State::waiting;
  // A download is under way: replies still in flight from earlier polls
  // neither mark the authorisation nor download again.
  bool isDownloading = false;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void goBackToHome();
  void addNewGateway();
  void actionButtonPressed();
  void didSelectedHelp();
  // One status request of its own; status 3 and 4 act as from the agent.
  void getConfigStatus();
  // The authorisation it follows (its place from the current one when the
  // opener named none).
  const PlaceAuthConfig& placeAuthConfig() const { return placeAuthConfigObj; }

  void didReceiveConfigStatus(const platform::Json& reply) override;
  void didSavePlace(bool hasActiveGateway) override;
  void showMessage(const std::optional<std::string>& message) override;
  void showProgress(const std::string& text) override;
  void hideProgress() override;
  void showRetry() override;

 private:
  static std::shared_ptr<ConfigurationViewController> instantiate();
  void handleStatus(const platform::Json& reply);
  void show(State newState);

  PlaceAuthConfig placeAuthConfigObj;
};
