#pragma once
// A simulated mesh bridge: a peripheral that advertises the mesh service
// alone and accepts connections, with the mesh service's characteristic
// pairs. It joins the packets the phone writes (first pair: a short packet
// whole to the first characteristic, a long one as its first 20 bytes there
// and the rest to the second; second pair: a long packet's first 20 bytes to
// "cont", then the rest, or a short packet whole, to "comp") and puts them on
// the mesh air. What it hears on the air it notifies to the phone on the
// second pair: a packet longer than 20 bytes as its first 20 bytes on "cont"
// and the rest on "comp", a shorter one whole on "comp".
//
// Per test: which pairs it offers and in which order, how often it
// advertises, and whether it drops the link after some writes.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/RunLoop.hpp"
#include "sim/radio/SimMeshAir.hpp"
#include "sim/radio/SimPeripheral.hpp"

namespace sim {

class SimBridge final : public SimPeripheral, public SimMeshMember {
 public:
  enum class Pairs { Both, FirstOnly, SecondOnly, BothSecondListedFirst };
  struct Write {
    platform::BleUUID characteristic;
    platform::Bytes value;
  };

  SimBridge(std::string identifier, std::string name, std::shared_ptr<SimMeshAir> air, Pairs pairs = Pairs::Both);
  ~SimBridge() override;

  // Advertises every `interval` seconds (1 s by default) while it exists.
  void startAdvertising(double intervalSeconds = 1.0);
  void stopAdvertising();
  void setManufacturerData(std::optional<platform::Bytes> data) { manufacturerData_ = std::move(data); }
  // Ends the link after `count` more writes from the phone.
  void disconnectAfterWrites(int count) { disconnectAfterWrites_ = count; }
  // Walks the bridge's signal through `rssiPerSecond`, one value a second
  // (as a user walking through the home sees it); the last value stays.
  void walk(std::vector<int> rssiPerSecond);
  // Ends the link now.
  void disconnect() { dropLink(); }

  // What the phone wrote, in order (kept while recording is on); clearing
  // forgets the joined packets too.
  const std::vector<Write>& writes() const { return writes_; }
  void clearWrites() {
    writes_.clear();
    fromPhone_.clear();
  }
  void setRecordWrites(bool on) { recordWrites_ = on; }
  size_t writeCount() const { return writeCount_; }
  // Whole packets joined from the phone's writes and put on the air.
  const std::vector<platform::Bytes>& packetsFromPhone() const { return fromPhone_; }
  // Packets notified to the phone.
  size_t packetsToPhone() const { return toPhone_; }

  // Sends a packet to the phone as if heard on the air.
  void notifyPacket(const platform::Bytes& packet);

  // SimPeripheral
  std::vector<platform::GattServiceInfo> gatt() const override;
  void didConnect() override;
  void didDisconnect() override;
  void didWrite(const platform::BleUUID& service, const platform::BleUUID& characteristic,
                platform::ByteView value) override;
  // SimMeshMember
  void receiveFromAir(const platform::Bytes& packet) override;

 private:
  void packetFromPhone(platform::Bytes packet);

  std::shared_ptr<SimMeshAir> air_;
  Pairs pairs_;
  std::shared_ptr<platform::Timer> advertTimer_;
  std::shared_ptr<platform::Timer> walkTimer_;
  std::vector<int> walk_;
  size_t walkStep_ = 0;
  std::optional<platform::Bytes> manufacturerData_;
  std::optional<platform::Bytes> pendingFirstPart_;   // first pair: waiting for the second characteristic
  std::optional<platform::Bytes> pendingContPart_;    // second pair: waiting for "comp"
  int disconnectAfterWrites_ = -1;
  bool recordWrites_ = true;
  size_t writeCount_ = 0;
  size_t toPhone_ = 0;
  std::vector<Write> writes_;
  std::vector<platform::Bytes> fromPhone_;
};

}  // namespace sim
