#pragma once
// The voice-assistant instructions: two rows (install the assistant
// application, then link); selecting the second starts linking through the
// assistant application, with the web sign-in as its fall-back. Scene
// "AlexaViewController" of storyboard "Main". Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TableView.hpp"
#include "screens/settings/AlexaLinkScreen.hpp"

struct AlexaConfig {
  std::optional<std::string> info, name, subName, icon;
};

class AlexaTableViewCell : public platform::ui::TableViewCell {
 public:
  const char* kind() const override { return "AlexaTableViewCell"; }
  AlexaTableViewCell();
  void configure(const std::optional<AlexaConfig>& config);

  std::shared_ptr<platform::ui::Label> infoLabel, nameLabel, subNameLabel;
  std::shared_ptr<platform::ui::ImageView> iconImageView;
  std::shared_ptr<platform::ui::View> customView;
};

class AlexaViewController : public AlexaLinkScreen,
                            public platform::ui::TableViewDataSource,
                            public platform::ui::TableViewDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "AlexaViewController";
  static std::shared_ptr<AlexaViewController> instantiate();
  const char* kind() const override { return "AlexaViewController"; }

  std::vector<AlexaConfig> list;
  std::weak_ptr<platform::ui::TableView> listTableView;
  std::weak_ptr<platform::ui::View> navigationView;

  void loadView() override;
  void viewWillAppear(bool animated) override;
  void openAlexaApp(const AlexaLinkAddresses& addresses) override;
  // Puts the signed-in user name on the pasteboard.
  void copyUserNameAction();

  int numberOfRowsInSection(platform::ui::TableView&, int) override { return static_cast<int>(list.size()); }
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                           const platform::ui::IndexPath&) override;
  void didSelectRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override;
};
