// The message families of the control, configuration and cloud configuration
// objects: each family's JSON fixtures, a round trip over every class by
// name, and the registry against the classes that callers make by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "mesh/client_restful/api/common/RIVOzavModelMessageUtils.hpp"
#include "mesh/client_restful/models/RIVOzavMessageClassRegistry.hpp"
#include "RestTestSupport.hpp"

namespace {

using platform::Json;

using rest_test::value;

// Reads one fixture file from the vectors directory's mesh_client_restful/objects folder. A file
// that cannot be opened yields a default Json instead of stopping the run, so the caller's array
// check fails and names the file.
Json loadFixtures(const std::string& file) {
  std::ifstream in(std::string(RAZAD_VECTORS_DIR) + "/mesh_client_restful/objects/" + file);
  if (!in) return Json();
  return Json::parse(in);
}

// What a fixture's "fields" compares for a property: an ordinal, the value
// (null when empty), the dictionary of a message object, or a list's length.
Json fieldContent(const RIVOzavBaseObject& object, std::string_view property) {
  // Looks the property up by a linear scan of the descriptor's fields and reads the slot at the
  // same index, so this relies on slot i belonging to field i. Each variant alternative is turned
  // into something a fixture can spell in JSON. An alternative not listed here gives a null Json.
  const auto& fields = object.classDescriptor().fields;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].property != property) continue;
    const auto& slot = object.slot(i);
    if (const auto* n = std::get_if<int64_t>(&slot)) return *n;
    if (const auto* v = std::get_if<Json>(&slot)) return *v;
    // An empty message pointer compares as null, so a fixture can expect null for an absent nested
    // message.
    if (const auto* m = std::get_if<RIVOzavMessagePtr>(&slot)) return *m ? (*m)->asDictionary() : Json();
    // Lists are compared by their element count only; their contents show up in the dictionary
    // comparison instead.
    if (const auto* l = std::get_if<RIVOzavMessageList>(&slot)) return l->size();
    return Json();
  }
  // The string stands out from any real value, so a misspelt property in a fixture fails with this
  // text instead of quietly matching an expected null.
  return "no such property";
}

// Parameterised by fixture file name; each file holds an array of cases for one family.
class FamilyFixtures : public ::testing::TestWithParam<const char*> {};

// Each case carries "class" and "input", and may carry "refused", "fields" and "rereads" (which
// defaults to true). Every case that is not refused must also give "dictionary".
TEST_P(FamilyFixtures, ReadAndWriteAsTheFixturesSay) {
  Json cases = loadFixtures(GetParam());
  ASSERT_TRUE(cases.is_array() && !cases.empty()) << GetParam();
  for (const Json& c : cases) {
    const std::string className = c.at("class");
    const std::string where = className + " " + c.at("input").dump();
    // Checking the registry first keeps an unregistered class apart from an input that make
    // refuses.
    ASSERT_TRUE(RIVOzavMessageClassRegistry::classNamed(className)) << where;
    auto object = RIVOzavMessageClassRegistry::make(className, c.at("input"));
    // A refused case only requires make to return nothing; the rest of the checks are skipped.
    if (c.value("refused", false)) {
      EXPECT_FALSE(object) << where;
      continue;
    }
    ASSERT_TRUE(object) << where;
    if (c.contains("fields")) {
      for (const auto& [property, expected] : c["fields"].items())
        EXPECT_EQ(value(fieldContent(*object, property)), value(expected)) << where << " " << property;
    }
    // The written form must match the fixture's dictionary. The comparison goes through
    // rest_test::value, as the field checks above do.
    Json written = object->asDictionary();
    EXPECT_EQ(value(written), value(c.at("dictionary"))) << where;
    // A stored request of a class outside the model-message table is written
    // without its names, so its written form names no class.
    if (!c.value("rereads", true)) continue;
    // The reread compares the raw Json of both writes, so the second write must equal the first
    // exactly.
    auto again = RIVOzavMessageClassRegistry::make(className, written);
    ASSERT_TRUE(again) << where;
    EXPECT_EQ(again->asDictionary(), written) << where;
  }
}

// Only the files listed here are run; a new family's fixture file needs its name added.
INSTANTIATE_TEST_SUITE_P(Objects, FamilyFixtures,
                         ::testing::Values("power_light.json", "battery_firmware_attention.json", "action.json",
                                           "asset_data.json", "config.json", "group_bearer.json", "time_watchdog.json",
                                           "tuning_ping.json", "extension_opcode.json", "cloud_config.json",
                                           "cloud_tenancy.json"));

// A JSON object with every key of the class: the first name of each
// enumeration, a number for each value and one empty object in each list.
Json everyKey(const RIVOzavClassDescriptor& d) {
  // Each field kind gets the simplest value that kind takes, so every key of the class is present.
  // The enumerated kinds take the first name and so expect each enumerated field to have at least
  // one name. An enumerated list mixes that name with the number 1, which tries both spellings in
  // one list.
  Json values = Json::object();
  for (const auto& f : d.fields) {
    const std::string key(f.jsonKey);
    switch (f.kind) {
      case RIVOzavFieldKind::Enumerated:
        values[key] = std::string(f.names.front());
        break;
      case RIVOzavFieldKind::EnumeratedList:
        values[key] = Json::array({std::string(f.names.front()), 1});
        break;
      case RIVOzavFieldKind::Value:
        values[key] = 1;
        break;
      case RIVOzavFieldKind::PayloadList:
        values[key] = Json::array({Json::object()});
        break;
    }
  }
  return values;
}

TEST(MessageRegistry, EveryClassReadsBackWhatItWrites) {
  // Each registered class is tried twice: with an empty object and with the object that everyKey
  // builds.
  for (const RIVOzavClassDescriptor* d : RIVOzavMessageClassRegistry::allClasses()) {
    for (const Json& values : {Json::object(), everyKey(*d)}) {
      auto object = RIVOzavBaseObject::initWithValues(*d, values);
      // Any class may refuse the empty object. A full object may be refused only when the
      // descriptor sets accepts.
      if (!object) {
        // Only a class's own test or an enumeration refuses a full object.
        EXPECT_TRUE(values.empty() || d->accepts) << d->className;
        continue;
      }
      // The object must report the class whose descriptor built it.
      EXPECT_EQ(object->className(), d->className);
      Json written = object->asDictionary();
      // The round trip reads back what was written through the same descriptor, and the two
      // written forms must be equal as raw Json.
      auto again = RIVOzavBaseObject::initWithValues(*d, written);
      ASSERT_TRUE(again) << d->className << " " << written.dump();
      EXPECT_EQ(again->asDictionary(), written) << d->className;
    }
  }
}

TEST(MessageRegistry, EveryClassReadsTheFuzzSeedsBackAsItWritesThem) {
  // The seed directory lies two levels above the vectors directory.
  // std::filesystem::directory_iterator throws if that directory cannot be opened, so a wrong path
  // fails the test.
  const std::filesystem::path seeds = std::filesystem::path(RAZAD_VECTORS_DIR) / "../../fuzz/corpus/rest_objects";
  size_t read = 0;
  for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
    std::ifstream in(entry.path());
    // The parse is told not to throw, so a seed that is not valid JSON does not stop the loop;
    // whatever the parse returns is still offered to every class.
    Json values = Json::parse(in, nullptr, /*allow_exceptions=*/false);
    // Every seed is offered to every class, and each acceptance counts once in read.
    for (const RIVOzavClassDescriptor* d : RIVOzavMessageClassRegistry::allClasses()) {
      auto object = RIVOzavBaseObject::initWithValues(*d, values);
      if (!object) continue;
      ++read;
      // Read once, what is written reads back as written (a stored request
      // of a class outside the model-message table loses its names on the
      // first write, and with them the element that held it).
      auto once = RIVOzavBaseObject::initWithValues(*d, object->asDictionary());
      ASSERT_TRUE(once) << d->className << " " << entry.path();
      // The comparison starts from the second write, not the first, because the first may drop
      // names, as the comment above says.
      Json written = once->asDictionary();
      auto again = RIVOzavBaseObject::initWithValues(*d, written);
      ASSERT_TRUE(again) << d->className << " " << entry.path();
      EXPECT_EQ(again->asDictionary(), written) << d->className << " " << entry.path();
    }
  }
  // At least one seed must be accepted by some class. An empty directory, or a corpus that no
  // class reads, fails here.
  EXPECT_GT(read, 0u);
}

TEST(MessageRegistry, KnowsEveryClassThatCallersMakeByName) {
  // The replies that the endpoints and the poller build by class name, the
  // payloads and requests that the model interfaces and the cloud code use.
  const char* const names[] = {
      "RIVOzavLightSetLevelRequest",
      "RIVOzavLightSetRgbRequest",
      "RIVOzavLightSetColorTempRequest",
      "RIVOzavLightSetPowerLevelRequest",
      "RIVOzavLightSetWhiteRequest",
      "RIVOzavLightGetStateRequest",
      "RIVOzavLightGetWhiteRequest",
      "RIVOzavLightState",
      "RIVOzavLightStateResponse",
      "RIVOzavLightWhite",
      "RIVOzavLightWhiteResponse",
      "RIVOzavPowerSetStateRequest",
      "RIVOzavPowerGetStateRequest",
      "RIVOzavPowerToggleStateRequest",
      "RIVOzavPowerState",
      "RIVOzavPowerStateResponse",
      "RIVOzavBatteryGetStateRequest",
      "RIVOzavBatteryState",
      "RIVOzavBatteryStateResponse",
      "RIVOzavFirmwareGetVersionRequest",
      "RIVOzavFirmwareVersion",
      "RIVOzavFirmwareVersionResponse",
      "RIVOzavAttentionSetStateRequest",
      "RIVOzavAttentionState",
      "RIVOzavAttentionStateResponse",
      "RIVOzavActionGetRequest",
      "RIVOzavActionDeleteRequest",
      "RIVOzavActionGetActionStatusRequest",
      "RIVOzavActionActionStatus",
      "RIVOzavActionActionStatusResponse",
      "RIVOzavActionSetActionAck",
      "RIVOzavActionSetActionAckResponse",
      "RIVOzavActionDeleteAck",
      "RIVOzavActionDeleteAckResponse",
      "RIVOzavActionSetActionRequest",
      "RIVOzavActionGetActionAck",
      "RIVOzavActionGetActionAckResponse",
      "RIVOzavAssetSetStateRequest",
      "RIVOzavAssetGetStateRequest",
      "RIVOzavAssetState",
      "RIVOzavAssetStateResponse",
      "RIVOzavDataSendRequest",
      "RIVOzavDataReceivedResponse",
      "RIVOzavDataResponseLink",
      "RIVOzavConfigGetInfoRequest",
      "RIVOzavConfigSetDeviceIdentifierRequest",
      "RIVOzavConfigLastSequenceNumberRequest",
      "RIVOzavConfigGetParametersRequest",
      "RIVOzavConfigGetMessageParamsRequest",
      "RIVOzavConfigSetParametersRequest",
      "RIVOzavConfigSetMessageParamsRequest",
      "RIVOzavConfigResetDeviceRequest",
      "RIVOzavConfigDiscoverDeviceRequest",
      "RIVOzavConfigInfo",
      "RIVOzavConfigDeviceIdentifier",
      "RIVOzavConfigParameters",
      "RIVOzavConfigMessageParams",
      "RIVOzavConfigInfoResponse",
      "RIVOzavConfigDeviceIdentifierResponse",
      "RIVOzavConfigParametersResponse",
      "RIVOzavConfigMessageParamsResponse",
      "RIVOzavGroupGetModelGroupidRequest",
      "RIVOzavGroupGetNumberOfModelGroupidsRequest",
      "RIVOzavGroupSetModelGroupidRequest",
      "RIVOzavGroupModelGroupid",
      "RIVOzavGroupNumberOfModelGroupids",
      "RIVOzavGroupModelGroupidResponse",
      "RIVOzavGroupNumberOfModelGroupidsResponse",
      "RIVOzavBearerSetStateRequest",
      "RIVOzavBearerGetStateRequest",
      "RIVOzavBearerState",
      "RIVOzavBearerStateResponse",
      "RIVOzavTimeGetStateRequest",
      "RIVOzavTimeSetStateRequest",
      "RIVOzavTimeState",
      "RIVOzavTimeStateResponse",
      "RIVOzavWatchdogSetIntervalRequest",
      "RIVOzavWatchdogMessageRequest",
      "RIVOzavWatchdogInterval",
      "RIVOzavWatchdogMessage",
      "RIVOzavWatchdogIntervalResponse",
      "RIVOzavWatchdogMessageResponse",
      "RIVOzavTuningSetConfigRequest",
      "RIVOzavTuningAckConfig",
      "RIVOzavTuningAckConfigResponse",
      "RIVOzavTuningGetStatsRequest",
      "RIVOzavTuningStats",
      "RIVOzavTuningStatsResponse",
      "RIVOzavPingRequestRequest",
      "RIVOzavPingResponse",
      "RIVOzavPingResponseResponse",
      "RIVOzavExtensionRequestRequest",
      "RIVOzavExtensionConflict",
      "RIVOzavExtensionConflictResponse",
      "RIVOzavRegisterRespOpcodesResponse",
      "RIVOzavOpcodeMessage",
      "RIVOzavOpcodeMessageResponse",
      "RIVOzavObjectTransfer",
      "RIVOzavObjectTransferedResponse",
      "RIVOzavExchangeSecretRequest",
      "RIVOzavGetTenantsResponse",
      "RIVOzavTenantInfoResponse",
      "RIVOzavUpdateTenantInfoRequest",
      "RIVOzavCreateSiteRequest",
      "RIVOzavCreateSiteResponse",
      "RIVOzavSiteInfoResponse",
      "RIVOzavUpdateSiteInfoRequest",
      "RIVOzavCreateFileRequest",
      "RIVOzavCreateFileResponse",
      "RIVOzavGetFileResponse",
      "RIVOzavGetGatewayProfileResponse",
      "RIVOzavSiteInfoObject",
      "RIVOzavGetSitesResponse",
      "RIVOzavCreateTenantRequest",
      "RIVOzavCreateTenantResponse",
      "RIVOzavLink",
      "RIVOzavBlacklistDeviceRequest",
      "RIVOzavBlacklistDeviceStateResponse",
      "RIVOzavNewDeviceBroadCastStatusResponse",
      "RIVOzavErrorInfo",
  };
  // Each name is looked up separately, so every missing class is reported by its name rather than
  // the loop stopping at the first one.
  for (const char* name : names) EXPECT_TRUE(RIVOzavMessageClassRegistry::classNamed(name)) << name;
}

TEST(MessageRegistry, EveryRequestRowOfTheTableNamesItsClassAndBack) {
  // The rows of the model-message table whose message is a request of
  // these families: the pair names a registered class, whose dictionary
  // names the pair again.
  struct Row {
    const char* model;
    const char* message;
  };
  // Each row is a modelname and messagename pair that must resolve through the model-message
  // utilities.
  const Row rows[] = {
      {"watchdog", "message"},
      {"watchdog", "set_interval"},
      {"config", "last_sequence_number"},
      {"config", "reset_device"},
      {"config", "set_device_identifier"},
      {"config", "set_parameters"},
      {"config", "get_parameters"},
      {"config", "discover_device"},
      {"config", "get_info"},
      {"config", "set_message_params"},
      {"config", "get_message_params"},
      {"group", "get_number_of_model_groupids"},
      {"group", "set_model_groupid"},
      {"group", "get_model_groupid"},
      {"bearer", "set_state"},
      {"bearer", "get_state"},
      {"ping", "request"},
      {"battery", "get_state"},
      {"attention", "set_state"},
      {"power", "set_state"},
      {"power", "toggle_state"},
      {"power", "get_state"},
      {"light", "set_level"},
      {"light", "set_rgb"},
      {"light", "set_power_level"},
      {"light", "set_color_temp"},
      {"light", "get_state"},
      {"light", "set_white"},
      {"light", "get_white"},
      {"asset", "set_state"},
      {"asset", "get_state"},
      {"time", "set_state"},
      {"time", "get_state"},
      {"tuning", "get_stats"},
      {"tuning", "set_config"},
      {"extension", "request"},
      {"firmware", "get_version"},
  };
  // The utilities are reached through their shared instance; every row below goes through that
  // same object.
  auto& utils = RIVOzavModelMessageUtils::sharedInstance();
  for (const Row& r : rows) {
    Json pair = {{"modelname", r.model}, {"messagename", r.message}};
    // The dictionary holds only the two naming keys. This lookup resolves the class from the pair
    // alone and does not build an object.
    const RIVOzavClassDescriptor* d = utils.getClassFromDictionary(pair);
    ASSERT_TRUE(d) << r.model << "/" << r.message;
    // The descriptor from the table must be the very object the registry holds, compared by
    // pointer, and not just one with the same name.
    EXPECT_EQ(RIVOzavMessageClassRegistry::classNamed(d->className), d);
    // The reverse lookups from the class name must give back the pair that was used to find it.
    EXPECT_EQ(utils.getModelNameForClass(d->className), r.model);
    EXPECT_EQ(utils.getMessageNameForClass(d->className), r.message);
  }
  // The action model has no row, yet its requests are named by the pair.
  EXPECT_TRUE(utils.getClassFromDictionary(Json{{"modelname", "action"}, {"messagename", "get_action_status"}}));
  // The data model's send request also resolves from its pair, though no row above lists it.
  EXPECT_TRUE(utils.getClassFromDictionary(Json{{"modelname", "data"}, {"messagename", "send"}}));
}

}  // namespace
