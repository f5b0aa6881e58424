// The endpoint table (Communication.plist), property lists and the address
// texts built from them.
#include <gtest/gtest.h>

#include <fstream>

#include "cloud/CloudAddress.hpp"
#include "cloud/CloudURL.hpp"
#include "cloud/Communication.hpp"
#include "cloud/IotHubRestCallHandler.hpp"
#include "platform/Log.hpp"
#include "platform/PropertyList.hpp"
#include "platform/Settings.hpp"
#include "support/AppTest.hpp"
#include "support/CapturedLog.hpp"

namespace {

class CommunicationTest : public razad_test::AppTest {
 protected:
  // A resources folder holding only a Communication.plist with `body`.
  void useTable(const std::string& body) {
    folder_ = razad_test::makeTempDir();
    // Wraps the body in a plist dictionary, so a test supplies only key and value elements.
    std::ofstream(folder_ + "/Communication.plist")
        << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)" << body << "</dict></plist>";
    // Points resource lookups at the temporary folder, so the table there replaces the shipped
    // one.
    platform::Settings::set("resources.dir", folder_);
  }
  void TearDown() override {
    if (!folder_.empty()) razad_test::removeTree(folder_);
    AppTest::TearDown();
  }
  std::string folder_;
};

TEST_F(CommunicationTest, TheShippedTableHasEveryOperationKey) {
  auto table = IotHubRestCallHandler::loadCommunication();
  // The keys are checked as the table spells them, including "vrifyElectrician" and
  // "usageSummury".
  for (const char* key : {"baseUrl", "getUser", "postUser", "forgotPassword", "resetPassword", "generateOtp",
                          "resendOtp", "profilePic", "putPlace", "saveToCloud", "getPlaceDetails", "deletePlace",
                          "updateStatus", "placeConfigStatus", "vrifyElectrician", "getRoom", "devOpHistory",
                          "operation", "getDeviceStatus", "getLiveStatus", "provisionDevice", "addDevice",
                          "deleteDevice", "usageSummury", "getLWAUrl", "getAppUrl"}) {
    ASSERT_TRUE(table.count(key)) << key;
    EXPECT_TRUE(table[key].isString()) << key;
  }
}

TEST_F(CommunicationTest, TheBaseAddressSettingReplacesTheTables) {
  platform::Settings::set("cloud.baseUrl", "https://127.0.0.1:9/api");
  // The setting supplies the base, while the path for getUser still comes from the table, here
  // "/user".
  EXPECT_EQ(Communication::address("getUser"), "https://127.0.0.1:9/api/user");
  // The origin keeps scheme, host and port but drops the base's path.
  EXPECT_EQ(Communication::cloudURL()->origin(), "https://127.0.0.1:9");
}

TEST_F(CommunicationTest, BaseAndPathAreJoinedAsTheyAre) {
  useTable("<key>baseUrl</key><string>https://h/api</string><key>a</key><string>x/y</string>"
           "<key>n</key><integer>5</integer>");
  EXPECT_EQ(Communication::address("a"), "https://h/apix/y");
  EXPECT_FALSE(Communication::address("n"));        // not text
  EXPECT_FALSE(Communication::address("missing"));  // no such key
}

TEST_F(CommunicationTest, APlainHttpBaseIsRefusedExceptOnLoopback) {
  std::vector<std::string> log;
  platform::Log::setSink([&log](std::string_view, std::string_view line) { log.emplace_back(line); });
  struct Case {
    const char* base;
    bool accepted;
  };
  for (const Case& c : {Case{"https://cloud.razad.example/api", true}, Case{"http://cloud.razad.example/api", false},
                        Case{"HTTP://gateway.razad.example:8080/api", false}, Case{"ftp://cloud.razad.example/api", false},
                        Case{"http://127.0.0.1:8080/api", true}, Case{"http://[::1]:8080/api", true},
                        Case{"http://localhost/api", true}, Case{"http://127.1.2.3/api", true},
                        Case{"http://127.attacker.example/api", false}, Case{"http://127.0.0.1.example/api", false},
                        Case{"http://[::2]/api", false}, Case{"http://localhost.example/api", false},
                        Case{"http://128.0.0.1/api", false}}) {
    SCOPED_TRACE(c.base);
    log.clear();
    platform::Settings::set("cloud.baseUrl", c.base);
    EXPECT_EQ(Communication::isAcceptableBase(c.base), c.accepted);
    EXPECT_EQ(Communication::address("getUser").has_value(), c.accepted);
    EXPECT_EQ(Communication::cloudURL().has_value(), c.accepted);
    EXPECT_EQ(IotHubRestCallHandler::loadCommunication().count("baseUrl") > 0, c.accepted);
    // A refused base is logged and an accepted one logs nothing. A refusal also leaves the
    // address, the cloud URL and the table's base missing.
    EXPECT_EQ(log.empty(), c.accepted);
  }
  // Puts the default sink back, since the one above captures a local vector that goes away with
  // this test.
  platform::Log::restoreDefault();
}

TEST_F(CommunicationTest, ABaseThatIsNotTextCountsAsMissing) {
  useTable("<key>baseUrl</key><integer>1</integer><key>a</key><string>/x</string>");
  // An integer base leaves every address and the cloud URL missing, even for a key with a valid
  // path.
  EXPECT_FALSE(Communication::address("a"));
  EXPECT_FALSE(Communication::cloudURL());
}

// Every cloud call reads the table: what is wrong with it is said once on the
// resources channel, whether the file is missing or there and unusable.
TEST_F(CommunicationTest, AMissingOrUnreadableTableIsEmptyAndSaidOnce) {
  razad_test::CapturedLog said("resources");
  folder_ = razad_test::makeTempDir();
  platform::Settings::set("resources.dir", folder_);
  const std::string file = folder_ + "/Communication.plist";
  // The advice that each "could not be used" line ends with.
  const std::string replace = ". Mend or replace it, or set RAZAD_RESOURCES to a folder that holds a sound copy.";
  // First there is no file at all, then a file that is not a property list, then a property list
  // whose root is an array rather than a dictionary.
  EXPECT_TRUE(Communication::load().empty());
  std::ofstream(file) << "not a property list";
  EXPECT_TRUE(Communication::load().empty());
  EXPECT_FALSE(Communication::address("getUser"));
  std::ofstream(file, std::ios::trunc)
      << R"(<?xml version="1.0"?><plist version="1.0"><array><string>a</string></array></plist>)";
  EXPECT_TRUE(Communication::load().empty());
  EXPECT_FALSE(Communication::cloudURL());
  // Exactly three lines come out, one per problem; the address and cloud URL calls made on the
  // same broken file add none.
  EXPECT_EQ(said.lines(),
            (std::vector<std::string>{
                "The resource \"Communication.plist\" was not found in " + folder_ +
                    ". Set RAZAD_RESOURCES to the folder that holds the application's resources.",
                "The resource \"Communication.plist\" at " + file + " could not be used: not a readable property list" +
                    replace,
                "The resource \"Communication.plist\" at " + file + " could not be used: not a dictionary" + replace}));
}

TEST(PropertyListTest, ReadsEveryKindOfValue) {
  auto value = platform::PropertyList::parse(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>text</key><string>a &amp; b</string>
  <key>number</key><integer>42</integer>
  <key>negative</key><integer>-7</integer>
  <key>real</key><real>1.5</real>
  <key>yes</key><true/>
  <key>data</key><data>AAEC</data>
  <key>list</key><array><string>x</string><dict/></array>
</dict></plist>)");
  ASSERT_TRUE(value && value->isMap());
  const auto& map = *value->asMap();
  EXPECT_EQ(*map.at("text").asString(), "a & b");
  EXPECT_EQ(map.at("number").asInt(), 42);
  EXPECT_EQ(map.at("negative").asInt(), -7);
  EXPECT_EQ(map.at("real").asDouble(), 1.5);
  EXPECT_EQ(map.at("yes").asBool(), true);
  EXPECT_EQ(*map.at("data").asBytes(), (platform::Bytes{0, 1, 2}));
  ASSERT_TRUE(map.at("list").isArray());
  EXPECT_EQ(map.at("list").asArray()->size(), 2u);
  // An empty text and a truncated document both give no value.
  EXPECT_FALSE(platform::PropertyList::parse(""));
  EXPECT_FALSE(platform::PropertyList::parse("<plist><dict><key>a</key>"));
}

TEST(CloudURLTest, ParsesAbsoluteAddressesOnly) {
  struct Case {
    const char* text;
    bool valid;
    const char* origin;
  };
  // Origins lower-case scheme and host and always carry a port, with 443 filled in for https. Raw
  // blanks, broken percent escapes, braces, relative paths, an empty host and the ports 0 and
  // 70000 are refused.
  for (const auto& c : std::vector<Case>{
           {"https://cloud.example/api/x?y=1", true, "https://cloud.example:443"},
           {"http://127.0.0.1:8080/a", true, "http://127.0.0.1:8080"},
           {"HTTPS://Cloud.Example:8443", true, "https://cloud.example:8443"},
           {"https://[::1]:99/p", true, "https://[::1]:99"},
           {"https://h/a%20b", true, "https://h:443"},
           {"https://h/a b", false, ""},
           {"https://h/a%2", false, ""},
           {"https://h/{uuid}", false, ""},
           {"/relative/path", false, ""},
           {"https:///nohost", false, ""},
           {"https://h:0/", false, ""},
           {"https://h:70000/", false, ""},
           {"", false, ""},
       }) {
    SCOPED_TRACE(c.text);
    auto url = CloudURL::parse(c.text);
    ASSERT_EQ(url.has_value(), c.valid);
    if (url) {
      EXPECT_EQ(url->origin(), c.origin);
    }
  }
  // root drops the port only when it is the https default: 443 goes and 8443 stays.
  EXPECT_EQ(CloudURL::parse("https://h:443/x")->root(), "https://h");
  EXPECT_EQ(CloudURL::parse("https://h:8443/x")->root(), "https://h:8443");
}

TEST(CloudURLTest, ValuesBecomeOneSegmentEach) {
  // Unreserved characters pass unchanged and everything else becomes a percent escape, so a value
  // can never add a slash, query or fragment.
  EXPECT_EQ(percentEncodeSegment("abc-1_2.3~"), "abc-1_2.3~");
  EXPECT_EQ(percentEncodeSegment("a b"), "a%20b");
  EXPECT_EQ(percentEncodeSegment("../x/y?z#w"), "..%2Fx%2Fy%3Fz%23w");
  // Dots are escaped only when they make up the whole segment, as in "." and "..", and not inside
  // "../x" above.
  EXPECT_EQ(percentEncodeSegment(".."), "%2E%2E");
  EXPECT_EQ(percentEncodeSegment("."), "%2E");
  EXPECT_EQ(percentEncodeSegment("50%"), "50%25");
  // The query-allowed encoding keeps / ? = & and an existing %2F, and escapes only the blank and
  // the braces here.
  EXPECT_EQ(percentEncodeQueryAllowed("/a b/{x}?t=1&u=%2F"), "/a%20b/%7Bx%7D?t=1&u=%2F");
  // Every occurrence is replaced, and a missing placeholder leaves the text alone.
  EXPECT_EQ(replacingOccurrences("/{u}/x/{u}", "{u}", "7"), "/7/x/7");
  EXPECT_EQ(replacingOccurrences("/x", "{u}", "7"), "/x");
}

TEST_F(CommunicationTest, AddressesPutEachValueInAsOneSegment) {
  useTable("<key>baseUrl</key><string>https://h/api</string>"
           "<key>p</key><string>/place/{uuid}/x/{uuid}?t={status}</string><key>s</key><string>/status/</string>");
  // Each placeholder value is escaped as one segment wherever it occurs, so "a/b" becomes "a%2Fb"
  // in both places; the query value "4" needs no escaping.
  EXPECT_EQ((CloudAddress{"p", {{"{uuid}", "a/b"}, {"{status}", "4"}}}.resolve()),
            "https://h/api/place/a%2Fb/x/a%2Fb?t=4");
  // The third field is appended after the path and escaped as well.
  EXPECT_EQ((CloudAddress{"s", {}, std::string("x y")}.resolve()), "https://h/api/status/x%20y");
  EXPECT_FALSE(CloudAddress{"missing"}.resolve());
}

}  // namespace
