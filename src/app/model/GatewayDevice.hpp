/*
 * Describes a place's gateway in two roles at once: as a SmartDeviceObject and as a BleDevice.
 * Both sets of overrides are answered from the same stored optional fields. The kind and the
 * status are fixed constants rather than read from those fields.
 */
#pragma once
// The Wi-Fi gateway (hub) of a place.
#include <cstdint>
#include <optional>
#include <string>

#include "app/model/BleDevice.hpp"
#include "app/model/SmartDeviceObject.hpp"

class GatewayDevice : public SmartDeviceObject, public BleDevice {
 public:
  std::optional<int64_t> id;
  std::optional<std::string> name;
  std::optional<std::string> dhmKey;
  std::optional<std::string> wifiSsid;
  std::optional<std::string> wifiBssid;
  std::optional<std::string> wifiIpAddress;
  int64_t isWifiConfigured = 0;
  int64_t isMqttConfigured = 0;
  int64_t isTestCompleted = 0;
  int64_t gatewayStatus = 0;
  std::optional<int64_t> deviceId;
  std::optional<std::string> uuid;
  std::optional<std::string> roomUid;
  std::optional<std::string> floorUid;
  std::optional<std::string> userUid;
  std::optional<std::string> placeUid;
  std::optional<std::string> smartDeviceUid;
  std::optional<int64_t> active = 1;
  std::optional<std::string> mqttUrl;
  std::optional<std::string> mqttPort;
  std::optional<std::string> mqttUserName;
  std::optional<std::string> mqttPassword;
  std::optional<std::string> macAddress;
  std::optional<std::string> deviceMetaUid;
  std::optional<std::string> hubDeviceUid2;
  std::optional<std::string> hubDeviceUid;
  std::optional<std::string> hubName;

  // The gateway's mesh device id as decimal text, like the mesh kinds give it.
  std::optional<std::string> identifier() const override { return decimalText(deviceId); }
  // Fixed: every GatewayDevice reports the gateway kind, whatever deviceType text it came with.
  DeviceType type() const override { return DeviceType::gateway; }
  // The empty text when no name is stored.
  std::string deviceName() const override { return name.value_or(""); }
  std::optional<std::string> smartDeviceuid() const override { return smartDeviceUid; }
  // Always 1; gatewayStatus is not consulted.
  int64_t deviceStatus() const override { return 1; }

  // 0 when the mesh device id is absent, and likewise the empty text below when the uuid is
  // absent.
  int64_t bleDeviceId() const override { return deviceId.value_or(0); }
  std::string deviceUuid() const override { return uuid.value_or(""); }
};
