#pragma once
// Live status as the cloud reports it: one device's status, the gateway's
// self-diagnostics, one device frame with its addressing, and a short device
// message passed on to the Wi-Fi device screens.
#include <cstdint>
#include <optional>
#include <string>

// The gateway's self-diagnostics. GWOOS 0: the gateway is off; MP 0: it has no
// contact with the mesh devices.
struct DiagPayload {
  std::optional<int64_t> US;
  std::optional<int64_t> MP;
  std::optional<int64_t> BAS;
  std::optional<int64_t> GWOOS;
  std::optional<std::string> BLEFWV;  // the gateway's Bluetooth firmware version
};

// One device frame, under the keys of the command payload the phone sends.
struct Payload {
  std::optional<int64_t> OC;       // operation code
  std::optional<int64_t> DT;       // 1 the mesh behind the gateway, 2 a Wi-Fi fan
  std::optional<int64_t> SID;      // source id
  std::optional<std::string> DID;  // destination or device id as text
  std::optional<std::string> MAC;
  std::optional<std::string> PL;   // frame bytes as hexadecimal text
  std::optional<double> TS;        // seconds since 1970
  std::optional<std::string> P1;
  std::optional<int64_t> DTB;
  std::optional<std::string> FSID;  // the source id when it comes as text
};

struct IotHubLiveStatusResponse {
  std::optional<Payload> payload;
  std::optional<int64_t> state;
  std::optional<std::string> uuid;
  std::optional<std::string> deviceMetaUid;
  std::optional<std::string> deviceId;  // "32768" for the gateway, a MAC for a Wi-Fi fan
  std::optional<std::string> userUid;
  std::optional<int64_t> connectedTime;
  std::optional<int64_t> receivedTime;
  std::optional<int64_t> connState;  // 1 = connected
  std::optional<std::string> firmwareVersion;
  std::optional<double> diagTime;
  std::optional<DiagPayload> diagPayload;

  // What the reader starts an entry from: nothing known, connected.
  static IotHubLiveStatusResponse makeEmpty() {
    IotHubLiveStatusResponse status;
    status.connState = 1;
    return status;
  }
};

// `sourceIdNumber`/`sourceId` (and the destination pair) read one key two ways.
struct IotDeviceMessage {
  std::optional<int64_t> opCode;
  std::optional<std::string> provision1;
  std::optional<std::string> provision2;
  std::optional<std::string> payload;
  std::optional<int64_t> sourceIdNumber;
  std::optional<int64_t> destinationIdNumber;
  std::optional<std::string> sourceId;
  std::optional<std::string> destinationId;

  // What the reader starts a message from: every field absent.
  static IotDeviceMessage makeEmpty() { return {}; }
};
