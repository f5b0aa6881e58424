#pragma once
// Names of the application's notifications on the default notification
// center. Every post passes no sender; payloads travel as user information.
#include <string>

namespace AppNotification {

inline const std::string updateSwitchesUI = "UpdateSwitchesUI";
inline const std::string bridgeConnected = "BridgeConnected";
inline const std::string bridgeDisconnected = "BridgeDisconnected";
inline const std::string updateDeleteNotification = "UpdateDelete.notifictaion";
inline const std::string updateGatewayUI = "UpdateUI.gateway";
inline const std::string deleteGateway = "Delete.gateway";
inline const std::string mqttSubscribed = "mqttSubscribed";
inline const std::string mqttDisconnected = "mqttDisconnected";
inline const std::string wifiDeviceStatus = "WifiDeviceNotification.status";
inline const std::string wifiFanConfigurationStatus = "configurationStatu.wifiFan";
inline const std::string wifiFanDisconnected = "wifiFanDisconnected.wifiFan";
inline const std::string updateFanUI = "UpdateFanUI.wifiFan";
inline const std::string internetConnected = "InternetConnected";

}  // namespace AppNotification
