// The association wizard's screen on reports of the mesh library: which
// devices it lists, when it says nothing was found, the progress it shows,
// and what it refuses before a device is associated.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>

#include "InstallerFixture.hpp"
#include "support/CapturedLog.hpp"
#include "mesh/app/DIZDevicesManager.hpp"
#include "mesh/app/ZUZozevManager.hpp"
#include "mesh/core/MaspConstants.hpp"
#include "mesh/core/MeshServiceApi.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/ui/AlertController.hpp"
#include "setup/mesh/ElectricianVerifyViewController.hpp"
#include "platform/ui/TableView.hpp"
#include "setup/mesh/AddNewDeviceViewController.hpp"
#include "setup/mesh/ScanTableViewCell.hpp"
#include "setup/mesh/ScanViewController.hpp"

namespace installer_test {
namespace {

using platform::Bytes;

class ScanViewControllerTest : public InstallerFixture {
 protected:
  static Bytes uuidOf(uint8_t seed) {
    Bytes uuid(16);
    for (size_t i = 0; i < uuid.size(); ++i) uuid[i] = static_cast<uint8_t>(seed + 3 * i);
    return uuid;
  }
  // One advert of a device without a network: its UUID, then its appearance.
  static void advertise(uint8_t seed, const std::string& shortName) {
    auto& center = platform::NotificationCenter::defaultCenter();
    const Bytes uuid = uuidOf(seed);
    center.post(ZUZozevManager::kDidDiscoverDeviceNotification,
                {{ZUZozevManager::kDeviceUuidKey, uuid}, {ZUZozevManager::kDeviceRssiKey, -60}});
    center.post(ZUZozevManager::kDidUpdateAppearanceNotification,
                {{ZUZozevManager::kDeviceHashKey, MeshServiceApi::sharedInstance().getDeviceHashFromUuid(uuid)},
                 {ZUZozevManager::kAppearanceValueKey, 4192},
                 {ZUZozevManager::kShortNameKey, Bytes(shortName.begin(), shortName.end())}});
  }
  std::vector<std::string> rows() {
    std::vector<std::string> names;
    auto table = screen->scanListTableView.lock();
    if (!table) return names;
    for (const auto& cell : table->visibleCells())
      if (auto row = std::dynamic_pointer_cast<ScanTableViewCell>(cell))
        names.push_back(row->nameLabel.lock()->text().value_or(""));
    return names;
  }
  void open() {
    screen = ScanViewController::instantiate();
    ASSERT_TRUE(screen);
    show(screen);
  }
  std::shared_ptr<ScanViewController> screen;
};

TEST_F(ScanViewControllerTest, ListsLightsBattensAndFansOnceInTheOrderSeen) {
  open();
  EXPECT_EQ(overlay().status, "Scanning...");
  advertise(0x10, "Kas Light");
  advertise(0x20, "switch 4");
  advertise(0x30, "ceilingFAN");
  advertise(0x10, "Kas Light");  // a second advert of the same device
  advertise(0x40, "RADezarEV");
  runFor(2.0);
  drain();
  EXPECT_EQ(rows(), (std::vector<std::string>{"Kas Light", "ceilingFAN"}));
  EXPECT_EQ(DIZDevicesManager::sharedInstance().unassociatedMeshDevices().size(), 3u);
  EXPECT_FALSE(overlay().visible);

  // Later devices wait until the screen shows anew.
  advertise(0x50, "Batten 2");
  runFor(12);
  drain();
  EXPECT_EQ(rows().size(), 2u);
  EXPECT_NE(lastToast(), "No device found");
}

TEST_F(ScanViewControllerTest, NothingFoundIsSaidOnceAtTwelveSeconds) {
  open();
  advertise(0x20, "switch 4");  // seen, but not a light, batten or fan
  runFor(11.9);
  drain();
  EXPECT_FALSE(lastToast());
  runFor(0.2);
  drain();
  EXPECT_EQ(lastToast(), "No device found");
  EXPECT_TRUE(rows().empty());
}

TEST_F(ScanViewControllerTest, ProgressShowsTheTruncatedPercent) {
  open();
  auto& center = platform::NotificationCenter::defaultCenter();
  center.post(DIZDevicesManager::kAssociationProgressNotification, {{"stepsCompleted", 3}, {"totalSteps", 7}});
  drain();
  EXPECT_EQ(overlay().status, "Completed 42%");
  center.post(DIZDevicesManager::kAssociationProgressNotification, {{"stepsCompleted", 8}, {"totalSteps", 7}});
  drain();
  EXPECT_EQ(overlay().status, "Completed 42%");  // more steps than the total change nothing
}

TEST_F(ScanViewControllerTest, AddDeviceNeedsASelectionAndAnOpenCache) {
  open();
  advertise(0x10, "Kas Light");
  runFor(2.0);
  drain();
  ASSERT_TRUE(tap("Add Device"));
  EXPECT_EQ(lastToast(), "Please select at least one device");
  ASSERT_TRUE(tap("Select")) << screenText();
  EXPECT_EQ(screen->selectedDeviceIndex, 0);
  ASSERT_TRUE(screen->selectedDevice);
  // Without the cache the ids it holds are unknown: nothing is associated.
  defaults().remove("userUid");  // no cipher: the cache is not open
  ASSERT_TRUE(tap("Add Device"));
  runFor(2.1);
  drain();
  EXPECT_EQ(lastToast(), "Association failed try again");
  EXPECT_FALSE(screen->selectedDevice->isAssociated);
}

// A resources folder whose association constants are missing, or there but
// unusable: the application launches on it, the resources channel names the
// file once, and "Add Device" ends at once with the failure toast instead of
// waiting on a first step that can never be sent.
struct ConstantsCase {
  const char* name;
  std::optional<std::string> fileText;  // nothing: no file at all
  const char* logged;                   // what the resources channel says of it
};

class ScanWithoutConstantsTest : public ScanViewControllerTest, public testing::WithParamInterface<ConstantsCase> {
 protected:
  void SetUp() override {
    if (const char* dir = std::getenv("RAZAD_RESOURCES")) shipped_ = dir;
    resources_ = razad_test::makeTempDir();
    for (const auto& entry : std::filesystem::directory_iterator(shipped_))
      if (entry.path().filename() != MaspConstants::kResourceName)
        std::filesystem::copy_file(entry.path(), resources_ / entry.path().filename());
    if (GetParam().fileText) std::ofstream(resources_ / MaspConstants::kResourceName) << *GetParam().fileText;
    setenv("RAZAD_RESOURCES", resources_.c_str(), 1);
    ScanViewControllerTest::SetUp();
    resourcesLog_.emplace("resources");  // the set-up's reset put the default sink back
  }
  void TearDown() override {
    resourcesLog_.reset();
    ScanViewControllerTest::TearDown();
    setenv("RAZAD_RESOURCES", shipped_.c_str(), 1);
    razad_test::removeTree(resources_);
  }
  std::optional<razad_test::CapturedLog> resourcesLog_;
  std::filesystem::path shipped_ = RAZAD_SOURCE_DIR "/resources";
  std::filesystem::path resources_;
};

const ConstantsCase kConstantsCases[] = {
    {"missing", std::nullopt, "was not found in"},
    {"not_json", "{\"maspMacKey\": ", "could not be used: not a JSON object"},
    {"short_key", R"({"maspMacKey": "00112233", "maspCloakTable": "", "maspConfirmationPrefix": "",
                     "shortCodeAuthorisationCode": ""})",
     "could not be used: \"maspMacKey\" must be 16 bytes of hexadecimal text"},
};

void PrintTo(const ConstantsCase& row, std::ostream* out) { *out << row.name; }

TEST_P(ScanWithoutConstantsTest, AddDeviceEndsWithTheFailureToast) {
  ASSERT_FALSE(MaspConstants::sharedInstance().isLoaded());
  std::vector<std::string> said;
  for (const auto& line : resourcesLog_->lines())
    if (line.find(MaspConstants::kResourceName) != std::string::npos) said.push_back(line);
  EXPECT_EQ(said.size(), 1u);
  if (!said.empty()) {
    EXPECT_NE(said[0].find(GetParam().logged), std::string::npos) << said[0];
  }

  int progress = 0;
  auto& center = platform::NotificationCenter::defaultCenter();
  const auto token = center.addObserver(DIZDevicesManager::kAssociationProgressNotification,
                                        [&](const platform::Notification&) { ++progress; });
  open();
  advertise(0x10, "Kas Light");
  runFor(2.0);
  drain();
  ASSERT_TRUE(tap("Select")) << screenText();
  ASSERT_TRUE(tap("Add Device"));
  runFor(2.1);
  drain();
  EXPECT_EQ(lastToast(), "Association failed try again");
  EXPECT_FALSE(overlay().visible);
  EXPECT_EQ(progress, 0);
  EXPECT_TRUE(rows().empty());
  center.removeObserver(token);
}

INSTANTIATE_TEST_SUITE_P(Constants, ScanWithoutConstantsTest, testing::ValuesIn(kConstantsCases),
                         [](const testing::TestParamInfo<ConstantsCase>& info) { return std::string(info.param.name); });

TEST_F(ScanViewControllerTest, EntryHidesTheScanAndNeedsABridge) {
  auto entry = AddNewDeviceViewController::instantiate();
  ASSERT_TRUE(entry);
  show(entry);
  ASSERT_TRUE(entry->addDeviceBUtton.lock());
  EXPECT_TRUE(entry->addDeviceBUtton.lock()->isHidden());
  entry->addDeviceAction();
  drain();
  EXPECT_EQ(lastToast(), "Channel not ready");
  setReachable(false);
  ASSERT_TRUE(tap("ADD WIFI DEVICE"));
  ASSERT_TRUE(alert());
  alert()->tapAction("Fan");
  drain();
  EXPECT_EQ(lastToast(), "Ensure mobile is connected to WIFI to proceed");
  ASSERT_TRUE(tap("Add Smart Switch"));
  auto verify = visible<ElectricianVerifyViewController>();
  ASSERT_TRUE(verify);
  EXPECT_TRUE(verify->isEnableBackButton());
}

}  // namespace
}  // namespace installer_test
