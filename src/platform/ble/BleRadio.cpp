/*
 * Holds the process-wide radio that new centrals pick up, guarded by a mutex. When none has been
 * set, it falls back to a radio that reports Unsupported and ignores every call. setShared()
 * replaces the held pointer. shared() fills an empty slot lazily, so the fallback is created on
 * first use and kept until the next setShared() or a singleton reset.
 */
#include "platform/ble/BleRadio.hpp"

#include <mutex>

#include "platform/Singletons.hpp"

namespace platform {
namespace {

// The radio of a machine without Bluetooth: always unsupported, does nothing.
class NoRadio final : public BleRadio {
 public:
  void attach(BleRadioListener*) override {}
  void detach(BleRadioListener*) override {}
  CentralManagerState state() const override { return CentralManagerState::Unsupported; }
  void startScan() override {}
  void stopScan() override {}
  void connect(const std::string&) override {}
  void cancelConnection(const std::string&) override {}
  void discoverServices(const std::string&) override {}
  void writeWithoutResponse(const std::string&, const BleUUID&, const BleUUID&, ByteView) override {}
  void setNotify(const std::string&, const BleUUID&, const BleUUID&, bool) override {}
  void readRSSI(const std::string&) override {}
};

struct Shared {
  std::mutex mutex;
  std::shared_ptr<BleRadio> radio;
};

Shared& shared() {
  // Both entry points go through this function, so the reset hook is registered the first time
  // either one runs.
  static Shared s;
  // A reset of the singletons forgets the radio; the next central finds none.
  static const bool registered = Singletons::registerReset("platform::BleRadio", [] { BleRadio::setShared(nullptr); });
  (void)registered;
  return s;
}

}  // namespace

void BleRadio::setShared(std::shared_ptr<BleRadio> radio) {
  std::lock_guard lock(platform::shared().mutex);
  platform::shared().radio = std::move(radio);
}

std::shared_ptr<BleRadio> BleRadio::shared() {
  std::lock_guard lock(platform::shared().mutex);
  // After a reset stores null, the next call builds a fresh NoRadio here.
  if (!platform::shared().radio) platform::shared().radio = std::make_shared<NoRadio>();
  return platform::shared().radio;
}

}  // namespace platform
