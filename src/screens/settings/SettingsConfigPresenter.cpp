/*
 * Fills the list with the four menu rows; the first two show an arrow, and each row's type decides
 * what a tap does.
 */
#include "screens/settings/SettingsConfigPresenter.hpp"

void SettingsConfigPresenter::loadConfigList() {
  list = {{"Add device", "add_ic", true, ConfigType::addDevice},
          {"Gateway configuration", "config_gateway_icon", true, ConfigType::gateway},
          {"Save configuration", "tick_icon", false, ConfigType::saveConfig},
          {"Delete configuration", "delete_icon", false, ConfigType::deleteConfig}};
}
