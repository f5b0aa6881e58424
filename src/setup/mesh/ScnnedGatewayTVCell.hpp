#pragma once
// A card of the gateway list: "Gateway", its mesh id in hexadecimal and,
// when the gateway answered a request, the time and the answer. Reuse
// identifier "ScnnedGatewayTVCell". Main thread only.
#include <memory>
#include <string>

#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TableViewCell.hpp"

class GatewayDevice;

class ScnnedGatewayTVCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "ScnnedGatewayTVCell";
  ScnnedGatewayTVCell();
  const char* kind() const override { return "ScnnedGatewayTVCell"; }

  std::weak_ptr<platform::ui::Label> nameLabel, idLabel, statusLabel;
  std::weak_ptr<platform::ui::Button> selectionButton;
  std::weak_ptr<platform::ui::View> statusView, customView;
  double idLableConstraints = 10;  // the id label's distance from the card's top

  void configure(const std::shared_ptr<GatewayDevice>& gateway, const std::string& response);
};
