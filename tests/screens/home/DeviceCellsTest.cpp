// The add-device row and tile, the fan row's card and a slider bar as they
// come from the layout.
#include <gtest/gtest.h>

#include "platform/ui/Image.hpp"
#include "platform/ui/Layer.hpp"
#include "screens/home/AddDeviceCVCell.hpp"
#include "screens/home/AddDeviceTVCell.hpp"
#include "screens/home/SliderCollectionViewCell.hpp"
#include "screens/home/SmartFanTableViewCell.hpp"
#include "utilities/ColorHelpers.hpp"

namespace {

using platform::ui::Color;

// The grouped background is both the row's look before any configure and its look when not chosen;
// a chosen row turns its card white and its title black.
TEST(DeviceCells, AddDeviceRowShowsWhetherItIsChosen) {
  AddDeviceTVCell row;
  EXPECT_EQ(row.customView.lock()->backgroundColor, Color::systemGroupedBackground());
  row.configure("Smart Fan", true);
  EXPECT_EQ(row.titleLabel.lock()->displayText(), "Smart Fan");
  EXPECT_EQ(row.titleLabel.lock()->textColor, Color::black());
  EXPECT_EQ(row.customView.lock()->backgroundColor, Color::whiteColor());
  row.configure("Batten", false);
  EXPECT_EQ(row.titleLabel.lock()->textColor, Color::gray());
  EXPECT_EQ(row.customView.lock()->backgroundColor, Color::systemGroupedBackground());
}

// The icon name is added to the shared catalog so the tile can load it, and removed at the end so
// other tests do not find it.
TEST(DeviceCells, AddDeviceTileShowsTitleAndIconOrNothing) {
  platform::ui::ImageCatalog::shared().add("wifiFan_icon");
  AddDeviceCVCell tile;
  EXPECT_EQ(tile.layer().cornerRadius, 8.0);
  EXPECT_EQ(tile.layer().shadowOpacity, 0.1);
  tile.configure("Smart Fan", "wifiFan_icon");
  EXPECT_EQ(tile.titleLabel.lock()->displayText(), "Smart Fan");
  ASSERT_TRUE(tile.iconImageView.lock()->image);
  EXPECT_EQ(tile.iconImageView.lock()->image->name(), "wifiFan_icon");
  // Empty optionals clear the earlier title and image instead of keeping them.
  tile.configure(std::nullopt, std::nullopt);
  EXPECT_EQ(tile.titleLabel.lock()->displayText(), "");
  EXPECT_FALSE(tile.iconImageView.lock()->image);
  platform::ui::ImageCatalog::shared().remove("wifiFan_icon");
}

// The fan card's corners and shadow (6, 0.2) differ from the add-device tile's (8, 0.1);
// customeView is the cell's own field name.
TEST(DeviceCells, FanRowIsACardAndASliderBarStartsSelectedBlue) {
  SmartFanTableViewCell fan;
  auto card = fan.customeView.lock();
  ASSERT_TRUE(card);
  EXPECT_EQ(card->layer().cornerRadius, 6);
  EXPECT_EQ(card->layer().shadowOpacity, 0.2);
  // Each weak reference resolving means the layout built that button.
  EXPECT_TRUE(fan.oneSpeedBtn.lock() && fan.fiveSpeedBtn.lock() && fan.deleteButton.lock());
  SliderCollectionViewCell bar;
  EXPECT_EQ(bar.barView.lock()->backgroundColor, colorFromHex("#4c84ff"));
}

}  // namespace
