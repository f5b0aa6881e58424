/*
 * Builds the Wi-Fi fan row in code and registers it under its nib name. The constructor makes
 * every label, button and view and nests them all in customeView, and awakeFromNib then gives that
 * view the card shadow.
 */
#include "setup/wifi/SmartWifiFanTableViewCell.hpp"

#include "platform/ui/Nib.hpp"
#include "utilities/ViewStyles.hpp"

using namespace platform::ui;

// Made at static initialisation, so the factory is registered before any nib of this name is
// loaded. Each call of the factory makes a fresh cell.
static const NibRegistration kSmartWifiFanTableViewCellNib(SmartWifiFanTableViewCell::kNibName,
                                                           [] { return std::make_shared<SmartWifiFanTableViewCell>(); });

SmartWifiFanTableViewCell::SmartWifiFanTableViewCell()
    : deviceNameLabel(std::make_shared<Label>()),
      macAddressLable(std::make_shared<Label>()),
      configStatusLabel(std::make_shared<Label>()),
      connectedStatusLable(std::make_shared<Label>()),
      switchActionButton(std::make_shared<Button>()),
      oneSpeedBtn(std::make_shared<Button>()),
      twoSpeedBtn(std::make_shared<Button>()),
      threeSpeedBtn(std::make_shared<Button>()),
      fourSpeedBtn(std::make_shared<Button>()),
      fiveSpeedBtn(std::make_shared<Button>()),
      renameButton(std::make_shared<Button>()),
      deleteButton(std::make_shared<Button>()),
      menuButton(std::make_shared<Button>()),
      seperatorView(std::make_shared<View>()),
      statusView(std::make_shared<View>()),
      connectedStatusView(std::make_shared<View>()),
      customeView(std::make_shared<View>()) {
  // All sixteen other views go into customeView, so moving or hiding the card takes the whole row
  // with it.
  for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{
           deviceNameLabel, macAddressLable, switchActionButton, oneSpeedBtn, twoSpeedBtn, threeSpeedBtn,
           fourSpeedBtn, fiveSpeedBtn, renameButton, deleteButton, menuButton, seperatorView, statusView,
           connectedStatusView, configStatusLabel, connectedStatusLable})
    customeView->addSubview(v);
  contentView()->addSubview(customeView);
}

void SmartWifiFanTableViewCell::awakeFromNib() {
  // The base class's own set-up runs before the shadow is applied.
  TableViewCell::awakeFromNib();
  applyCardShadow(*customeView);
}
