// The typed side of the message families: designated initialisers and their
// range tests, the numbers that the model interfaces put into requests
// (colour scaling, action ids, masks, start times), the stored action read
// back, opcode frames and the site update's state.
#include <gtest/gtest.h>

#include <chrono>

#include "mesh/client_restful/models/RIVOzavActionObjects.hpp"
#include "mesh/client_restful/models/RIVOzavCloudConfigObjects.hpp"
#include "mesh/client_restful/models/RIVOzavCloudTenancyObjects.hpp"
#include "mesh/client_restful/models/RIVOzavConfigModelObjects.hpp"
#include "mesh/client_restful/models/RIVOzavOpcodeReplyObjects.hpp"
#include "mesh/client_restful/models/RIVOzavPowerLightObjects.hpp"
#include "mesh/client_restful/models/RIVOzavTuningPingObjects.hpp"
#include "RestTestSupport.hpp"

namespace {

using platform::Json;
using rest_test::json;

using rest_test::value;

TEST(MessageInitialisers, RefuseOrdinalsOutsideTheirTable) {
  // The power state ordinal is accepted up to 3 and refused at 4 and at -1, so the valid range is
  // 0 to 3.
  EXPECT_TRUE(RIVOzavPowerSetStateRequest::initWithstate(3));
  EXPECT_FALSE(RIVOzavPowerSetStateRequest::initWithstate(4));
  EXPECT_FALSE(RIVOzavPowerSetStateRequest::initWithstate(-1));
  EXPECT_FALSE(RIVOzavPowerState::initWithstate(7, 1));
  EXPECT_FALSE(RIVOzavConfigGetInfoRequest::initWithinfo(7));
  EXPECT_FALSE(RIVOzavTuningSetConfigRequest::initWithnumeratorHighTrafficNeighRatio(1, 2, 3, 4, 5, 6, 2));
  EXPECT_FALSE(RIVOzavLightStateResponse::initWithstatus(3, std::nullopt, {}));
  EXPECT_FALSE(RIVOzavLightStateResponse::initWithstatus(-1, std::nullopt, {}));
  // The opcode registration status has the same top ordinal, 3, as the power state.
  EXPECT_TRUE(RIVOzavRegisterRespOpcodesResponse::initWithstatus(3));
  EXPECT_FALSE(RIVOzavRegisterRespOpcodesResponse::initWithstatus(4));
  // State 2 is refused for a new site but accepted for an update, which refuses 3, so creation
  // takes a narrower range than update.
  EXPECT_FALSE(RIVOzavCreateSiteRequest::initWithname("S", 2, {}));
  EXPECT_TRUE(RIVOzavUpdateSiteInfoRequest::initWithname("S", 2, {}));
  EXPECT_FALSE(RIVOzavUpdateSiteInfoRequest::initWithname("S", 3, {}));
  EXPECT_FALSE(RIVOzavCreateTenantRequest::initWithname("T", 2));
  EXPECT_FALSE(RIVOzavLink::initWithrel("r", 5, "/x"));
  EXPECT_FALSE(RIVOzavBlacklistDeviceStateResponse::initWithstate(4, 1));
  EXPECT_FALSE(RIVOzavNewDeviceBroadCastStatusResponse::initWithassocFlowState(5, {}, 1));
  // The last argument is the time type; ActionWire::timeType below produces only 0 to 3, and 4 is
  // refused.
  EXPECT_FALSE(RIVOzavActionSetActionRequest::initWithdeviceId(1, 0, Json::object(), 0, 0, 0, 4));
}

TEST(MessageInitialisers, WriteWhatTheyWereGiven) {
  // The arguments are written in order: power ordinal 1 as "On", Level 200, LevelDuration 10,
  // Sustain 0 and Decay 5. The model and message names are added to the dictionary.
  auto powerLevel = RIVOzavLightSetPowerLevelRequest::initWithpower(1, 200, 10, 0, 5);
  ASSERT_TRUE(powerLevel);
  EXPECT_EQ(value(powerLevel->asDictionary()),
            value(json(R"({"Power":"On","Level":200,"LevelDuration":10,"Sustain":0,"Decay":5,
                                                "modelname":"light","messagename":"set_power_level"})")));
  // The info ordinal 5 is written by its enumeration name, "Appearance".
  EXPECT_EQ(value(RIVOzavConfigGetInfoRequest::initWithinfo(5)->asDictionary()),
            value(json(R"({"Info":"Appearance","modelname":"config","messagename":"get_info"})")));
  // An optional argument given as nullopt leaves its key out altogether, so only the two naming
  // keys remain.
  EXPECT_EQ(value(RIVOzavConfigResetDeviceRequest::initWithsignature(std::nullopt)->asDictionary()),
            value(json(R"({"modelname":"config","messagename":"reset_device"})")));
  // Only the fourth argument and the flag are given. Every nullopt field is omitted, and flag 1 is
  // written as "True".
  auto tuning = RIVOzavTuningSetConfigRequest::initWithnumeratorHighTrafficNeighRatio(
      std::nullopt, std::nullopt, std::nullopt, 5, std::nullopt, std::nullopt, 1);
  EXPECT_EQ(
      value(tuning->asDictionary()),
      value(json(R"({"NormalGoalValue":5,"AckRequest":"True","modelname":"tuning","messagename":"set_config"})")));
  auto ping = RIVOzavPingRequestRequest::initWitharbitraryData(Json::array({1, 2, 3, 4}), 5);
  EXPECT_EQ(value(ping->asDictionary()),
            value(json(R"({"ArbitraryData":[1,2,3,4],"RspTTL":5,"modelname":"ping","messagename":"request"})")));
  // A site created without a mesh still names its (empty) list of meshes.
  EXPECT_EQ(RIVOzavCreateSiteRequest::initWithname("Home", 0, {})->asDictionary(),
            json(R"({"name":"Home","state":"active","meshes":[]})"));
  EXPECT_EQ(RIVOzavConfigInfo::jsonFromRIVOzavConfigInfoInfoEnumValue(6), "LastETag");
  EXPECT_EQ(RIVOzavConfigInfo::jsonFromRIVOzavConfigInfoInfoEnumValue(8), 8);
  // The state is read from the "State" key of a dictionary: "Standby" gives 2.
  EXPECT_EQ(RIVOzavPowerState::valueFromRIVOzavPowerStateStateEnumJson(json(R"({"State":"Standby"})")), 2);
}

TEST(LightColour, ScalesComponentsToOctetsDroppingTheFraction) {
  // Each component is multiplied by 255 and the fraction is dropped. So 0.5 gives 127.5, which
  // becomes 127; 1.0 gives 255 for Red and for Level; 0.0 gives 0. The duration of 20 becomes
  // ColorDuration.
  Json values = RIVOzavLightSetRgbRequest::valuesFromColour(1.0, 0.5, 0.0, 1.0, 20);
  auto request = RIVOzavLightSetRgbRequest::initWithValues(values);
  ASSERT_TRUE(request);
  EXPECT_EQ(value(request->asDictionary()),
            value(json(R"({"Level":255,"Red":255,"Green":127,"Blue":0,"ColorDuration":20,
                                             "modelname":"light","messagename":"set_rgb"})")));
}

TEST(ActionWire, ZeroBasedIdsMasksAndStartTimes) {
  // Action ids run from 1 to 32 and map to slots 0 to 31. The ids 0 and 33 give no slot.
  EXPECT_EQ(RIVOzavActionWire::slotOfActionId(1), 0);
  EXPECT_EQ(RIVOzavActionWire::slotOfActionId(32), 31);
  EXPECT_FALSE(RIVOzavActionWire::slotOfActionId(0));
  EXPECT_FALSE(RIVOzavActionWire::slotOfActionId(33));
  const int64_t oneAndThree[] = {1, 3};
  // Id k sets bit k-1: {1,3} gives 1|4 = 5, and {32,1} gives bit 31|bit 0 = 0x80000001 whatever
  // the order. A single id outside 1 to 32 empties the whole mask.
  EXPECT_EQ(RIVOzavActionWire::maskOfActionIds(oneAndThree), 5u);
  const int64_t all[] = {32, 1};
  EXPECT_EQ(RIVOzavActionWire::maskOfActionIds(all), 0x80000001u);
  const int64_t bad[] = {1, 33};
  EXPECT_FALSE(RIVOzavActionWire::maskOfActionIds(bad));

  using namespace std::chrono;
  // Seconds are counted from the start of 1 January 2015.
  const sys_seconds epoch = sys_days{year{2015} / January / 1};
  EXPECT_EQ(RIVOzavActionWire::secondsSince2015(epoch), 0);
  // One day plus 1900 ms gives 86400 + 1 = 86401, because the partial second is dropped. The whole
  // of 2015 gives 365 × 86400 = 31536000.
  EXPECT_EQ(RIVOzavActionWire::secondsSince2015(epoch + days{1} + milliseconds{1900}), 86401);
  EXPECT_EQ(RIVOzavActionWire::secondsSince2015(sys_days{year{2016} / January / 1}), 31536000);
  // A false first argument adds 2 and a nonzero interval adds 1. The code 3 is written as
  // "RELATIVE_REPEAT" in the stored-action test.
  EXPECT_EQ(RIVOzavActionWire::timeType(true, 0), 0);
  EXPECT_EQ(RIVOzavActionWire::timeType(true, 60), 1);
  EXPECT_EQ(RIVOzavActionWire::timeType(false, 0), 2);
  EXPECT_EQ(RIVOzavActionWire::timeType(false, 60), 3);
}

TEST(StoredAction, GoesWholeAndComesBackAsARequestObject) {
  auto white = RIVOzavLightSetWhiteRequest::initWithlevel(200, 0);
  // The arguments are device 32769, action id 3, the stored white request, start 1000, repeat
  // every 60, 5 repeats and time type 3.
  auto set = RIVOzavActionSetActionRequest::initWithdeviceId(32769, 3, white, 1000, 60, 5, 3);
  ASSERT_TRUE(set);
  EXPECT_EQ(value(set->asDictionary()), value(json(R"({"DeviceID":32769,"ActionID":3,"Action":{"Level":200,"Duration":0,
      "modelname":"light","messagename":"set_white"},"StartTime":1000,"RepeatInterval":60,"NumRepeats":5,
      "TimeType":"RELATIVE_REPEAT"})")));
  // The stored request comes back as the same object that was passed in, compared as a pointer.
  EXPECT_EQ(set->actionObject(), white);

  // An ack read from JSON turns its Action dictionary into a typed request. The extra
  // destinationDeviceId key does not stop the read, and the named TimeType is read back as 3.
  auto ack = RIVOzavActionGetActionAck::initWithValues(json(R"({"DeviceID":5,"ActionID":2,"Action":{"modelname":
      "light","messagename":"set_level","Level":128,"destinationDeviceId":5},"TimeType":"RELATIVE_REPEAT"})"));
  ASSERT_TRUE(ack);
  auto level = std::dynamic_pointer_cast<RIVOzavLightSetLevelRequest>(ack->actionObject());
  ASSERT_TRUE(level);
  EXPECT_EQ(*level->level(), 128);
  EXPECT_EQ(ack->timeType(), 3);
  // A set-action request read from JSON keeps the stored message a dictionary.
  auto read = RIVOzavActionSetActionRequest::initWithValues(
      json(R"({"Action":{"modelname":"light","messagename":"set_level","Level":1},"TimeType":0})"));
  ASSERT_TRUE(read);
  // No request object is made from the dictionary, and the numeric TimeType 0 is accepted.
  EXPECT_FALSE(read->actionObject());
  EXPECT_TRUE(std::holds_alternative<Json>(read->action()));
}

TEST(OpcodeMessages, ReadTheOpcodeAndLeaveOutShortPayloads) {
  struct Case {
    const char* payload;
    bool read;
    uint16_t opcode;
    std::vector<uint8_t> body;
  };
  // Each row pairs a payload text with whether it reads, followed by the opcode and body it must
  // yield. A row marked false must make the whole object be refused, not just yield no frame.
  const Case cases[] = {
      {"BQEC", true, 0x05, {1, 2}}, {"wAEC", true, 0xC001, {2}}, {"wAE=", true, 0xC001, {}}, {"fw==", true, 0x7F, {}},
      {"gA==", false, 0, {}},       {"", false, 0, {}},          {"!!!!", false, 0, {}},     {"BQE", false, 0, {}},
  };
  for (const Case& c : cases) {
    auto message = RIVOzavOpcodeMessage::initWithValues(Json{{"DeviceID", 1}, {"payload", c.payload}});
    ASSERT_EQ(static_cast<bool>(message), c.read) << c.payload;
    if (!message) continue;
    auto frame = message->frame();
    // A message that was read must always give a frame.
    ASSERT_TRUE(frame) << c.payload;
    EXPECT_EQ(frame->opcode, c.opcode) << c.payload;
    EXPECT_EQ(frame->body, c.body) << c.payload;
  }
  // A payload that is no text is kept as received but holds no message.
  for (const char* text : {R"({"DeviceID":1})", R"({"DeviceID":1,"payload":5})"}) {
    // A missing payload, or one that is a number, still yields an object, unlike the refused texts
    // above.
    auto message = RIVOzavOpcodeMessage::initWithValues(json(text));
    ASSERT_TRUE(message) << text;
    EXPECT_FALSE(message->frame()) << text;
  }
}

TEST(SiteUpdate, CarriesTheSitesCurrentState) {
  // A state name is mapped to its ordinal, and "inactive" writes back as "inactive". Unknown names
  // and nullptr both give -1.
  int64_t state = RIVOzavUpdateSiteInfoRequest::stateOfSite("inactive");
  auto rename = RIVOzavUpdateSiteInfoRequest::initWithname("Cottage", state, {});
  ASSERT_TRUE(rename);
  EXPECT_EQ(value(rename->asDictionary()), value(json(R"({"name":"Cottage","state":"inactive","meshes":[]})")));
  EXPECT_EQ(RIVOzavUpdateSiteInfoRequest::stateOfSite("archived"), -1);
  EXPECT_EQ(RIVOzavUpdateSiteInfoRequest::stateOfSite(nullptr), -1);
}

TEST(FileObjects, KeepTheBytesAsTheyAre) {
  // A binary Json value is stored and written back unchanged, and both sides are compared as raw
  // Json.
  Json bytes = Json::binary({0x00, 0xFF, 0x10});
  auto file = RIVOzavGetFileResponse::initWithValues(Json{{"content", bytes}});
  ASSERT_TRUE(file);
  EXPECT_EQ(*file->content(), bytes);
  EXPECT_EQ(RIVOzavCreateFileRequest::initWithcontent(bytes)->asDictionary(), (Json{{"content", bytes}}));
}

}  // namespace
