// The gateway authentication, error, association-link, opcode, extension and
// object-transfer objects against JSON fixtures.
#include <gtest/gtest.h>

#include "mesh/client_restful/models/RIVOzavErrorResponse.hpp"
#include "mesh/client_restful/models/RIVOzavGatewayAuthObjects.hpp"
#include "mesh/client_restful/models/RIVOzavMessageClassRegistry.hpp"
#include "mesh/client_restful/models/RIVOzavOpcodeObjects.hpp"
#include "RestTestSupport.hpp"

namespace {

using platform::Json;
using rest_test::json;

// One row per case: the class name handed to the registry, the JSON text it reads, and the exact
// JSON its asDictionary must write; a null out means make must give no object.
struct Fixture {
  const char* className;
  const char* in;
  const char* out;  // nullptr: the class refuses `in`
};

// Each class read from a fixture and written back.
const Fixture kFixtures[] = {
    {"RIVOzavAuthSeedResponse", R"({"auth_seed":"c2VlZA==","x":1})", R"({"auth_seed":"c2VlZA=="})"},
    {"RIVOzavAuthSeedResponse", R"({"auth_seed":null})", R"({})"},
    {"RIVOzavAuthenticateGatewayRequest",
     R"({"device_uuid":"D","mesh_id":"M","auth_seed":"A","auth_response_seed":"B","auth_challenge":"C"})",
     R"({"device_uuid":"D","mesh_id":"M","auth_seed":"A","auth_response_seed":"B","auth_challenge":"C"})"},
    {"RIVOzavAuthenticateGatewayResponse", R"({"auth_mask_seed":"bWFzaw==","response":{"k":1}})",
     R"({"auth_mask_seed":"bWFzaw==","response":{"k":1}})"},
    {"RIVOzavExchangeSecretResponse",
     R"({"ceid_hash":"H","diversifier":"Dv","initial_vector":"IV","signature":"S"})",
     R"({"ceid_hash":"H","diversifier":"Dv","initial_vector":"IV","signature":"S"})"},
    {"RIVOzavExchangeSecretRequest",
     R"({"device_uuid":"D","mesh_id":"M","auth_seed":"A","auth_seed2":"A2","ceid_hash":"H","initial_vector":"IV",
         "signature":"S","diversifier":"Dv"})",
     R"({"device_uuid":"D","mesh_id":"M","auth_seed":"A","auth_seed2":"A2","ceid_hash":"H","initial_vector":"IV",
         "signature":"S","diversifier":"Dv"})"},
    {"RIVOzavExchangeSecretRequest", R"({"mesh_id":null,"auth_seed":"A"})", R"({"auth_seed":"A"})"},
    {"RIVOzavExchangeSecretRequest", R"({})", R"({})"},
    {"RIVOzavErrorResponse", R"({"status_code":404,"errors":[{"error_code":"E12","message":"Not found"}]})",
     R"({"status_code":404,"errors":[{"error_code":"E12","message":"Not found"}]})"},
    {"RIVOzavErrorResponse", R"({"status_code":null})", R"({"status_code":null,"errors":[]})"},
    {"RIVOzavErrorResponse", R"({"errors":"broken"})", R"({"errors":[]})"},
    {"RIVOzavErrorInfo", R"({"error_code":12})", R"({"error_code":12})"},
    {"RIVOzavAssociationStatusLink", R"({"status_url":"/status/9","status":"x"})", R"({"status_url":"/status/9"})"},
    {"RIVOzavExtensionRequestRequest", R"({"ExtensionHash":[1,2,3,4,5,6],"ProposedOpCode":49152,"Range":3})",
     R"({"ExtensionHash":[1,2,3,4,5,6],"ProposedOpCode":49152,"Range":3,"modelname":"extension",
         "messagename":"request"})"},
    {"RIVOzavRegisterResponseOpcodesRequest", R"({"ProposedOpCode":32769,"Range":null})",
     R"({"ProposedOpCode":32769})"},
    {"RIVOzavIssueExtendedOpcodeMessageRequest", R"({"payload":"AQID","opcode":5})",
     R"({"payload":"AQID","opcode":5})"},
    {"RIVOzavOpcodeMessage", R"({"DeviceID":32770,"payload":"wAEC"})", R"({"DeviceID":32770,"payload":"wAEC"})"},
    {"RIVOzavObjectTransferRequest",
     R"({"devices":[1,2],"file_type":"full_image","company_code":10,"timeout":30,"file_name":"fw.bin",
         "major_version":1,"minor_version":2})",
     R"({"devices":[1,2],"file_type":"full_image","company_code":10,"timeout":30,"file_name":"fw.bin",
         "major_version":1,"minor_version":2})"},
    {"RIVOzavObjectTransferRequest", R"({"file_type":0})", R"({"file_type":"partial_image"})"},
    {"RIVOzavObjectTransferRequest", R"({"file_type":"Full_image","devices":[1]})", nullptr},
    {"RIVOzavObjectTransferRequest", R"({"devices":[1]})", nullptr},
    {"RIVOzavObjectTransfer", R"({"DeviceID":5,"Status":"in_progress"})", R"({"DeviceID":5,"Status":"in_progress"})"},
    {"RIVOzavObjectTransfer", R"({"DeviceID":5,"status":"in_progress"})", nullptr},
};

// Each class is built by name through RIVOzavMessageClassRegistry::make, so a row also checks that
// the registry knows the class. The written dictionary is then fed back in, so every accepted
// fixture's output must be a fixed point: reading it and writing it again gives the same JSON.
TEST(MessageFixtures, EveryClassRoundTrips) {
  for (const Fixture& f : kFixtures) {
    auto object = RIVOzavMessageClassRegistry::make(f.className, json(f.in));
    // Refusal rows stop here; with nothing built, there is nothing to write or read back.
    if (!f.out) {
      EXPECT_FALSE(object) << f.className << " " << f.in;
      continue;
    }
    // ASSERT rather than EXPECT, because object is dereferenced next; a failure ends the whole
    // test, so later fixtures go unchecked.
    ASSERT_TRUE(object) << f.className << " " << f.in;
    Json written = object->asDictionary();
    EXPECT_EQ(written, json(f.out)) << f.className << " " << f.in;
    // Written back and read again, it writes the same.
    auto again = RIVOzavMessageClassRegistry::make(f.className, written);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->asDictionary(), written) << f.className;
  }
}

// The client-side seed, authSeedResponse, is never taken from JSON and never written to it. It
// stays empty after initWithValues and after initWithAuthSeed, and setting it leaves asDictionary
// unchanged. An empty object still builds, but with no authSeed.
TEST(MessageFixtures, SeedReplyKeepsTheClientSeedOutOfJson) {
  auto seed = RIVOzavAuthSeedResponse::initWithValues(json(R"({"auth_seed":"c2VlZA=="})"));
  ASSERT_TRUE(seed);
  EXPECT_FALSE(seed->authSeedResponse());
  seed->setAuthSeedResponse("MDEyMzQ1Njc4OWFiY2RlZg==");
  EXPECT_EQ(seed->asDictionary(), json(R"({"auth_seed":"c2VlZA=="})"));
  auto renewed = RIVOzavAuthSeedResponse::initWithAuthSeed("c2VlZA==");
  EXPECT_EQ(*renewed->authSeed(), "c2VlZA==");
  EXPECT_FALSE(renewed->authSeedResponse());
  EXPECT_FALSE(RIVOzavAuthSeedResponse::initWithValues(json("{}"))->authSeed());
}

TEST(MessageFixtures, HandshakeObjectsFromTheirInitialisers) {
  // A nullopt device UUID is left out of the written keys rather than written as null.
  auto request = RIVOzavAuthenticateGatewayRequest::initWithDeviceUUID(std::nullopt, "M", "A", "B", "C");
  EXPECT_EQ(request->asDictionary(),
            json(R"({"mesh_id":"M","auth_seed":"A","auth_response_seed":"B","auth_challenge":"C"})"));
  // The exchange-secret reply exposes initial_vector through authMaskSeed, yet writes no
  // auth_mask_seed key, so its output keeps the wire names.
  auto exchange = RIVOzavExchangeSecretResponse::initWithValues(
      json(R"({"ceid_hash":"H","diversifier":"Dv","initial_vector":"IV","signature":"S"})"));
  EXPECT_EQ(*exchange->authMaskSeed(), "IV");
  EXPECT_FALSE(exchange->asDictionary().contains("auth_mask_seed"));
  auto secret = RIVOzavExchangeSecretRequest::initWithDeviceUUID("D", "M", "A", "A2", "H", "IV", "S", "Dv");
  EXPECT_EQ(secret->asDictionary()["initial_vector"], "IV");
  // Unlike the extension request, this request adds no modelname or messagename when written.
  EXPECT_FALSE(secret->asDictionary().contains("modelname"));
}

// Error items are kept only when they are JSON objects. The trailing 3 is dropped, so three
// entries give two items. An item missing error_code is still kept, with an empty errorCode.
TEST(MessageFixtures, ErrorReplyReadsItsItems) {
  auto error = RIVOzavErrorResponse::initWithValues(
      json(R"({"status_code":404,"errors":[{"error_code":"E1","message":"m"},{"message":"only"},3]})"));
  ASSERT_TRUE(error);
  EXPECT_EQ(*error->statusCode(), 404);
  auto items = error->errors();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(*items[0]->errorCode(), "E1");
  EXPECT_FALSE(items[1]->errorCode());
  EXPECT_EQ(*items[1]->message(), "only");
  // Built from values, the reply writes its items back as objects inside the errors array.
  auto made = RIVOzavErrorResponse::initWithstatusCode(500, {RIVOzavErrorInfo::initWitherrorCode("E", "x")});
  EXPECT_EQ(made->asDictionary(), json(R"({"status_code":500,"errors":[{"error_code":"E","message":"x"}]})"));
}

TEST(MessageFixtures, ObjectTransferInitialisers) {
  // Ordinal 2 is written as its name "others", and the nullopt timeout is left out of the output.
  auto request = RIVOzavObjectTransferRequest::initWithdevices(Json::array({1}), 2, 7, std::nullopt, "a", 1, 0);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->asDictionary(),
            json(R"({"devices":[1],"file_type":"others","company_code":7,"file_name":"a","major_version":1,
                    "minor_version":0})"));
  // With ordinal 3 and every other value absent, no object is made.
  EXPECT_FALSE(RIVOzavObjectTransferRequest::initWithdevices(std::nullopt, 3, std::nullopt, std::nullopt,
                                                             std::nullopt, std::nullopt, std::nullopt));
  // The enum helpers map both ways: the name "others" reads as 2, and ordinal 1 is written as
  // "full_image".
  EXPECT_EQ(RIVOzavObjectTransferRequest::valueFromRIVOzavObjectTransferRequestFileTypeEnumJson(
                json(R"({"file_type":"others"})")),
            2);
  EXPECT_EQ(RIVOzavObjectTransferRequest::jsonFromRIVOzavObjectTransferRequestFileTypeEnumValue(1), "full_image");
}

}  // namespace
