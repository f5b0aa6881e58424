#pragma once
// The place-level menu of the settings area: its rows and the presenter that
// builds them. The list is built afresh each time the configuration screen
// appears and always holds the same four rows. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class ConfigType { addDevice, saveConfig, deleteConfig, gateway, alexa };

struct SettingsConfigModel {
  std::string title;
  std::optional<std::string> icon;  // image name
  bool isExpandable = false;        // shows the right arrow
  ConfigType configType = ConfigType::addDevice;
};

class SettingsConfigViewProtocol {
 public:
  virtual ~SettingsConfigViewProtocol() = default;
};

class SettingsConfigPresenter {
 public:
  std::weak_ptr<SettingsConfigViewProtocol> view;
  std::vector<SettingsConfigModel> list;

  // Add device, gateway configuration, save and delete, in that order.
  void loadConfigList();
};
