#pragma once
// The naming of a Wi-Fi fan or of the gateway: a one-row form holding the
// device's name; Done stores a changed name (a fan's only when no other
// active Wi-Fi fan with a MAC address has it, letter case counting) in the
// cache, marks its record unsynced and uploads every pending record of the
// place. The edited object is the opener's own; it carries the new name as
// soon as editing ends, unless the name is white space alone (no name): the
// object keeps the one it had and Done refuses.
//
// Transitions (each Done starts from the top):
//   editing --Done, no name--> editing (message)            saveWifiFan / saveGateway
//   editing --Done, name unchanged--> finished              saveWifiFan / saveGateway
//   editing --Done, no Internet--> editing (message)        checkInternet
//   editing --Done, duplicate--> editing (message)          saveWifiFan
//   editing --Done--> renamed in cache --> upload --> finished   syncAfterRename
//
// Lives on the main thread; probe and cache answers hop back to it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/GatewayDevice.hpp"
#include "app/model/WifiFan.hpp"
#include "app/model/NewDeviceItem.hpp"

class EditWifiDeviceViewProtocol {
 public:
  virtual ~EditWifiDeviceViewProtocol() = default;
  virtual void finish() = 0;
  virtual void showMessage(const std::string& text) = 0;
  virtual void reloadForm() = 0;
};

class EditWifiDevicePresenter : public std::enable_shared_from_this<EditWifiDevicePresenter> {
 public:
  static constexpr const char* kNamePlaceholder = "Enter device name";
  static constexpr const char* kNoName = "Please enter device name";
  static constexpr const char* kInternetOff = "Please make sure your Internet is ON";
  static constexpr const char* kDuplicateName = "Device with same name is already exists. Please give a another name";

  EditWifiDevicePresenter(std::shared_ptr<WifiFan> wifiFan, std::shared_ptr<GatewayDevice> gateway, bool isFromHome);

  std::weak_ptr<EditWifiDeviceViewProtocol> view;
  std::shared_ptr<WifiFan> wifiFan;
  std::shared_ptr<GatewayDevice> gateway;
  std::string previousName;
  bool isFromHome;
  std::vector<NewDeviceItem> newDeviceItems;

  void buildItems();
  void setValue(const std::optional<std::string>& value, size_t index);
  void saveWifiFan();
  void saveGateway();

 private:
  bool nameRowIsBlank() const;
  void checkInternet(std::function<void(EditWifiDevicePresenter&)> next);
  void syncAfterRename();
  void message(const std::string& text);
  void finish();

  // A name of white space alone, as the row last got it; the device was not
  // given it.
  std::optional<std::string> typedBlank_;
};
