#pragma once
// Where DIZMASP::newPacket hands the association frames it takes in. Each
// method does nothing by default; the mesh service installs a receiver that
// forwards to the device registry, the phone's own responder and the
// service's delegates (queuing the opcode-14 and opcode-16 reports on the main
// queue, one call per delegate that answers them). Calls come on the thread
// that delivered the frame. Frames arrive uncloaked, with MAC and TTL byte;
// for opcodes 2 to 13, 17, 20 and 23 only the opcode (and for 17, 20 and 23
// the device id) has been length-checked, so handlers check the fields they read.
#include <cstdint>

#include "platform/Bytes.hpp"
#include "platform/Value.hpp"

class DIZMASPReceiver {
 public:
  virtual ~DIZMASPReceiver() = default;

  // Opcode 0: the device hash (4 bytes, digest order), the 3-byte appearance
  // and the 9-byte short name.
  virtual void updateAppearance(const platform::Bytes& deviceHash, uint32_t appearance,
                                const platform::Bytes& shortName) {
    (void)deviceHash, (void)appearance, (void)shortName;
  }
  // Opcode 1: the device UUID (16 bytes) and the signal strength.
  virtual void createDevice(const platform::Bytes& uuid, const platform::Value& rssi) { (void)uuid, (void)rssi; }
  // Opcodes 2, 4, 6, 8, 10 and 12: a provisioner's packet to the phone as a device.
  virtual void updateSelfAssociation(const platform::Bytes& frame) { (void)frame; }
  // Opcodes 3, 5, 7, 9, 11 and 13: a device's answer to the association in progress.
  virtual void processMasp(const platform::Bytes& frame) { (void)frame; }
  // Opcode 14: the 16-byte public network key.
  virtual void didGetPublicNetworkkey(const platform::Bytes& key) { (void)key; }
  // Opcode 16: the device id and the 12 bytes Rnd0 · key check · IV check.
  virtual void didRequestKeyIvStatus(uint16_t deviceId, const platform::Bytes& signature) {
    (void)deviceId, (void)signature;
  }
  // Opcodes 17, 20, 22 and 23: re-keying traffic of the device with this id.
  virtual void updateNetworkSecurityInboundMasp(uint16_t deviceId, const platform::Bytes& frame) {
    (void)deviceId, (void)frame;
  }
};
