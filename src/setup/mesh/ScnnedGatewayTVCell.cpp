/*
 * Builds and fills the gateway card. The constructor puts a shadowed card with name, id and status
 * labels, a round status dot and a "Gateway status" button into a transparent content view, and
 * keeps only weak references to them. configure resets every visibility and text for the gateway
 * shown, so a reused cell carries nothing over.
 */
#include "setup/mesh/ScnnedGatewayTVCell.hpp"

#include <ctime>

#include "app/model/GatewayDevice.hpp"
#include "platform/ui/Font.hpp"
#include "setup/mesh/GatewayCardText.hpp"
#include "utilities/ViewStyles.hpp"

using namespace platform::ui;

ScnnedGatewayTVCell::ScnnedGatewayTVCell() : TableViewCell(CellStyle::Default, kReuseIdentifier) {
  auto card = std::make_shared<View>();
  auto name = std::make_shared<Label>();
  auto id = std::make_shared<Label>();
  auto status = std::make_shared<Label>();
  auto dot = std::make_shared<View>();
  auto button = std::make_shared<Button>();
  button->setTitle("Gateway status");
  for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{name, id, status, dot, button})
    card->addSubview(v);
  contentView()->addSubview(card);
  applyCardShadow(*card);
  backgroundColor = Color::clear();
  contentView()->backgroundColor = Color::clear();
  // Half the dot's current width as the corner radius makes a square dot round.
  dot->layer().cornerRadius = dot->frame().size.width / 2;
  dot->setClipsToBounds(true);
  nameLabel = name;
  idLabel = id;
  statusLabel = status;
  statusView = dot;
  selectionButton = button;
  customView = card;
}

void ScnnedGatewayTVCell::configure(const std::shared_ptr<GatewayDevice>& gateway, const std::string& response) {
  auto id = idLabel.lock();
  auto status = statusLabel.lock();
  if (id) id->setHidden(false);
  if (auto dot = statusView.lock()) dot->setHidden(true);
  if (status) status->setHidden(true);
  // The id label's offset is 10 without a status line and 1 with one.
  idLableConstraints = 10;
  // statusText gets the current time and the response. Without a line, the status label stays
  // hidden.
  if (auto line = gateway_card::statusText(std::time(nullptr), response); line && status) {
    status->setHidden(false);
    status->setText(*line);
    idLableConstraints = 1;
  }
  if (auto name = nameLabel.lock()) {
    name->setText("Gateway");
    name->font = Font::systemFont(20, FontWeight::Medium);
  }
  // A missing gateway passes an empty id to idText.
  if (id) id->setText(gateway_card::idText(gateway ? gateway->deviceId : std::nullopt));
  if (auto button = selectionButton.lock()) button->backgroundColor = Color::whiteColor();
}
