/*
 * Tests the preferences store. storeSample writes one value of each kind and expectSample reads
 * them back through the typed readers, first on the shared standard() instance and then on a newly
 * constructed instance that rereads the JSON file under the fixture's home(). Other tests cover
 * missing keys, conversions between kinds, removal and clear, batched apply with a single file
 * write, reload after the home folder moves, and recovery from an unparsable file.
 */
#include "platform/UserDefaults.hpp"

#include <gtest/gtest.h>
#include <cstdio>

#include "platform/FileManager.hpp"
#include "platform/Json.hpp"
#include "support/AppTest.hpp"

using platform::Bytes;
using platform::UserDefaults;
using platform::Value;

namespace {

class UserDefaultsTest : public razad_test::AppTest {
 protected:
  // Path of the file the store persists to; tests read or overwrite it directly to check what is
  // on disk.
  std::string file() const { return home() + "/Library/Preferences.json"; }
};

// Covers every kind, including raw bytes, an array mixing ints, text and bytes, and a nested map,
// so expectSample can check that each one survives both memory and the file.
void storeSample(UserDefaults& d) {
  d.set("view.type", Value("zone"));
  d.set("count", Value(42));
  d.set("ratio", Value(3.0));
  d.set("isGatewayExist", Value(true));
  d.set("blob", Value(Bytes{0x00, 0xff, 0x10}));
  d.set("list", Value(Value::Array{Value(1), Value("two"), Value(Bytes{0xab})}));
  d.set("nested", Value(Value::Map{{"k", Value(false)}}));
}

// Checks kind as well as value: 3.0 must come back as a double, not the integer 3, and the flag
// must stay a bool, not 1.
void expectSample(const UserDefaults& d) {
  EXPECT_EQ(d.string("view.type"), "zone");
  EXPECT_EQ(d.integer("count"), 42);
  EXPECT_DOUBLE_EQ(d.real("ratio"), 3.0);
  EXPECT_TRUE(d.object("ratio")->isDouble());  // kinds survive the file
  EXPECT_TRUE(d.boolean("isGatewayExist"));
  EXPECT_TRUE(d.object("isGatewayExist")->isBool());
  EXPECT_EQ(d.object("blob"), Value(Bytes{0x00, 0xff, 0x10}));
  EXPECT_EQ(d.object("list"), Value(Value::Array{Value(1), Value("two"), Value(Bytes{0xab})}));
  EXPECT_EQ(d.object("nested"), Value(Value::Map{{"k", Value(false)}}));
}

TEST_F(UserDefaultsTest, TypedValuesRoundTripAndPersist) {
  storeSample(UserDefaults::standard());
  expectSample(UserDefaults::standard());

  // Built after the writes with no explicit save, so passing proves each set already reached the
  // file.
  UserDefaults fresh;  // reads the file again
  expectSample(fresh);

  std::string text;
  // Parses the raw file to show it is one JSON object whose top-level keys keep their dotted names
  // rather than being split into nested objects.
  ASSERT_TRUE(platform::FileManager::readText(file(), text));
  auto json = platform::parseJson(text);
  ASSERT_TRUE(json && json->is_object());
  EXPECT_EQ((*json)["view.type"], "zone");
}

// Missing keys read as "", 0, 0.0 and false, so only stringIfPresent, object and contains can tell
// absence from a stored empty value.
TEST_F(UserDefaultsTest, MissingKeysReadAsEmptyValues) {
  auto& d = UserDefaults::standard();
  EXPECT_EQ(d.string("absent"), "");
  EXPECT_EQ(d.stringIfPresent("absent"), std::nullopt);
  EXPECT_EQ(d.integer("absent"), 0);
  EXPECT_EQ(d.real("absent"), 0.0);
  EXPECT_FALSE(d.boolean("absent"));
  EXPECT_FALSE(d.object("absent").has_value());
  EXPECT_FALSE(d.contains("absent"));
}

TEST_F(UserDefaultsTest, ReadersConvertBetweenKindsLikeTheNativeStore) {
  struct Case {
    Value stored;
    std::string text;
    long long integer;
    double real;
    bool flag;
  };
  // For example, "3.75" reads as integer 3 and real 3.75, 2.5 as integer 2, "YES" and "true" as
  // true but integer 0, "no" and "0" as false, and true as text "1".
  const Case cases[] = {
      {Value("12"), "12", 12, 12.0, true},   {Value("3.75"), "3.75", 3, 3.75, true},
      {Value("YES"), "YES", 0, 0.0, true},   {Value("no"), "no", 0, 0.0, false},
      {Value("0"), "0", 0, 0.0, false},      {Value("true"), "true", 0, 0.0, true},
      {Value(5), "5", 5, 5.0, true},         {Value(0), "0", 0, 0.0, false},
      {Value(2.5), "2.5", 2, 2.5, true},     {Value(true), "1", 1, 1.0, true},
      {Value(false), "0", 0, 0.0, false},
  };
  auto& d = UserDefaults::standard();
  for (const auto& c : cases) {
    // Labels each failure with the stored value as JSON, so a failing row can be found in the
    // table.
    SCOPED_TRACE(c.stored.toJsonString());
    d.set("k", c.stored);
    EXPECT_EQ(d.string("k"), c.text);
    EXPECT_EQ(d.integer("k"), c.integer);
    EXPECT_DOUBLE_EQ(d.real("k"), c.real);
    EXPECT_EQ(d.boolean("k"), c.flag);
  }
  // An array has no text form, so stringIfPresent gives nullopt even though the key exists.
  d.set("k", Value(Value::Array{}));
  EXPECT_EQ(d.stringIfPresent("k"), std::nullopt);  // no text form
  EXPECT_TRUE(d.contains("k"));
}

TEST_F(UserDefaultsTest, RemovalAndClearArePersisted) {
  auto& d = UserDefaults::standard();
  d.set("a", Value(1));
  d.set("b", Value(2));
  d.set("c", Value(3));
  d.remove("a");
  d.set("b", Value());  // setting null removes
  EXPECT_FALSE(d.contains("a"));
  EXPECT_FALSE(d.contains("b"));
  {
    UserDefaults fresh;
    EXPECT_FALSE(fresh.contains("a"));
    EXPECT_FALSE(fresh.contains("b"));
    EXPECT_EQ(fresh.integer("c"), 3);
  }
  d.clear();
  UserDefaults fresh;
  EXPECT_FALSE(fresh.contains("c"));
}

TEST_F(UserDefaultsTest, SeveralChangesGoWithOneWrite) {
  auto& d = UserDefaults::standard();
  d.set("a", Value(1));
  d.set("b", Value(2));
  int writes = 0;
  // Every file replacement goes through the rename hook, so counting its calls counts writes;
  // forwarding to ::rename keeps the file really written.
  platform::detail::setRenameHookForTesting([&](const std::string& from, const std::string& to) {
    ++writes;
    return ::rename(from.c_str(), to.c_str());
  });
  // nullopt and a null Value both remove, and removing "absent" changes nothing; the three real
  // changes must share one write.
  d.apply({{"a", std::nullopt}, {"b", Value()}, {"c", Value(std::string("x"))}, {"absent", std::nullopt}});
  // Only no-op changes here, so the count must stay at 1.
  d.apply({{"absent", std::nullopt}});  // nothing changes: nothing written
  // The hook is cleared before the checks so later writes no longer touch the local counter.
  platform::detail::setRenameHookForTesting({});
  EXPECT_EQ(writes, 1);
  UserDefaults fresh;
  EXPECT_FALSE(fresh.contains("a") || fresh.contains("b"));
  EXPECT_EQ(fresh.string("c"), "x");
}

// reload reads from the current home: the new folder has no file, so "where" disappears, and
// switching back and reloading brings it back.
TEST_F(UserDefaultsTest, ReloadFollowsTheHomeFolder) {
  UserDefaults::standard().set("where", Value("first"));
  std::string other = razad_test::makeTempDir();
  platform::FileManager::setHome(other);
  UserDefaults::standard().reload();
  EXPECT_FALSE(UserDefaults::standard().contains("where"));
  platform::FileManager::setHome(home());
  UserDefaults::standard().reload();
  EXPECT_EQ(UserDefaults::standard().string("where"), "first");
  razad_test::removeTree(other);
}

TEST_F(UserDefaultsTest, UnreadableFileStartsEmpty) {
  // Puts malformed JSON where the store reads, so construction must start empty instead of
  // failing.
  ASSERT_TRUE(platform::FileManager::writeAtomically(file(), "{not json"));
  UserDefaults d;
  EXPECT_FALSE(d.contains("anything"));
  // This set overwrites the bad file with valid JSON, which the next instance then reads.
  d.set("x", Value(1));
  UserDefaults fresh;
  EXPECT_EQ(fresh.integer("x"), 1);
}

}  // namespace
