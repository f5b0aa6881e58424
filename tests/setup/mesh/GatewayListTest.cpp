// The gateway list: one card per cached gateway with its id in hexadecimal,
// the card's button opening that gateway's status card, and the answers to
// the presenter's alerts.
#include <gtest/gtest.h>

#include "InstallerFixture.hpp"
#include "app/model/GatewayDevice.hpp"
#include "cache/CacheManager.hpp"
#include "cache/NWCacheStore.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/TableView.hpp"
#include "screens/places/GatewayStatusViewController.hpp"
#include "setup/mesh/AssociateGatewayBLEViewController.hpp"
#include "setup/mesh/ScnnedGatewayTVCell.hpp"
#include "setup/wifi/AddNewWiFiDeviceViewController.hpp"

namespace installer_test {
namespace {

// Fills the cache with gateways and opens the association screen, whose presenter holds them as
// the list behind the cards.
class GatewayListTest : public InstallerFixture {
 protected:
  // Gateways get uuids gw-1, gw-2 and so on in list order and are all marked active; an absent id
  // is stored as absent, which the card shows as 0x0.
  void cacheGateways(const std::vector<std::optional<int64_t>>& ids) {
    auto& cache = CacheManager::shared();
    NWCacheStore::setupTables(*cache.connection());
    NWCacheStore::List<GatewayDevice> gateways;
    int n = 0;
    for (auto id : ids) {
      auto gateway = std::make_shared<GatewayDevice>();
      gateway->uuid = "gw-" + std::to_string(++n);
      gateway->deviceId = id;
      gateway->active = 1;
      gateways.push_back(gateway);
    }
    ASSERT_TRUE(NWCacheStore::insertGateways(*cache.connection(), gateways, *cache.getCrypto()));
  }
  // Reads the id label of each visible gateway card and skips other cells; a label without text
  // counts as an empty string.
  std::vector<std::string> cardIds() {
    std::vector<std::string> ids;
    auto table = screen->scanListTableView.lock();
    for (const auto& cell : table->visibleCells())
      if (auto card = std::dynamic_pointer_cast<ScnnedGatewayTVCell>(cell))
        ids.push_back(card->idLabel.lock()->text().value_or(""));
    return ids;
  }
  void open() {
    screen = AssociateGatewayBLEViewController::instantiate();
    ASSERT_TRUE(screen);
    show(screen);
    // Settles so the cached gateways are loaded and the table has reloaded before a test reads it.
    settle();
  }
  std::shared_ptr<AssociateGatewayBLEViewController> screen;
};

TEST_F(GatewayListTest, OneCardPerGatewayWithItsHexadecimalId) {
  // 32768 is 0x8000, so the three ids cover a plain value, letters shown in upper case and the
  // absent id.
  cacheGateways({32768, 0xABCD, std::nullopt});
  open();
  ASSERT_TRUE(expect("Gateway Device"));
  const auto ids = cardIds();
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_NE(std::find(ids.begin(), ids.end(), "DeviceId : 0x8000"), ids.end());
  EXPECT_NE(std::find(ids.begin(), ids.end(), "DeviceId : 0xABCD"), ids.end());
  EXPECT_NE(std::find(ids.begin(), ids.end(), "DeviceId : 0x0"), ids.end());
  auto table = screen->scanListTableView.lock();
  EXPECT_EQ(screen->heightForRowAt(*table, {0, 0}), 100.0);

  // The button's tag is an index into the presenter's gateway list: tag 1 presents a container
  // whose first child is the status card of the second gateway.
  screen->deleteButtonAction(1);
  drain();
  auto* presented = screen->presentedViewController().get();
  ASSERT_TRUE(presented);
  auto status = std::dynamic_pointer_cast<GatewayStatusViewController>(
      screen->presentedViewController()->children().empty() ? nullptr
                                                            : screen->presentedViewController()->children().front());
  ASSERT_TRUE(status);
  EXPECT_EQ(status->gateway()->uuid, screen->presenter->gatewayDeviceList[1]->uuid);
  screen->deleteButtonAction(7);  // a tag past the list does nothing
}

TEST_F(GatewayListTest, RetryWithoutAGatewayDoesNothingAndDeleteAsksFirst) {
  cacheGateways({32768});
  open();
  // The alert shows a fixed message, not the text passed in.
  screen->provisioningFailed("Provisioning failed");
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->title(), "Failed!");
  EXPECT_EQ(alert()->message, "Provision failed try again");
  ASSERT_TRUE(alert()->tapAction("Retry"));
  drain();
  // With no gateway chosen, Retry does not restart the presenter's timer.
  EXPECT_FALSE(screen->presenter->timerRunning());

  // A timed-out delete asks for confirmation, and the gateway flag is expected cleared only after
  // Delete is tapped.
  screen->deleteTimedOut();
  ASSERT_TRUE(alert());
  EXPECT_EQ(alert()->title(), "Delete Failed!");
  ASSERT_TRUE(alert()->tapAction("Delete"));
  settle();
  EXPECT_FALSE(defaults().boolean("isGatewayExist"));
}

TEST_F(GatewayListTest, ReconfigurationOpensTheWifiSetUpOfTheProvisionedGateway) {
  cacheGateways({32768});
  open();
  const auto gateway = screen->presenter->gatewayDeviceList.at(0);
  screen->presenter->gateway = gateway;  // as provisioning leaves it
  // Completion with a provisioned gateway opens Wi-Fi set-up with that same gateway and no Wi-Fi
  // device attached.
  screen->provisioningCompleted();
  drain();
  auto setUp = visible<AddNewWiFiDeviceViewController>();
  ASSERT_TRUE(setUp);
  EXPECT_EQ(setUp->gateway(), gateway);
  EXPECT_FALSE(setUp->wifiDevice());
}

}  // namespace
}  // namespace installer_test
