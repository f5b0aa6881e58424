#pragma once
// The large object transfer model, Bluetooth only: announce a large object
// to a device (0x1A, sent once with TTL 0), derive the object's service
// identifier and signature from the announcement's ten parameter bytes
// (SHA-256: identifier = bytes 24-31 with bit 7 of the first cleared,
// signature = bytes 16-23), send interests carrying a service identifier
// (0xEF30, most significant byte first), and report the announcements and
// interests devices send (a received identifier is least significant byte
// first). No message carries a TID; nothing is awaited. Main thread only.
#include <cstdint>
#include <optional>

#include "mesh/models/ModelApi.hpp"

// The dictionary of one entry an announcement yields: identifier -> signature.
struct LargeObjectServiceId {
  platform::Bytes serviceId;  // 8 bytes
  platform::Bytes signature;  // 8 bytes
  bool operator==(const LargeObjectServiceId&) const = default;
};

class LargeObjectTransferModelApiDelegate {
 public:
  virtual ~LargeObjectTransferModelApiDelegate() = default;
  virtual void didGetInterest(uint16_t /*deviceId*/, const platform::Bytes& /*interest*/) {}
  virtual void didGetAnnouncement(uint16_t /*deviceId*/, uint16_t /*companyCode*/, uint8_t /*platformType*/,
                                  uint8_t /*typeEncoding*/, uint8_t /*imageType*/, uint8_t /*size*/,
                                  const platform::Bytes& /*objectVersion*/, uint16_t /*targetDestination*/,
                                  const LargeObjectServiceId& /*serviceID*/) {}
};

class LargeObjectTransferModelApi : public ModelApi<LargeObjectTransferModelApiDelegate> {
 public:
  static LargeObjectTransferModelApi& sharedInstance();
  LargeObjectTransferModelApi() : ModelApi("Large Object Transfer", "large_object_transfer") {}

  void handleResponse(const platform::Bytes& payload, uint16_t deviceId) override;

  // `objectVersion` is 3 bytes: major, minor, revision (packed into 6, 4 and
  // 6 bits). Nothing on the cloud bearer.
  std::optional<LargeObjectServiceId> announceRequest(uint16_t deviceId, unsigned companyCode, unsigned platformType,
                                                      unsigned typeEncoding, unsigned imageType, unsigned size,
                                                      const platform::Bytes& objectVersion,
                                                      unsigned targetDestination, FailureBlock failure);
  // The 16-byte service UUID: the signature, then the identifier.
  static platform::Bytes computeServiceUUID(const platform::Bytes& serviceId, const platform::Bytes& signature);
  void interestRequest(uint16_t deviceId, uint64_t serviceId);
  // The identifier and signature of an announcement's parameter bytes.
  static LargeObjectServiceId serviceIdentity(platform::ByteView parameters);
};
