// The message-object engine: how enumerations, values and payload lists are
// read and written, and what is refused.
#include <gtest/gtest.h>

#include "mesh/client_restful/models/RIVOzavBaseObject.hpp"
#include "mesh/client_restful/models/RIVOzavOpcodeObjects.hpp"
#include "RestTestSupport.hpp"
#include "TestMessageClasses.hpp"

namespace {

using platform::Json;
using rest_test::json;
using rest_test::TransferEnvelope;

// Each row pairs a Status value with the ordinal the reader must give. Names match
// case-sensitively. Integral numbers pass through even outside the named range: true gives 1 and
// 2.0 gives 2. Everything else gives -1, for example "In_progress", the string "1", null, arrays,
// objects, 2.9, and numbers beyond 32 bits.
TEST(MessageObject, EnumeratedFieldFromJson) {
  struct Case {
    const char* values;
    int64_t ordinal;
  };
  const Case cases[] = {
      {R"({"Status":"in_progress"})", 1},
      {R"({"Status":2})", 2},
      {R"({"Status":7})", 7},
      {R"({"Status":-5})", -5},
      {R"({"Status":true})", 1},
      {R"({"Status":2.0})", 2},
      {R"({"Status":"In_progress"})", -1},
      {R"({"Status":"1"})", -1},
      {R"({"Status":null})", -1},
      {R"({"Status":[1]})", -1},
      {R"({"Status":{}})", -1},
      {R"({})", -1},
      // Numbers that are not an integral 32-bit value read as -1.
      {R"({"Status":2.9})", -1},
      {R"({"Status":4294967297})", -1},
      {R"({"Status":-2147483649})", -1},
      {R"({"Status":18446744073709551615})", -1},
  };
  // The JSON text is streamed on failure, so a broken row can be told apart from the rest.
  for (const Case& c : cases)
    EXPECT_EQ(RIVOzavObjectTransfer::valueFromRIVOzavObjectTransferStatusEnumJson(json(c.values)), c.ordinal)
        << c.values;
}

// An ordinal that has a name is written as that name; any other ordinal, negatives included, is
// written as the bare number.
TEST(MessageObject, EnumeratedFieldIsWrittenAsItsNameOrElseItsNumber) {
  EXPECT_EQ(RIVOzavObjectTransfer::jsonFromRIVOzavObjectTransferStatusEnumValue(0), "success");
  EXPECT_EQ(RIVOzavObjectTransfer::jsonFromRIVOzavObjectTransferStatusEnumValue(2), "failure");
  EXPECT_EQ(RIVOzavObjectTransfer::jsonFromRIVOzavObjectTransferStatusEnumValue(3), 3);
  EXPECT_EQ(RIVOzavObjectTransfer::jsonFromRIVOzavObjectTransferStatusEnumValue(-1), -1);

  // Reading keeps an unnamed ordinal such as 9 rather than refusing the object. setStatus accepts
  // -7 the same way and writes it unchanged.
  auto odd = RIVOzavObjectTransfer::initWithValues(json(R"({"DeviceID":5,"Status":9})"));
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->status(), 9);
  EXPECT_EQ(odd->asDictionary(), json(R"({"DeviceID":5,"Status":9})"));
  odd->setStatus(-7);
  EXPECT_EQ(odd->asDictionary()["Status"], -7);
}

// The envelope maps "Completed" to ordinal 1 and drops the unknown "extra" key. Its transfer list
// keeps only elements that build an RIVOzavObjectTransfer: {"DeviceID":2} without a Status, and
// the bare 7, are dropped, so four entries give two. The element read with Status 1 is written
// back as "in_progress".
TEST(MessageObject, EnvelopeReadsStatusLinkAndPayloads) {
  auto envelope = TransferEnvelope::initWithValues(json(R"({
      "status": "Completed", "status_url": "http://127.0.0.1/status/1", "extra": 1,
      "transfer": [{"DeviceID": 1, "Status": "success"}, {"DeviceID": 2}, 7, {"DeviceID": 3, "Status": 1}]})"));
  ASSERT_TRUE(envelope);
  EXPECT_EQ(envelope->status(), 1);
  ASSERT_TRUE(envelope->statusUrl());
  EXPECT_EQ(*envelope->statusUrl(), "http://127.0.0.1/status/1");
  ASSERT_EQ(envelope->transfer().size(), 2u);
  EXPECT_EQ(envelope->asDictionary(), json(R"({"status":"Completed","status_url":"http://127.0.0.1/status/1",
      "transfer":[{"DeviceID":1,"Status":"success"},{"DeviceID":3,"Status":"in_progress"}]})"));
}

TEST(MessageObject, EnvelopeStatusAndListEdges) {
  // The envelope refuses a missing, null, mis-cased, string-number or -1 status, and a top-level
  // value that is not an object.
  for (const char* refused : {R"({"status":"completed"})", R"({"status":"1"})", R"({"status":null})", R"({})",
                              R"({"status":-1})", "[]", "7"})
    EXPECT_FALSE(TransferEnvelope::initWithValues(json(refused))) << refused;

  // A transfer that is absent, null, a number, a single object or an empty array reads as an empty
  // list and is always written as []. Status 2 is written as "TimeOut".
  for (const char* list : {R"({"status":2})", R"({"status":2,"transfer":null})", R"({"status":2,"transfer":5})",
                           R"({"status":2,"transfer":{"DeviceID":1}})", R"({"status":2,"transfer":[]})"}) {
    auto envelope = TransferEnvelope::initWithValues(json(list));
    ASSERT_TRUE(envelope) << list;
    EXPECT_TRUE(envelope->transfer().empty());
    EXPECT_EQ(envelope->asDictionary(), json(R"({"status":"TimeOut","transfer":[]})")) << list;
  }
  // Read from JSON, the out-of-range ordinal 7 is kept, and a null status_url reads as empty.
  auto seven = TransferEnvelope::initWithValues(json(R"({"status":7,"status_url":null})"));
  ASSERT_TRUE(seven);
  EXPECT_EQ(seven->status(), 7);
  EXPECT_FALSE(seven->statusUrl());
}

// The designated initialisers, unlike initWithValues, refuse ordinals outside the named range: 3
// and -1 for the envelope, 3 for a transfer. A missing device ID is still accepted.
TEST(MessageObject, DesignatedInitialiserChecksOrdinals) {
  EXPECT_TRUE(TransferEnvelope::initWithstatus(2, std::nullopt, {}));
  EXPECT_FALSE(TransferEnvelope::initWithstatus(3, std::nullopt, {}));
  EXPECT_FALSE(TransferEnvelope::initWithstatus(-1, std::nullopt, {}));
  EXPECT_TRUE(RIVOzavObjectTransfer::initWithdeviceId(std::nullopt, 0));
  EXPECT_FALSE(RIVOzavObjectTransfer::initWithdeviceId(5, 3));

  auto transfer = RIVOzavObjectTransfer::initWithdeviceId(5, 2);
  // rivozavMessageList turns the typed vector into the envelope's payload list; the transfer with
  // ordinal 2 is written as "failure".
  auto envelope = TransferEnvelope::initWithstatus(1, "http://127.0.0.1/s", rivozavMessageList(
      std::vector<std::shared_ptr<RIVOzavObjectTransfer>>{transfer}));
  ASSERT_TRUE(envelope);
  EXPECT_EQ(envelope->asDictionary(),
            json(R"({"status":"Completed","status_url":"http://127.0.0.1/s","transfer":[{"DeviceID":5,"Status":"failure"}]})"));
}

// Field values are stored as whatever JSON arrived: a string DeviceID or an object payload is
// accepted, and unknown keys are dropped.
TEST(MessageObject, ValuesAreKeptAsReceived) {
  auto message = RIVOzavOpcodeMessage::initWithValues(json(R"({"DeviceID":"abc","payload":{"x":[1,2]},"other":1})"));
  ASSERT_TRUE(message);
  EXPECT_EQ(*message->deviceId(), "abc");
  EXPECT_EQ(message->asDictionary(), json(R"({"DeviceID":"abc","payload":{"x":[1,2]}})"));

  // A null value reads as absent and is omitted, so the object writes {}.
  auto nulls = RIVOzavOpcodeMessage::initWithValues(json(R"({"DeviceID":null})"));
  ASSERT_TRUE(nulls);
  EXPECT_FALSE(nulls->deviceId());
  EXPECT_EQ(nulls->asDictionary(), Json::object());
  // Integers, reals and booleans stay apart.
  auto kinds = RIVOzavOpcodeMessage::initWithValues(json(R"({"DeviceID":200,"payload":-4.5})"));
  // The test compares dump() text rather than Json equality, so 200 must stay an integer and not
  // become 200.0.
  EXPECT_EQ(kinds->asDictionary().dump(), R"({"DeviceID":200,"payload":-4.5})");
  // A class with fields refuses a value that is not a JSON object.
  EXPECT_FALSE(RIVOzavOpcodeMessage::initWithValues(json("[1]")));
}

TEST(MessageObject, OnlyTheNestingClassBuildsNestedRequests) {
  const char* text = R"({"Action":{"modelname":"extension","messagename":"request","Range":3},"IDs":{"a":1}})";
  // The Action field holds an object naming a known request class, so it becomes a nested message.
  // When written, the nested class appends its modelname and messagename after its own fields.
  auto ack = rest_test::NestingAck::initWithValues(json(text));
  ASSERT_TRUE(ack);
  // get_if returns null when the slot holds another alternative, so both the pointer and the
  // shared pointer inside it are checked.
  const auto* nested = std::get_if<RIVOzavMessagePtr>(&ack->slot(0));
  ASSERT_TRUE(nested && *nested);
  EXPECT_EQ((*nested)->className(), "RIVOzavExtensionRequestRequest");
  EXPECT_EQ(ack->asDictionary(),
            json(R"({"Action":{"Range":3,"modelname":"extension","messagename":"request"}})"));
  // A JSON object that names no request class leaves its field empty.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(ack->slot(1)));

  // A model/message pair with no request class also leaves the field empty rather than refusing
  // the whole object.
  auto unknown = rest_test::NestingAck::initWithValues(json(R"({"Action":{"modelname":"light","messagename":"state"}})"));
  ASSERT_TRUE(unknown);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(unknown->slot(0)));

  // Every other class keeps the object as a dictionary.
  auto plain = RIVOzavOpcodeMessage::initWithValues(json(R"({"payload":{"modelname":"extension","messagename":"request"}})"));
  EXPECT_TRUE(plain->payload()->is_object());
}

TEST(MessageObject, EnumeratedListNeverRefuses) {
  // The list reads each entry without refusing: "blue" stays "blue", 1 is written as "green", the
  // unknown "pink" becomes -1, and the unnamed 9 stays 9.
  auto palette = rest_test::Palette::initWithValues(json(R"({"Colours":["blue",1,"pink",9]})"));
  ASSERT_TRUE(palette);
  EXPECT_EQ(palette->asDictionary(), json(R"({"Colours":["blue","green",-1,9]})"));
  // A null list is written as [].
  auto empty = rest_test::Palette::initWithValues(json(R"({"Colours":null})"));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->asDictionary(), json(R"({"Colours":[]})"));
}

TEST(MessageObject, BaseObjectAndDescription) {
  // The base object has no fields, so it accepts any object and writes {}.
  auto base = RIVOzavBaseObject::initWithValues(RIVOzavBaseObject().classDescriptor(), json(R"({"a":1})"));
  ASSERT_TRUE(base);
  EXPECT_EQ(base->asDictionary(), Json::object());
  std::string text = base->description();
  // rfind with position 0 checks only the prefix; the description ends with the dictionary text.
  EXPECT_EQ(text.rfind("<RIVOzavBaseObject: ", 0), 0u);
  EXPECT_EQ(text.substr(text.size() - 2), "{}");
}

}  // namespace
