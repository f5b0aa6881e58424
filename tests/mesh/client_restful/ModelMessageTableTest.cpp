// The model-message table, class lookup by message and request bodies.
#include <gtest/gtest.h>

#include "mesh/client_restful/api/common/RIVOzavBaseApi.hpp"
#include "mesh/client_restful/api/common/RIVOzavModelMessageUtils.hpp"
#include "mesh/client_restful/models/RIVOzavGatewayAuthObjects.hpp"
#include "mesh/client_restful/models/RIVOzavMessageClassRegistry.hpp"
#include "mesh/client_restful/models/RIVOzavOpcodeObjects.hpp"
#include "RestTestSupport.hpp"

namespace {

using platform::Json;
using rest_test::json;

// Every test here shares one singleton table, so its state carries over between tests.
RIVOzavModelMessageUtils& utils() { return RIVOzavModelMessageUtils::sharedInstance(); }

// A second init must not add rows twice; the count stays at 101.
TEST(ModelMessageTable, HasEveryRowOnce) {
  utils().initModelMessageDict();
  utils().initModelMessageDict();
  EXPECT_EQ(utils().tableSize(), 101u);
}

// Class-name lookup ignores letter case but not underscores. Reply classes, classes outside the
// model table such as RIVOzavObjectTransferRequest, and the empty string find nothing.
TEST(ModelMessageTable, LooksUpClassNamesWithoutRegardToCase) {
  struct Row {
    const char* className;
    const char* model;
    const char* message;
  };
  const Row rows[] = {
      {"RIVOzavLightSetLevelRequest", "light", "set_level"},
      {"rivozavlightsetlevelrequest", "light", "set_level"},
      {"RIVOZAVLIGHTSETLEVELREQUEST", "light", "set_level"},
      {"RIVOzavGroupGetNumberOfModelGroupidsRequest", "group", "get_number_of_model_groupids"},
      {"RIVOzavBeaconProxyGetDevicesRequest", "beacon_proxy", "get_devices"},
      {"RIVOzavGroupSetModelGroupidRequest", "group", "set_model_groupid"},
      {"RIVOzavLargeObjectTransferInterestRequest", "large_object_transfer", "interest"},
      {"RIVOzavWatchdogMessageRequest", "watchdog", "message"},
      {"RIVOzavExtensionRequestRequest", "extension", "request"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(utils().getModelNameForClass(r.className), r.model) << r.className;
    EXPECT_EQ(utils().getMessageNameForClass(r.className), r.message) << r.className;
  }
  for (const char* none : {"RIVOzavLightStateResponse", "RIVOzavLight_SetLevelRequest", "RIVOzavActionGetRequest",
                           "RIVOzavObjectTransferRequest", ""}) {
    EXPECT_FALSE(utils().getModelNameForClass(none)) << none;
    EXPECT_FALSE(utils().getMessageNameForClass(none)) << none;
  }
}

// The class name is built from the two parts. Each snake_case word is capitalised, with its other
// letters lower-cased ("LIGHT" gives "Light"), and "Request" is appended, so ping/request gives
// RIVOzavPingRequestRequest. A messagename that is not a string adds nothing.
TEST(ModelMessageTable, NamesTheRequestClassOfAMessage) {
  EXPECT_EQ(RIVOzavModelMessageUtils::classNameForMessage(json(R"({"modelname":"beacon_proxy","messagename":"get_devices"})")),
            "RIVOzavBeaconProxyGetDevicesRequest");
  EXPECT_EQ(RIVOzavModelMessageUtils::classNameForMessage(json(R"({"modelname":"light","messagename":"set_rgb"})")),
            "RIVOzavLightSetRgbRequest");
  EXPECT_EQ(RIVOzavModelMessageUtils::classNameForMessage(json(R"({"modelname":"ping","messagename":"request"})")),
            "RIVOzavPingRequestRequest");
  EXPECT_EQ(RIVOzavModelMessageUtils::classNameForMessage(json(R"({"modelname":"LIGHT","messagename":7})")),
            "RIVOzavLightRequest");

  // A descriptor is returned only when the built name is a request class in the table. A missing
  // modelname, or a name that matches no request class, gives null.
  EXPECT_EQ(utils().getClassFromDictionary(json(R"({"modelname":"extension","messagename":"request"})")),
            &RIVOzavExtensionRequestRequest::descriptor());
  EXPECT_EQ(utils().getClassFromDictionary(json(R"({"modelname":"light","messagename":"state"})")), nullptr);
  EXPECT_EQ(utils().getClassFromDictionary(json(R"({"messagename":"set_level"})")), nullptr);
  // Only request classes are made from a message: not a reply, not by a crafted name.
  EXPECT_EQ(utils().getClassFromDictionary(json(R"({"modelname":"auth","messagename":"seed_response"})")), nullptr);
}

// The registry, unlike the model table, matches names exactly, so the lower-case spelling finds
// nothing, and make with an unknown name gives no object.
TEST(ModelMessageTable, RegistryKnowsEachClassByItsExactName) {
  for (const RIVOzavClassDescriptor* d : RIVOzavMessageClassRegistry::allClasses())
    EXPECT_EQ(RIVOzavMessageClassRegistry::classNamed(d->className), d);
  EXPECT_EQ(RIVOzavMessageClassRegistry::classNamed("rivozavopcodemessage"), nullptr);
  EXPECT_TRUE(RIVOzavMessageClassRegistry::make("RIVOzavOpcodeMessage", json(R"({"DeviceID":3})")));
  EXPECT_FALSE(RIVOzavMessageClassRegistry::make("RIVOzavNoSuchResponse", json("{}")));
}

TEST(RequestBody, DropsTheNamesOfATopLevelRequest) {
  auto request = RIVOzavExtensionRequestRequest::initWithValues(
      json(R"({"ExtensionHash":[1,2,3,4,5,6],"ProposedOpCode":49152,"Range":3})"));
  ASSERT_TRUE(request);
  EXPECT_EQ(request->asDictionary(), json(R"({"ExtensionHash":[1,2,3,4,5,6],"ProposedOpCode":49152,"Range":3,
                                             "modelname":"extension","messagename":"request"})"));
  // For a single top-level message the request body drops the modelname and messagename that
  // asDictionary adds.
  EXPECT_EQ(RIVOzavBaseApi::bodyDictForRequest(RIVOzavMessagePtr(request)),
            json(R"({"ExtensionHash":[1,2,3,4,5,6],"ProposedOpCode":49152,"Range":3})"));

  // A list keeps each element's names; JSON elements go unchanged.
  std::vector<RIVOzavBaseApi::ListElement> list = {RIVOzavMessagePtr(request), Json(7)};
  // In a list, a message element keeps its names, and a JSON element is copied as it is.
  auto body = RIVOzavBaseApi::bodyDictForRequest(list);
  ASSERT_TRUE(body);
  EXPECT_EQ((*body)[0]["modelname"], "extension");
  EXPECT_EQ((*body)[1], 7);

  // An empty request gives an empty object, a string is parsed as JSON, and unparseable text gives
  // no body at all.
  EXPECT_EQ(RIVOzavBaseApi::bodyDictForRequest(std::monostate{}), Json::object());
  EXPECT_EQ(RIVOzavBaseApi::bodyDictForRequest(std::string(R"({"a":1})")), json(R"({"a":1})"));
  EXPECT_FALSE(RIVOzavBaseApi::bodyDictForRequest(std::string("not json")));
}

}  // namespace

#include "TestMessageClasses.hpp"

namespace {

// This request class keeps its names in the body even at top level, unlike
// RIVOzavExtensionRequestRequest above.
TEST(RequestBody, TheSetActionRequestKeepsItsNames) {
  auto request = rest_test::SetActionRequest::initWithValues(json(R"({"modelname":"light","messagename":"set_white"})"));
  EXPECT_EQ(RIVOzavBaseApi::bodyDictForRequest(RIVOzavMessagePtr(request)),
            json(R"({"modelname":"light","messagename":"set_white"})"));
}

}  // namespace
