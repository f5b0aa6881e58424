// The binary form of model messages: every row of the message table (opcode,
// field offsets and widths, transaction byte, total length) written and read
// back, the byte vectors of the format, the refusals, and a round trip of
// every catalogue message.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "CatalogueSamples.hpp"
#include "mesh/actions/ZUZOzevAction.hpp"
#include "mesh/actions/ZUZOzevActionToMCP.hpp"

namespace {

using platform::Bytes;
using platform::Value;

// Parses the hex text into bytes. A parse failure marks the running test as failed and names the
// input, but the function still returns whatever bytes it holds.
Bytes bytesOfHex(const std::string& hex) {
  Bytes b;
  EXPECT_TRUE(platform::fromHex(hex, b)) << hex;
  return b;
}

// Prints "nil" for a refused message, so a refusal compares as an ordinary string against the
// expected hex.
std::string hexOf(const std::optional<Bytes>& b) { return b ? platform::toHex(*b) : "nil"; }

// Builds an action that holds exactly the given parameters and nothing else.
ZUZOzevAction actionWith(Value::Map parameters) {
  ZUZOzevAction a;
  a.setParameters(std::move(parameters));
  return a;
}

// The message table of the format, written out independently of the code:
// "offset:Key:width" per field, ":d" for data, ":n" for an enumeration name.
struct LayoutRow {
  // The "ID" parameter that picks this row of the message table.
  int id;
  uint16_t opcode;
  // Fields in byte order as "offset:Key:width[:kind]", read by parseFields. An empty string means
  // the opcode and header are the whole message.
  const char* fields;
  // When set, one trailing byte written as 0 follows the last field.
  bool transaction;
  // Total bytes, counting the two-byte destination and the opcode. Example: row 47 has destination
  // 0–1, opcode 89 01 at 2–3, State at 4 and the transaction byte at 5, so 6 bytes.
  size_t length;
};

// Opcodes of 0x80 and above take two bytes, so their first field sits at offset 4; smaller opcodes
// put it at offset 3. IDs not listed here (such as 9, 10, 15–17 and 32) are covered by the later
// tests.
const LayoutRow kFixedRows[] = {
    {0, 0x1A, "3:CompanyCode:2 5:TypeEncoding:2 7:Size:1 8:ObjectVersion:3:d 11:TargetDestination:2", false, 13},
    {1, 0x62, "3:BeaconType:1:n", true, 5},
    {2, 0x64, "", true, 4},
    {3, 0x60, "3:BeaconType:1:n 4:BeaconInterval:1 5:MeshInterval:2 7:MeshTime:1 8:TXPower:1", true, 10},
    {4, 0x68, "3:PayloadType:1:n", false, 4},
    {5, 0x67, "3:PayloadType:1:n 4:AckOrNack:2 6:PayloadID:2", false, 8},
    {6, 0x6E, "", true, 4},
    {7, 0x22, "3:Type:2 5:RepeatInterval:1", true, 7},
    {8, 0x20, "3:FirstType:2", true, 6},
    {11, 0x23, "3:Type:2", true, 6},
    {12, 0x27, "3:Type:2 5:Type2:2", true, 8},
    {13, 0x30, "3:FirstType:2", true, 6},
    {14, 0x34, "3:Type:2", true, 6},
    {18, 0x8200, "4:ArbitraryData:4:d 8:RspTTL:1", false, 9},
    {19, 0xEF05,
     "4:NumeratorHighTrafficNeighRatio:1 5:NumeratorNormalTrafficNeighRatio:1 6:DenominatorTrafficNeighRatio:1 "
     "7:NormalGoalValue:1 8:HighGoalValue:1 9:CurrentScanDutyCycle:1 10:AckRequest:1:n",
     true, 12},
    {20, 0xEF02, "4:MissingReplyParts:4", false, 8},
    {21, 0xEF01,
     "4:TransmissionRateAndTxPower:2 6:NumAudibleNeighbours:1 7:AverageNumNeighbours:1 8:ScanDutyCycle:1 "
     "9:BatteryState:1",
     false, 10},
    {22, 0xEF10, "4:ExtensionHash:6:d 10:ProposedOpCode:2 12:Range:1", false, 13},
    {23, 0x75, "3:Interval:2", true, 6},
    {24, 0x76, "", true, 4},
    {25, 0x8400, "4:AttractAttention:1:n 5:Duration:2", true, 8},
    {26, 0x8100, "4:BearerRelayActive:2:n 6:BearerEnabled:2:n 8:BearerPromiscuous:2:n", true, 11},
    {27, 0x8101, "", true, 5},
    {28, 0x0D, "3:Model:1", true, 5},
    {29, 0x0F, "3:Model:1 4:GroupIndex:1 5:Instance:1 6:GroupID:2", true, 9},
    {30, 0x10, "3:Model:1 4:GroupIndex:1", true, 6},
    {31, 0x8300, "", true, 5},
    {33, 0x01, "3:Interval:2 5:ActiveAfterTime:2", true, 8},
    {34, 0x13, "", true, 4},
    {35, 0x05, "3:DeviceHash:8:d 11:DeviceID:2", false, 13},
    {36, 0x09, "", true, 4},
    {37, 0x06, "3:TxInterval:2 5:TxDuration:2 7:RxDutyCycle:1 8:TxPower:1 9:TimeToLive:1", true, 11},
    {38, 0x03, "3:LastSequenceNumber:3:d", false, 6},
    {39, 0x0B, "3:Info:1:n", true, 5},
    {40, 0x12, "3:TxQueueSize:1 4:RelayRepeatCount:1 5:DeviceRepeatCount:1", true, 7},
    {41, 0x04, "3:Signature:8:d", false, 11},
    {42, 0x07, "", true, 4},
    {43, 0x40,
     "3:Interval:2 5:SideEffects:2:n 7:ToDestinationID:2 9:TxPower:1 10:NumAnnounces:1 11:AnnounceInterval:1", true,
     13},
    {44, 0x41, "", true, 4},
    {45, 0x8903, "", true, 5},
    {46, 0x8902, "", false, 4},
    {47, 0x8901, "4:State:1:n", true, 6},
    {48, 0x8900, "4:State:1:n", false, 5},
    {49, 0x8904, "", true, 5},
    {50, 0x78, "", true, 4},
    {51, 0x7A, "", true, 4},
    {52, 0x44, "3:DeviceID:2", true, 6},
    {53, 0x48,
     "3:Zone0RssiThreshold:1 4:Zone1RssiThreshold:1 5:Zone2RssiThreshold:1 6:CacheDeleteInterval:2 8:DelayOffset:1 "
     "9:DelayFactor:1 10:ReportDest:2",
     false, 12},
    {54, 0xEF40, "4:Flag:2 6:Mode:1 7:RSSI:1 8:RSSIBIN:1", false, 9},
    {55, 0xEF41, "4:Flag:2", true, 7},
    {56, 0x8A06, "4:ColorTemperature:2 6:TempDuration:2", true, 9},
    {57, 0x8A0C, "", true, 5},
    {58, 0x8A03, "4:Level:1 5:Red:1 6:Green:1 7:Blue:1 8:ColorDuration:2", true, 11},
    {59, 0x8A02, "4:Level:1 5:Red:1 6:Green:1 7:Blue:1 8:ColorDuration:2", false, 10},
    {60, 0x8A0A, "4:Level:1 5:Duration:2", true, 8},
    {61, 0x8A0B, "4:Level:1 5:Duration:2", false, 7},
    {62, 0x8A01, "4:Level:1", true, 6},
    {63, 0x8A00, "4:Level:1", false, 5},
    {64, 0x8A07, "", true, 5},
    {65, 0x8A05, "4:Power:1:n 5:Level:1 6:LevelDuration:2 8:Sustain:2 10:Decay:2", true, 13},
    {66, 0x8A04, "4:Power:1:n 5:Level:1 6:LevelDuration:2 8:Sustain:2 10:Decay:2", false, 12},
};

// A name of each enumerated field with a non-zero number, to see it written.
const std::map<std::string, std::pair<const char*, uint32_t>> kNames = {
    {"BeaconType", {"Lumicast", 5}},         {"PayloadType", {"LTE_Direct", 4}},
    {"AckRequest", {"True", 1}},             {"AttractAttention", {"True", 1}},
    {"BearerRelayActive", {"Udp_Ip_6", 3}},  {"BearerEnabled", {"Tcp_Ip", 4}},
    {"BearerPromiscuous", {"Wifi_Beacon_Bearer", 5}}, {"Info", {"LastETag", 6}},
    {"SideEffects", {"Human", 4}},           {"State", {"OnFromStandby", 3}},
    {"Power", {"Standby", 2}},
};

struct Field {
  size_t offset;
  std::string key;
  size_t width;
  // The parser leaves 'u' unless a fourth part is given.
  char kind;  // 'u' number, 'd' data, 'n' name
};

// Splits the text on whitespace into items, then each item on ':'. For example,
// "8:ObjectVersion:3:d" gives offset 8, key ObjectVersion, width 3 and kind 'd'. Empty text gives
// no fields, and stoul throws on a non-numeric offset or width.
std::vector<Field> parseFields(const std::string& text) {
  std::vector<Field> fields;
  std::istringstream in(text);
  std::string item;
  while (in >> item) {
    Field f{0, "", 0, 'u'};
    std::istringstream parts(item);
    std::string offset, width, kind;
    std::getline(parts, offset, ':');
    std::getline(parts, f.key, ':');
    std::getline(parts, width, ':');
    std::getline(parts, kind, ':');
    f.offset = std::stoul(offset);
    f.width = std::stoul(width);
    // Only the first character of the kind part counts.
    if (!kind.empty()) f.kind = kind[0];
    fields.push_back(f);
  }
  return fields;
}

TEST(ZUZOzevActionToMCP, EveryTableRowWritesAndReadsItsLayout) {
  for (const auto& row : kFixedRows) {
    SCOPED_TRACE(testing::Message() << "ID " << row.id);
    auto fields = parseFields(row.fields);
    // 0xBEEF must come out little-endian as EF BE in bytes 0 and 1, which the checks further down
    // assert.
    Value::Map p{{"ID", row.id}, {"destinationDeviceId", 0xBEEF}};
    std::map<std::string, Value> expectedBack;
    for (size_t i = 0; i < fields.size(); ++i) {
      const Field& f = fields[i];
      // Distinct bytes per field: 0x10*(i+1), then +1, +2, ...
      uint32_t number = 0;
      Bytes data;
      // For field i = 0 the bytes are 0x10, 0x11, 0x12 and 0x13, so number is 0x13121110 in
      // little-endian order. Each field gets its own run of bytes, so a misplaced field shows up.
      for (size_t k = 0; k < 4; ++k) number |= static_cast<uint32_t>(0x10 * (i + 1) + k) << (8 * k);
      // Two bytes more than the field holds, so any truncation is visible.
      for (size_t k = 0; k < f.width + 2; ++k) data.push_back(static_cast<uint8_t>(0x10 * (i + 1) + k));
      if (f.kind == 'u') {
        p[f.key] = number;
        // Width 4 is handled apart because 1u << 32 is undefined. For width 2 the mask keeps
        // 0x1110 of 0x13121110.
        expectedBack[f.key] = f.width == 4 ? number : number & ((1u << (8 * f.width)) - 1);
      } else if (f.kind == 'd') {
        p[f.key] = data;  // longer than the field: only its first bytes are written
        expectedBack[f.key] = Bytes(data.begin(), data.begin() + f.width);
      } else {
        p[f.key] = kNames.at(f.key).first;
        expectedBack[f.key] = kNames.at(f.key).first;
      }
    }
    auto mcp = ZUZOzevActionToMCP::buildMCP(actionWith(p));
    ASSERT_TRUE(mcp);
    ASSERT_EQ(mcp->size(), row.length);
    EXPECT_EQ((*mcp)[0], 0xEF);
    EXPECT_EQ((*mcp)[1], 0xBE);
    // A two-byte opcode is written high byte first. For example, 0x8901 becomes 89 01, while the
    // destination goes low byte first.
    if (row.opcode >= 0x80) {
      EXPECT_EQ((*mcp)[2], row.opcode >> 8);
      EXPECT_EQ((*mcp)[3], row.opcode & 0xFF);
    } else {
      EXPECT_EQ((*mcp)[2], row.opcode);
    }
    // end tracks where the next field must begin, so each layout is proven contiguous with no
    // gaps.
    size_t end = row.opcode >= 0x80 ? 4 : 3;
    for (size_t i = 0; i < fields.size(); ++i) {
      const Field& f = fields[i];
      EXPECT_EQ(f.offset, end) << f.key << " follows the field before it";
      for (size_t k = 0; k < f.width; ++k) {
        // A name field writes its enumeration number in the first byte and zeros after it. For
        // example, BearerEnabled "Tcp_Ip" at width 2 gives 04 00. Number and data fields both
        // reproduce the 0x10*(i+1)+k pattern, low byte first.
        uint8_t expected = f.kind == 'n' ? static_cast<uint8_t>(k == 0 ? kNames.at(f.key).second : 0)
                                         : static_cast<uint8_t>(0x10 * (i + 1) + k);
        EXPECT_EQ((*mcp)[f.offset + k], expected) << f.key << " byte " << k;
      }
      end = f.offset + f.width;
    }
    if (row.transaction) {
      EXPECT_EQ(mcp->back(), 0) << "transaction byte";
    }
    // For row 0, the last field starts at 11 with width 2, giving 13, and there is no transaction
    // byte.
    EXPECT_EQ(end + (row.transaction ? 1 : 0), row.length);

    auto back = ZUZOzevActionToMCP::decodeMeshActionMCP(*mcp);
    ASSERT_TRUE(back);
    const auto& q = back->parameters();
    EXPECT_EQ(q.at("ID"), Value(row.id));
    EXPECT_EQ(q.at("destinationDeviceId"), Value(0xBEEF));
    // Besides the fields, the decoded map holds ID, destinationDeviceId, modelname and
    // messagename, as the byte vectors below show.
    EXPECT_EQ(q.size(), 4 + fields.size());
    for (const auto& [key, value] : expectedBack) EXPECT_EQ(q.at(key), value) << key;

    // One byte short of the layout is refused, never read past.
    EXPECT_FALSE(ZUZOzevActionToMCP::decodeMeshActionMCP(platform::ByteView(*mcp).first(mcp->size() - 1)));
  }
}

TEST(ZUZOzevActionToMCP, ByteVectors) {
  const auto standby = ZUZOzevActionToMCP::buildMCP(
      actionWith({{"ID", 47}, {"destinationDeviceId", 0x8001}, {"State", "Standby"}}));
  // Reads as destination 0x8001 low byte first (01 80), opcode 89 01, Standby as 02, then the
  // transaction byte.
  EXPECT_EQ(hexOf(standby), "0180890102" "00");
  // ID 63 has opcode 8A 00 and no transaction byte. Level 200 is c8.
  EXPECT_EQ(hexOf(ZUZOzevActionToMCP::buildMCP(actionWith({{"ID", 63}, {"destinationDeviceId", 5}, {"Level", 200}}))),
            "05008a00c8");
  // The names are written as 2-byte numbers: Le_Gatt_Server 01 00, Udp_Ip_4 02 00,
  // Wifi_Beacon_Bearer 05 00, then the transaction byte.
  EXPECT_EQ(hexOf(ZUZOzevActionToMCP::buildMCP(
                actionWith({{"ID", 26},
                            {"destinationDeviceId", 1},
                            {"BearerRelayActive", "Le_Gatt_Server"},
                            {"BearerEnabled", "Udp_Ip_4"},
                            {"BearerPromiscuous", "Wifi_Beacon_Bearer"}}))),
            "0100810001000200050000");
  // The octets follow opcode 0x73 directly, with no length byte and no transaction byte.
  EXPECT_EQ(hexOf(ZUZOzevActionToMCP::buildMCP(
                actionWith({{"ID", 17}, {"destinationDeviceId", 2}, {"DatagramOctets", Bytes{1, 2, 3, 4, 5}}}))),
            "0200730102030405");
  // A missing number, the destination included, is written as 0.
  EXPECT_EQ(hexOf(ZUZOzevActionToMCP::buildMCP(actionWith({{"ID", 60}}))), "00008a0a00000000");
  // Numbers are cut to their field's width.
  EXPECT_EQ(hexOf(ZUZOzevActionToMCP::buildMCP(actionWith({{"ID", 63}, {"destinationDeviceId", 0x12345}, {"Level", -1}}))),
            "45238a00ff");

  // Decoding adds the model and message names. 0x8001 reads back as 32769.
  auto read = ZUZOzevActionToMCP::decodeMeshActionMCP(bytesOfHex("018089010200"));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->parameters(), (Value::Map{{"destinationDeviceId", 32769},
                                            {"ID", 47},
                                            {"modelname", "power"},
                                            {"messagename", "set_state"},
                                            {"State", "Standby"}}));
  // A state number outside the table: every key but "State".
  auto unknownState = ZUZOzevActionToMCP::decodeMeshActionMCP(bytesOfHex("018089010900"));
  // A state byte of 09 still decodes, with only the State key left out.
  ASSERT_TRUE(unknownState);
  EXPECT_FALSE(unknownState->parameters().count("State"));
  EXPECT_EQ(unknownState->parameters().size(), 4u);
}

TEST(ZUZOzevActionToMCP, SensorValuesAndOctetsRunToTheEnd) {
  // t and h supply the encoded sensor bytes shown beside them. The cases below compare only those
  // bytes.
  auto t = *DIZsensorValue::initWithInternalAirTemperature(293.15);  // 01 00 A5 24
  auto h = *DIZsensorValue::initWithExternalHumidity(50);             // 05 00 32
  struct Case {
    ZUZOzevAction action;
    const char* bytes;
  };
  // Acknowledged variants use a separate opcode plus a transaction byte: sensor write 0x25 or
  // 0x26, actuator set 0x33 or 0x32. Absent sensor values and empty or null octets add no bytes.
  // The watchdog message has opcode 00, then the response size, then its data.
  const Case cases[] = {
      {ZUZOzevAction::initWithSensorWriteValue(9, t, h, true), "090025" "0100a524" "050032" "00"},
      {ZUZOzevAction::initWithSensorWriteValue(9, t, h, false), "090026" "0100a524" "050032"},
      {ZUZOzevAction::initWithSensorWriteValue(9, t, std::nullopt, true), "090025" "0100a524" "00"},
      {ZUZOzevAction::initWithSensorWriteValue(9, std::nullopt, std::nullopt, true), "09002500"},
      {ZUZOzevAction::initWithActuatorSetValue(9, t, true), "090033" "0100a524" "00"},
      {ZUZOzevAction::initWithActuatorSetValue(9, t, false), "090032" "0100a524"},
      {ZUZOzevAction::initWithDataBlockSend(9, Bytes{}), "090073"},
      {ZUZOzevAction::initWithDataBlockSend(9, nullptr), "090073"},
      {ZUZOzevAction::initWithWatchdogMessage(9, 2, Bytes{0xDE, 0xAD}), "090000" "02" "dead"},
      {ZUZOzevAction::initWithWatchdogMessage(9, 2, nullptr), "09000002"},
  };
  for (const auto& c : cases) {
    auto mcp = ZUZOzevActionToMCP::buildMCP(c.action);
    EXPECT_EQ(hexOf(mcp), c.bytes);
    // A refused build has nothing to decode, so only the hex comparison applies to it.
    if (!mcp) continue;
    auto back = ZUZOzevActionToMCP::decodeMeshActionMCP(*mcp);
    ASSERT_TRUE(back) << c.bytes;
    // Only the payload keys the action itself carries are compared after the round trip.
    for (const char* key : {"value", "value1", "Value", "DatagramOctets", "RspSize"}) {
      auto it = c.action.parameters().find(key);
      if (it != c.action.parameters().end()) {
        EXPECT_EQ(back->parameters().at(key), it->second) << c.bytes << key;
      }
    }
  }
  // The codec's older spellings of two keys are still written.
  EXPECT_EQ(hexOf(ZUZOzevActionToMCP::buildMCP(actionWith({{"ID", 16}, {"destinationDeviceId", 9}, {"value", t.toValue()}}))),
            "0900320100a524");
  EXPECT_EQ(hexOf(ZUZOzevActionToMCP::buildMCP(actionWith({{"ID", 17}, {"destinationDeviceId", 9}, {"datagramOctets", Bytes{7}}}))),
            "09007307");
}

TEST(ZUZOzevActionToMCP, FreeFormExtensionMessage) {
  // Destination 0x0102 is written 02 01, followed by the opcode and the message bytes.
  auto build = [](Value opcode, size_t length) {
    return ZUZOzevActionToMCP::buildMCP(ZUZOzevAction::initWithExtensionSendMessage(0x0102, opcode, Bytes(length, 0xEE)));
  };
  // A one-byte opcode plus 10 message bytes fills 13 bytes, and 11 message bytes are refused. A
  // two-byte opcode leaves room for 9.
  auto ten = build(0x50, 10);
  ASSERT_TRUE(ten);
  EXPECT_EQ(ten->size(), 13u);
  EXPECT_EQ(hexOf(Bytes(ten->begin(), ten->begin() + 4)), "020150ee");
  EXPECT_FALSE(build(0x50, 11));
  auto nine = build(0xC001, 9);
  ASSERT_TRUE(nine);
  EXPECT_EQ(hexOf(Bytes(nine->begin(), nine->begin() + 5)), "0201c001ee");
  EXPECT_EQ(nine->size(), 13u);
  EXPECT_FALSE(build(0xC001, 10));
  // Messages of one byte or none are refused whatever the opcode width, as is an opcode given as
  // text or a null message.
  EXPECT_FALSE(build(0x50, 1));
  EXPECT_FALSE(build(0xC001, 1));
  EXPECT_FALSE(build(0x50, 0));
  EXPECT_FALSE(build("0x50", 4));
  EXPECT_FALSE(ZUZOzevActionToMCP::buildMCP(ZUZOzevAction::initWithExtensionSendMessage(1, 0x50, nullptr)));
}

TEST(ZUZOzevActionToMCP, WriterRefusals) {
  // ID 1000 is the free-form row, so 999 and 1001 just beside it are refused. A name must be text
  // found in its enumeration table, data must be bytes at least as long as its field, and numbers,
  // including the destination, must not be text.
  const std::pair<const char*, Value::Map> refused[] = {
      {"ID 67", {{"ID", 67}}},
      {"ID 999", {{"ID", 999}}},
      {"ID 1001", {{"ID", 1001}}},
      {"ID -1", {{"ID", -1}}},
      {"no ID", {{"State", "On"}}},
      {"ID as text", {{"ID", "47"}, {"State", "On"}}},
      {"missing name", {{"ID", 47}}},
      {"name the table lacks", {{"ID", 47}, {"State", "Dimmed"}}},
      {"name given as a number", {{"ID", 47}, {"State", 1}}},
      {"data shorter than its field", {{"ID", 35}, {"DeviceHash", Bytes(7, 1)}, {"DeviceID", 2}}},
      {"data missing", {{"ID", 41}}},
      {"data given as text", {{"ID", 41}, {"Signature", "12345678"}}},
      {"number given as text", {{"ID", 63}, {"Level", "200"}}},
      {"destination given as text", {{"ID", 49}, {"destinationDeviceId", "0x8001"}}},
      {"sensor value of the wrong form", {{"ID", 15}, {"Value", Bytes{1, 0, 0xA5, 0x24}}}},
      {"octets given as text", {{"ID", 17}, {"DatagramOctets", "abc"}}},
  };
  for (const auto& [what, parameters] : refused)
    EXPECT_FALSE(ZUZOzevActionToMCP::buildMCP(actionWith(parameters))) << what;
}

// An "ID" past 16 bits is refused whole rather than cut to its low 16 bits,
// which would build the message of another row than the one asked for.
TEST(ZUZOzevActionToMCP, AnIdPastSixteenBitsIsRefusedNotWrapped) {
  // One row with a two-byte opcode, one with a one-byte opcode and the free-form row. Each must
  // build at its own ID first, so a refusal can only come from the high bits.
  const std::pair<int, Value::Map> rows[] = {
      {47, {{"State", "On"}}},
      {63, {{"Level", 200}}},
      {1000, {{"Opcode", 0x10}, {"Message", Bytes{1, 2}}}},
  };
  // parameters is a copy, so setting ID leaves the const table untouched.
  for (auto [id, parameters] : rows) {
    parameters["ID"] = id;
    ASSERT_TRUE(ZUZOzevActionToMCP::buildMCP(actionWith(parameters))) << id;
    // Adding 65536 or 131072 leaves the low 16 bits equal to a valid ID.
    for (long long past : {65536LL, 131072LL}) {
      parameters["ID"] = past + id;
      EXPECT_FALSE(ZUZOzevActionToMCP::buildMCP(actionWith(parameters))) << past + id;
    }
  }
}

TEST(ZUZOzevActionToMCP, ReaderRefusals) {
  // Each input is a destination, then an opcode, then fields. A refusal comes from an opcode with
  // no row or from input shorter than the row's layout.
  const char* refused[] = {
      "050002aabb",  // opcode 0x02 stands in no row
      "0500c001aa",  // nor does 0xC001
      "",
      "05",
      "0500",
      "050089",        // a two-byte opcode cut short
      "0500890102",    // power set-state without its transaction byte
      "0500ef05010203",  // tuning set-config cut short
      "050025",        // sensor write without its transaction byte
      "050000",        // watchdog message without its response size
  };
  for (const char* hex : refused) EXPECT_FALSE(ZUZOzevActionToMCP::decodeMeshActionMCP(bytesOfHex(hex))) << hex;
  // A longer input is read by its layout; the rest is not looked at.
  EXPECT_TRUE(ZUZOzevActionToMCP::decodeMeshActionMCP(bytesOfHex("05008a00c8ffff")));
}

TEST(ZUZOzevActionToMCP, EveryCatalogueMessageRoundTrips) {
  for (const auto& row : catalogue_samples::rows()) {
    // Decoding opcode 0x50 cannot say whether it was free-form, so ID 1000 would not round trip.
    if (row.id == 1000) continue;  // a free-form opcode is not told apart from an unknown one
    SCOPED_TRACE(testing::Message() << "ID " << row.id);
    ZUZOzevAction action = row.make();
    auto mcp = ZUZOzevActionToMCP::buildMCP(action);
    ASSERT_TRUE(mcp);
    auto back = ZUZOzevActionToMCP::decodeMeshActionMCP(*mcp);
    ASSERT_TRUE(back);
    Value::Map expected = action.parameters();
    // "acknowledge" only picks the opcode, so the decoded map does not carry it back.
    expected.erase("acknowledge");  // the variant is told by "ID"
    EXPECT_EQ(back->parameters(), expected);
    // Rebuilding from the decoded map must give exactly the same bytes.
    EXPECT_EQ(ZUZOzevActionToMCP::buildMCP(*back), mcp);
  }
}

}  // namespace
