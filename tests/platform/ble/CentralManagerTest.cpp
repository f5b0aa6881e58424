// The central's states, scanning, links and GATT operations over a radio
// that the test drives by hand.
#include <gtest/gtest.h>

#include "platform/RunLoop.hpp"
#include "platform/ble/CentralManager.hpp"
#include "support/AppTest.hpp"

namespace {

using namespace platform;

// Records what the central asks; the test reports events through `listener`.
class FakeRadio : public BleRadio {
 public:
  // Set by attach when the central is created. Tests call its radioDid... methods to play radio
  // events, and it is null again after detach.
  BleRadioListener* listener = nullptr;
  // PoweredOn, so the first drain in a test leaves the central powered on.
  CentralManagerState current = CentralManagerState::PoweredOn;
  // Each request to the radio, stored as text such as "connect A", so tests can count requests or
  // check the last one.
  std::vector<std::string> calls;
  // The bytes of each write without response, copied out of the view into owned Bytes.
  std::vector<Bytes> written;

  void attach(BleRadioListener* l) override { listener = l; }
  // The listener is cleared only if it is the one attached, but "detach" is recorded either way.
  void detach(BleRadioListener* l) override {
    if (listener == l) listener = nullptr;
    calls.push_back("detach");
  }
  CentralManagerState state() const override { return current; }
  void startScan() override { calls.push_back("startScan"); }
  void stopScan() override { calls.push_back("stopScan"); }
  void connect(const std::string& id) override { calls.push_back("connect " + id); }
  void cancelConnection(const std::string& id) override { calls.push_back("cancel " + id); }
  void discoverServices(const std::string& id) override { calls.push_back("discover " + id); }
  void writeWithoutResponse(const std::string& id, const BleUUID& s, const BleUUID& c, ByteView v) override {
    calls.push_back("write " + id + " " + s.uuidString() + " " + c.uuidString());
    written.emplace_back(v.begin(), v.end());
  }
  void setNotify(const std::string& id, const BleUUID&, const BleUUID& c, bool on) override {
    calls.push_back("notify " + id + " " + c.uuidString() + (on ? " on" : " off"));
  }
  void readRSSI(const std::string& id) override { calls.push_back("rssi " + id); }
};

// One object acts as delegate for both the central and its peripherals. Each callback is logged as
// a short string that tests compare whole, and seen keeps every peripheral handed out so tests can
// compare object identity.
struct Events : CentralManagerDelegate, PeripheralDelegate {
  std::vector<std::string> log;
  std::vector<std::shared_ptr<Peripheral>> seen;
  void centralManagerDidUpdateState(CentralManager& c) override {
    // The state is logged as its integer: the tests expect 5 after PoweredOn and 4 after
    // PoweredOff.
    log.push_back("state " + std::to_string(static_cast<int>(c.state())));
  }
  void didDiscoverPeripheral(CentralManager&, const std::shared_ptr<Peripheral>& p, const AdvertisementData&,
                             int rssi) override {
    seen.push_back(p);
    log.push_back("adv " + p->identifier() + " " + std::to_string(rssi));
  }
  void didConnectPeripheral(CentralManager&, const std::shared_ptr<Peripheral>& p) override {
    log.push_back("connected " + p->identifier());
  }
  void didFailToConnectPeripheral(CentralManager&, const std::shared_ptr<Peripheral>& p,
                                  const std::optional<Error>& e) override {
    // -1 stands for a failure that carried no error.
    log.push_back("failed " + p->identifier() + " " + std::to_string(e ? e->code : -1));
  }
  void didDisconnectPeripheral(CentralManager&, const std::shared_ptr<Peripheral>& p,
                               const std::optional<Error>& e) override {
    // An error marks a lost link; no error marks one the central itself cancelled.
    log.push_back("disconnected " + p->identifier() + (e ? " lost" : " cancelled"));
  }
  void didDiscoverServices(Peripheral& p, const std::optional<Error>& e) override {
    log.push_back("services " + std::to_string(p.services().size()) + (e ? " error" : ""));
  }
  void didDiscoverCharacteristicsForService(Peripheral&, Service& s, const std::optional<Error>&) override {
    log.push_back("characteristics " + s.uuid().uuidString() + " " + std::to_string(s.characteristics().size()));
  }
  void didUpdateNotificationStateForCharacteristic(Peripheral&, Characteristic& c, const std::optional<Error>&) override {
    log.push_back(std::string("notifying ") + (c.isNotifying() ? "yes" : "no"));
  }
  void didUpdateValueForCharacteristic(Peripheral&, Characteristic& c, const std::optional<Error>&) override {
    log.push_back("value " + toHex(c.value()));
  }
  void didReadRSSI(Peripheral&, int rssi, const std::optional<Error>&) override {
    log.push_back("rssi " + std::to_string(rssi));
  }
  void peripheralDidUpdateRSSI(Peripheral&, const std::optional<Error>& e) override {
    log.push_back(std::string("rssi updated") + (e ? " error" : ""));
  }
};

class CentralManagerTest : public razad_test::AppTest {
 protected:
  void SetUp() override {
    razad_test::AppTest::SetUp();
    // Each test gets a fresh radio, and create attaches the new central to it.
    radio = std::make_shared<FakeRadio>();
    central = CentralManager::create(&events, radio);
  }
  // Sends an advertisement straight through the listener, named "name <id>" and listing FEF1
  // unless other services are given. It reaches the delegate only while a scan is running and the
  // filter allows it.
  void advertise(const std::string& id, int rssi, std::vector<BleUUID> services = {BleUUID("FEF1")}) {
    AdvertisementData data;
    data.serviceUUIDs = std::move(services);
    radio->listener->radioDidReceiveAdvertisement(id, "name " + id, data, rssi);
  }
  // Brings a peripheral to Connected: the advertisement makes the central know it, then connect is
  // asked and the radio reports success. The tests start a scan before calling this, and the
  // delegate is set last, so only later peripheral events are logged.
  std::shared_ptr<Peripheral> connected(const std::string& id) {
    advertise(id, -50);
    auto p = central->peripheral(id);
    central->connect(p);
    radio->listener->radioDidConnect(id);
    p->setDelegate(&events);
    return p;
  }

  Events events;
  std::shared_ptr<FakeRadio> radio;
  std::shared_ptr<CentralManager> central;
};

TEST_F(CentralManagerTest, FirstStateArrivesOnTheMainQueueAndPowerLossEndsLinks) {
  // The radio is already powered on, but the central reports Unknown until drain runs the main
  // queue and delivers the state.
  EXPECT_EQ(central->state(), CentralManagerState::Unknown);
  drain();
  EXPECT_EQ(central->state(), CentralManagerState::PoweredOn);
  EXPECT_EQ(events.log, std::vector<std::string>{"state 5"});
  central->scanForPeripherals(std::nullopt);
  auto p = connected("A");
  // Power loss ends the link and the scan straight away, without waiting for the main queue.
  radio->listener->radioDidUpdateState(CentralManagerState::PoweredOff);
  EXPECT_EQ(p->state(), PeripheralState::Disconnected);
  EXPECT_FALSE(central->isScanning());
  EXPECT_EQ(events.log.back(), "state 4");
  central->scanForPeripherals(std::nullopt);  // not powered on: nothing
  EXPECT_FALSE(central->isScanning());
}

TEST_F(CentralManagerTest, ScanningWithAndWithoutDuplicatesAndAServiceFilter) {
  drain();
  // No scan is running, so this advertisement never reaches seen.
  advertise("A", -40);  // not scanning yet
  central->scanForPeripherals(std::nullopt);
  advertise("A", -41);
  advertise("A", -42);
  advertise("B", -43);
  // Without duplicates, A's second advertisement is dropped: only A at -41 and B at -43 arrive,
  // giving 2.
  EXPECT_EQ(events.seen.size(), 2u);
  central->scanForPeripherals(std::nullopt, {.allowDuplicates = true});
  advertise("A", -44);
  advertise("A", -45);
  EXPECT_EQ(events.seen.size(), 4u);
  // seen[0] and seen[2] are both A and hold the same shared_ptr.
  EXPECT_EQ(events.seen[0], events.seen[2]);  // one object per peripheral
  EXPECT_EQ(events.seen[0]->name(), "name A");
  // With the 180D filter, A (FEF1 only) is dropped and C, which lists both, gets through: the
  // count goes from 4 to 5.
  central->scanForPeripherals(std::vector<BleUUID>{BleUUID("180D")}, {.allowDuplicates = true});
  advertise("A", -46);
  advertise("C", -47, {BleUUID("180D"), BleUUID("FEF1")});
  EXPECT_EQ(events.seen.size(), 5u);
  central->stopScan();
  advertise("C", -48, {BleUUID("180D")});
  EXPECT_EQ(events.seen.size(), 5u);
  // Three scanForPeripherals calls lead to one startScan: later calls change only the filter and
  // the duplicate setting.
  EXPECT_EQ(std::count(radio->calls.begin(), radio->calls.end(), "startScan"), 1);
  EXPECT_EQ(std::count(radio->calls.begin(), radio->calls.end(), "stopScan"), 1);
}

TEST_F(CentralManagerTest, ConnectCancelAndLostLinks) {
  drain();
  central->scanForPeripherals(std::nullopt);
  advertise("A", -50);
  auto p = central->peripheral("A");
  central->connect(p);
  EXPECT_EQ(p->state(), PeripheralState::Connecting);
  // A connect while the peripheral is Connecting does not reach the radio.
  central->connect(p);  // already on its way: asked once
  radio->listener->radioDidConnect("A");
  EXPECT_EQ(p->state(), PeripheralState::Connected);
  central->cancelPeripheralConnection(p);
  EXPECT_EQ(p->state(), PeripheralState::Disconnecting);
  radio->listener->radioDidDisconnect("A", true);
  EXPECT_EQ(p->state(), PeripheralState::Disconnected);
  central->connect(p);
  radio->listener->radioDidFailToConnect("A");
  central->connect(p);
  radio->listener->radioDidConnect("A");
  radio->listener->radioDidDisconnect("A", false);
  // The three requests come from the first connect, the connect after the cancelled link and the
  // connect after the failure.
  EXPECT_EQ(std::count(radio->calls.begin(), radio->calls.end(), "connect A"), 3);
  std::vector<std::string> tail(events.log.end() - 5, events.log.end());
  // The central reports a failed connection with error code 10.
  EXPECT_EQ(tail, (std::vector<std::string>{"connected A", "disconnected A cancelled", "failed A 10", "connected A",
                                            "disconnected A lost"}));
}

TEST_F(CentralManagerTest, DiscoveryWritesNotificationsAndRssi) {
  drain();
  central->scanForPeripherals(std::nullopt);
  auto p = connected("A");
  BleUUID mesh("FEF1"), cont("C4EDC000-9DAF-11E3-8003-00025B000B00"), comp("C4EDC000-9DAF-11E3-8004-00025B000B00");
  p->discoverServices();
  EXPECT_EQ(radio->calls.back(), "discover A");
  // The radio reports two services: 180A with no characteristics, and FEF1 with one notifying and
  // one write-without-response characteristic.
  radio->listener->radioDidDiscoverServices(
      "A", {{BleUUID("180A"), {}}, {mesh, {{cont, kPropertyNotify}, {comp, kPropertyWriteWithoutResponse}}}}, true);
  ASSERT_EQ(p->services().size(), 2u);
  auto service = p->services()[1];
  // Asks for comp only; the result arrives on the main queue, so it shows only after drain, with
  // one characteristic.
  p->discoverCharacteristics(std::vector<BleUUID>{comp}, service);
  // rfind with position 0 is a prefix test: the last log entry is still the services one.
  EXPECT_TRUE(events.log.back().rfind("services", 0) == 0);  // the characteristics come later
  drain();
  EXPECT_EQ(events.log.back(), "characteristics FEF1 1");
  // nullopt asks for all characteristics, which brings cont in as well, giving 2.
  p->discoverCharacteristics(std::nullopt, service);
  drain();
  ASSERT_EQ(service->characteristics().size(), 2u);
  auto compChar = service->characteristic(comp);

  // The write reaches the radio with the peripheral id and the service and characteristic UUIDs,
  // and its bytes unchanged.
  p->writeValue(Bytes{1, 2, 3}, *compChar, Peripheral::WriteType::WithoutResponse);
  EXPECT_EQ(radio->calls.back(), "write A FEF1 C4EDC000-9DAF-11E3-8004-00025B000B00");
  EXPECT_EQ(radio->written.back(), (Bytes{1, 2, 3}));

  p->setNotifyValue(true, *service->characteristic(cont));
  // isNotifying turns on only when the radio confirms the change, not when setNotifyValue is
  // called.
  radio->listener->radioDidUpdateNotificationState("A", mesh, cont, true, true);
  EXPECT_TRUE(service->characteristic(cont)->isNotifying());
  // The value is stored on the characteristic and logged as lowercase hex.
  radio->listener->radioDidUpdateValue("A", mesh, cont, Bytes{0xAB, 0xCD});
  EXPECT_EQ(service->characteristic(cont)->value(), (Bytes{0xAB, 0xCD}));
  EXPECT_EQ(events.log.back(), "value abcd");

  // A read is reported twice, the older callback second; a failed one with its error.
  p->readRSSI();
  radio->listener->radioDidReadRSSI("A", -71, true);
  radio->listener->radioDidReadRSSI("A", 0, false);
  // Each read gives a didReadRSSI entry followed by a peripheralDidUpdateRSSI entry; the failed
  // read reports 0 together with its error.
  EXPECT_EQ(std::vector<std::string>(events.log.end() - 4, events.log.end()),
            (std::vector<std::string>{"rssi -71", "rssi updated", "rssi 0", "rssi updated error"}));

  // A link that ended takes its services; operations then do nothing.
  radio->listener->radioDidDisconnect("A", false);
  EXPECT_TRUE(p->services().empty());
  // The request count is noted so the test can show that none of the three operations below
  // reaches the radio.
  size_t calls = radio->calls.size();
  p->writeValue(Bytes{1}, *compChar, Peripheral::WriteType::WithoutResponse);
  p->readRSSI();
  p->discoverServices();
  EXPECT_EQ(radio->calls.size(), calls);
}

TEST_F(CentralManagerTest, ReleasedCentralLeavesTheRadio) {
  drain();
  // Releasing the only reference to the central detaches it from the radio.
  central.reset();
  EXPECT_EQ(radio->listener, nullptr);
  EXPECT_EQ(radio->calls.back(), "detach");
}

}  // namespace
