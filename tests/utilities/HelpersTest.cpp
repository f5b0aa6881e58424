// The small shared helpers: password digests, colour rules, JSON conversion,
// text helpers, the current user, the activity overlay and the weak
// delegate list.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Json.hpp"
#include "platform/SecretJson.hpp"
#include "platform/SecureClear.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Layer.hpp"
#include "platform/ui/ProgressHUD.hpp"
#include "platform/ui/Screen.hpp"
#include "support/AppTest.hpp"
#include "support/ProcessMemory.hpp"
#include "utilities/ColorHelpers.hpp"
#include "utilities/CurrentUser.hpp"
#include "utilities/JsonConversion.hpp"
#include "utilities/MulticastDelegate.hpp"
#include "utilities/ProgressView.hpp"
#include "utilities/StringExtensions.hpp"

namespace {

using platform::Json;
using platform::ui::Color;
using razad_test::countInProcessMemory;
using razad_test::MaskedSecret;

class HelpersTest : public razad_test::AppTest {};

// Digests are lower-case hex over the exact bytes given. The third input holds two-byte UTF-8
// letters, showing that text is hashed as its UTF-8 bytes.
TEST_F(HelpersTest, PasswordsAreLowerCaseSha512OfTheirUtf8Bytes) {
  EXPECT_EQ(sha512(""),
            "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
            "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e");
  EXPECT_EQ(sha512("abc"),
            "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
            "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
  EXPECT_EQ(sha512("p\xC3\xA4ssw\xC3\xB6rd"),  // "pässwörd"
            "72c7fe1bd33b785746a9c94f9b80d2591cd38f3c13c8aa43f7537f32a2a8c5f9"
            "b5d1cee16b69f0212e0e39a94d83f57bcf3a26bae776007cebb01f0d6311273e");
}

TEST_F(HelpersTest, ColourFromHexRules) {
  const Color named(0x4c / 255.0, 0x84 / 255.0, 0xff / 255.0, 1);
  struct Case {
    const char* text;
    Color expected;
  };
  // Blanks, line breaks and case are ignored, and one leading "#" goes. Anything but six
  // characters left gives gray. Six characters with no hex digits give black, and reading stops at
  // the first non-digit: "12zz34" reads 0x12, which as 0xRRGGBB lands wholly in blue.
  const Case cases[] = {
      {"#4c84ff", named},
      {"  #4C84FF\n", named},  // blanks, a line break and upper case
      {"4c84ff", named},       // no "#"
      {"#fff", Color::gray()},  // three digits
      {"##4c84ff", Color::gray()},  // only one "#" goes: seven characters remain
      {"zzzzzz", Color(0, 0, 0, 1)},  // nothing read
      {"12zz34", Color(0, 0, 0x12 / 255.0, 1)},  // reading stops at the first non-digit
      {"", Color::gray()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(colorFromHex(c.text), c.expected);
  }
}

TEST_F(HelpersTest, HexStringTruncatesEachComponent) {
  EXPECT_EQ(hexString(Color(1, 0, 0, 1)), "#ff0000");
  // Each component is multiplied by 255 and truncated: 0.5 × 255 = 127.5 becomes 127, that is 7f,
  // not 80. Alpha is not written.
  EXPECT_EQ(hexString(Color(0.5, 0.5, 0.5, 1)), "#7f7f7f");
  EXPECT_EQ(hexString(colorFromHex("#4a4a4a")), "#4a4a4a");
  EXPECT_EQ(hexString(Color(0, 0, 0, 0)), "#000000");
}

TEST_F(HelpersTest, NavigationBarGradientRunsLeftToRight) {
  auto gradient = navigationBarGradient();
  // The layer is 64 high and as wide as the main screen. Its two colours run from the left edge to
  // the right along the vertical middle (y 0.5).
  EXPECT_EQ(gradient->frame, platform::ui::Rect(0, 0, platform::ui::Screen::main().bounds().width(), 64));
  ASSERT_EQ(gradient->colors.size(), 2u);
  EXPECT_EQ(gradient->colors[0], Color(120 / 255.0, 173 / 255.0, 1, 1));
  EXPECT_EQ(gradient->colors[1], Color(26 / 255.0, 56 / 255.0, 209 / 255.0, 1));
  EXPECT_EQ(gradient->startPoint, (platform::ui::Point{0, 0.5}));
  EXPECT_EQ(gradient->endPoint, (platform::ui::Point{1, 0.5}));
}

TEST_F(HelpersTest, AlertStyleSetsTheMessageAndWhitensTheContentView) {
  using platform::ui::AlertController;
  using platform::ui::View;
  // Builds the chain alert view → a → b → c and returns c, the view three levels down that
  // applyStyle is expected to whiten.
  auto withContent = [](AlertController& alert) {
    auto a = std::make_shared<View>(), b = std::make_shared<View>(), c = std::make_shared<View>();
    b->addSubview(c);
    a->addSubview(b);
    alert.view()->addSubview(a);
    return c;
  };

  AlertController styled("Title", "Please retry", AlertController::Style::Alert);
  auto content = withContent(styled);
  applyStyle(styled);
  ASSERT_TRUE(styled.attributedMessage);
  EXPECT_EQ(styled.attributedMessage->string(), "Please retry");
  // The message is given the 14-point system font and the #4a4a4a colour, read at its first
  // character.
  const auto attributes = styled.attributedMessage->attributesAt(0);
  EXPECT_EQ(attributes.font, platform::ui::Font::systemFont(14));
  EXPECT_EQ(attributes.foregroundColor, colorFromHex("#4a4a4a"));
  EXPECT_EQ(content->backgroundColor, Color::whiteColor());

  AlertController empty("Title", "", AlertController::Style::Alert);
  auto emptyContent = withContent(empty);
  applyStyle(empty);
  EXPECT_FALSE(empty.attributedMessage);  // the empty message stays plain
  EXPECT_EQ(emptyContent->backgroundColor, Color::whiteColor());

  // With only one level under the alert view there is no third-level view. The test expects
  // applyStyle to leave that one view's background unset.
  AlertController shallow("Title", std::nullopt, AlertController::Style::Alert);
  shallow.view()->addSubview(std::make_shared<View>());
  applyStyle(shallow);  // no third level: nothing to whiten, no harm
  EXPECT_FALSE(shallow.view()->subviews().front()->backgroundColor);
}

TEST_F(HelpersTest, JsonToDictionaryKeepsOnlyObjects) {
  const Json object = {{"name", "Home"}, {"floors", Json::array({1, 2})}};
  // Only an object comes through. No value, an array, a number and a text that is not JSON all
  // give nothing.
  EXPECT_EQ(jsonToDictionary(object), object);
  EXPECT_EQ(jsonToDictionary(std::nullopt), std::nullopt);
  EXPECT_EQ(jsonToDictionary(Json::array({object})), std::nullopt);
  EXPECT_EQ(jsonToDictionary(Json(42)), std::nullopt);
  EXPECT_EQ(jsonToDictionary(Json("hello")), std::nullopt);
  // A text that holds JSON is read as that JSON, as a device's text replies are.
  EXPECT_EQ(jsonToDictionary(Json("{\"code\":200}")), (Json{{"code", 200}}));
  // A text that cannot be written as JSON (not UTF-8) gives nothing.
  EXPECT_EQ(jsonToDictionary(Json{{"bad", std::string("\xFF")}}), std::nullopt);
  // A text nested past the parser's limit gives nothing either.
  EXPECT_EQ(jsonToDictionary(Json("{\"a\":" + std::string(200'000, '[') + std::string(200'000, ']') + "}")),
            std::nullopt);
}

// A value as its kinds show it: each number marked integer (i), unsigned (u)
// or real (f), members in their order; "nothing" for no value.
std::string withKinds(const std::optional<Json>& value) {
  if (!value) return "nothing";
  std::string out;
  switch (value->type()) {
    case Json::value_t::object:
      // Members are visited in their stored order, which the "members keep their order" row
      // expects to be insertion order. Names are dumped as JSON strings so their escaping shows.
      for (const auto& [name, member] : value->get_ref<const Json::object_t&>())
        out += (out.empty() ? "{" : ",") + Json(name).dump() + ":" + withKinds(member);
      return out.empty() ? "{}" : out + "}";
    case Json::value_t::array:
      for (const Json& element : *value) out += (out.empty() ? "[" : ",") + withKinds(element);
      return out.empty() ? "[]" : out + "]";
    // The i, u and f prefixes make the number's kind visible, so 5 read back as unsigned differs
    // from 5 as signed.
    case Json::value_t::number_integer: return "i" + value->dump();
    case Json::value_t::number_unsigned: return "u" + value->dump();
    case Json::value_t::number_float: return "f" + value->dump();
    // Null, booleans and texts carry no kind marker and print as JSON.
    default: return value->dump();
  }
}

// What parsing the value's pretty-printed text gives, as a reply reader
// would have it: nothing when the text cannot be written or parsed.
std::optional<Json> parsedFromItsText(const Json& value) {
  try {
    // dump throws on a text that is not valid UTF-8, and the parse may throw as well. Either way
    // the result is "nothing", matching the rows that expect it.
    return platform::parseJson(value.dump(2));
  } catch (const Json::exception&) {
    return std::nullopt;
  }
}

Json nestedInArrays(size_t levels, Json inner) {
  // Wraps inner in one array per level: nestedInArrays(2, 1) gives [[1]].
  for (size_t level = 0; level < levels; ++level) inner = Json::array({std::move(inner)});
  return inner;
}

// A value that is not a text is not written out and parsed again, but what
// it gives is what parsing its text gives: each row's answer, and the text's.
TEST_F(HelpersTest, JsonToDictionaryGivesWhatParsingTheValuesTextGives) {
  constexpr size_t kLimit = platform::kMaxJsonDepth;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  struct Row {
    std::string name;
    Json value;
    std::string answer;
  };
  // Depth worked out: the outer object is one level, so kLimit − 1 arrays make kLimit levels and
  // pass, while kLimit arrays make kLimit + 1 and give nothing. Bytes read back as an object
  // holding an array, two more levels, so their limit row has kLimit − 3 arrays: 1 + (kLimit − 3)
  // + 2 = kLimit.
  const Row rows[] = {
      {"integers not below zero read back unsigned",
       {{"zero", 0}, {"five", 5}, {"minus", -3}, {"lowest", std::numeric_limits<std::int64_t>::min()},
        {"unsigned", std::numeric_limits<std::uint64_t>::max()}},
       R"({"zero":u0,"five":u5,"minus":i-3,"lowest":i-9223372036854775808,"unsigned":u18446744073709551615})"},
      {"reals stay reals, those not finite are null",
       {{"half", 1.5}, {"whole", 5.0}, {"minus zero", -0.0}, {"large", 1e300}, {"small", 5e-324},
        {"nan", nan}, {"infinity", infinity}, {"minus infinity", -infinity}},
       R"({"half":f1.5,"whole":f5.0,"minus zero":f-0.0,"large":f1e+300,"small":f5e-324,"nan":null,)"
       R"("infinity":null,"minus infinity":null})"},
      {"members keep their order, nested too",
       {{"b", {{"z", true}, {"y", nullptr}}}, {"a", Json::array({false, "x", Json::object(), Json::array()})}},
       R"({"b":{"z":true,"y":null},"a":[false,"x",{},[]]})"},
      {"texts keep every byte", {{"text", std::string("tab\t \"quote\" \\ nul") + '\0' + " \xC3\xA9 \xF0\x9F\x98\x80"}},
       R"({"text":"tab\t \"quote\" \\ nul\u0000 )"
       "\xC3\xA9 \xF0\x9F\x98\x80\"}"},
      {"bytes read back as an object", {{"plain", Json::binary({1, 2, 255})}, {"typed", Json::binary({7}, 42)}},
       R"({"plain":{"bytes":[u1,u2,u255],"subtype":null},"typed":{"bytes":[u7],"subtype":u42}})"},
      {"bytes alone", Json::binary({9}), R"({"bytes":[u9],"subtype":null})"},
      {"a name that is not UTF-8", {{"ok", 1}, {"\xFF", 1}}, "nothing"},
      {"a text deep inside that is not UTF-8", {{"a", Json::array({1, {{"b", "\xC3"}}})}}, "nothing"},
      {"an overlong form", {{"a", "\xC0\x80"}}, "nothing"},
      {"a surrogate", {{"a", "\xED\xA0\x80"}}, "nothing"},
      {"past U+10FFFF", {{"a", "\xF4\x90\x80\x80"}}, "nothing"},
      {"a sequence cut short", {{"a", "\xE2\x82"}}, "nothing"},
      {"a discarded value", {{"a", Json(Json::value_t::discarded)}}, "nothing"},
      {"nested to the limit", {{"a", nestedInArrays(kLimit - 1, 1)}},
       R"({"a":)" + std::string(kLimit - 1, '[') + "u1" + std::string(kLimit - 1, ']') + "}"},
      {"nested past the limit", {{"a", nestedInArrays(kLimit, 1)}}, "nothing"},
      {"bytes at the limit", {{"a", nestedInArrays(kLimit - 3, Json::binary({1}))}},
       R"({"a":)" + std::string(kLimit - 3, '[') + R"({"bytes":[u1],"subtype":null})" + std::string(kLimit - 3, ']') +
           "}"},
      {"bytes past the limit", {{"a", nestedInArrays(kLimit - 2, Json::binary({1}))}}, "nothing"},
  };
  for (const Row& row : rows) {
    auto read = jsonToDictionary(row.value);
    EXPECT_EQ(withKinds(read), row.answer) << row.name;
    // Each row is checked twice: against its written answer, and against what parsing the value's
    // pretty-printed text gives, so the direct conversion and the text round trip must agree.
    EXPECT_EQ(withKinds(read), withKinds(parsedFromItsText(row.value))) << row.name << ": as its text reads";
  }
  // List elements follow the same reading: 1 comes back unsigned and -1.0 stays real.
  auto list = jsonToArray(Json::array({{{"n", 1}}, {{"n", -1.0}}}));
  ASSERT_TRUE(list);
  EXPECT_EQ(withKinds(Json(*list)), R"([{"n":u1},{"n":f-1.0}])");
}

// The dictionary is a copy of the reply's secrets, made once: cleared, it
// leaves none behind; a value that cannot be read back gives no copy at all.
TEST_F(HelpersTest, JsonToDictionaryCopiesASecretOnceAndOnlyWhenItReadsBack) {
  const MaskedSecret secret = razad_test::randomHexSecret(24);
  std::string plain;
  plain.reserve(secret.size());
  // Only the masked form is kept. The plain bytes are rebuilt by XOR with kMask into a buffer
  // reserved up front, so growing it leaves no stale copy behind.
  for (char c : secret.masked()) plain.push_back(static_cast<char>(c ^ MaskedSecret::kMask));
  std::optional<Json> reply = Json::object();  // as replies come, so no copy is made to pass it
  // Room for 42 members ("salt", forty numbered members and "last") is reserved before any is
  // added, so the object's storage never moves and never leaves an old copy of the salt behind.
  reply->get_ref<Json::object_t&>().reserve(42);
  (*reply)["salt"] = plain;
  // Wiping the plain buffer leaves the reply's member as the only copy, which is what the count of
  // one checks.
  platform::clearText(plain);
  for (int member = 0; member < 40; ++member) (*reply)["m" + std::to_string(member)] = member;
  ASSERT_EQ(countInProcessMemory(secret), 1u);  // the reply's

  auto dictionary = jsonToDictionary(reply);
  ASSERT_TRUE(dictionary);
  // The conversion made exactly one more copy, so two are in memory.
  EXPECT_EQ(countInProcessMemory(secret), 2u);
  platform::clearJson(*dictionary);
  EXPECT_EQ(countInProcessMemory(secret), 1u);

  (*reply)["last"] = "\xFF";
  EXPECT_FALSE(jsonToDictionary(reply));
  EXPECT_EQ(countInProcessMemory(secret), 1u);
  platform::clearJson(*reply);
  EXPECT_EQ(countInProcessMemory(secret), 0u);
}

TEST_F(HelpersTest, JsonToArrayWantsAListOfObjects) {
  const Json links = Json::array({{{"type", "a"}}, {{"type", "b"}}});
  // Only a list whose every element is an object is accepted. One non-object element rejects the
  // whole list, an object alone is no list, and an empty array gives an empty vector rather than
  // nothing.
  auto list = jsonToArray(links);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[1]["type"], "b");
  EXPECT_EQ(jsonToArray(Json::array({{{"type", "a"}}, 3})), std::nullopt);
  EXPECT_EQ(jsonToArray(Json{{"type", "a"}}), std::nullopt);
  EXPECT_EQ(jsonToArray(Json::array()), std::vector<Json>{});
}

TEST_F(HelpersTest, FirstAndLastCharactersAreWholeGraphemes) {
  const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";  // man ZWJ woman ZWJ girl
  const std::string thumbs = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";  // thumbs up, medium skin tone
  const std::string flag = "\xF0\x9F\x87\xAE\xF0\x9F\x87\xB3";    // two regional indicators
  const std::string accented = "e\xCC\x81";                       // e + combining acute
  struct Case {
    std::string text;
    std::optional<std::string> first, last;
  };
  const Case cases[] = {
      {"", std::nullopt, std::nullopt},
      {"7 Hall", "7", "l"},
      {family + " room", family, "m"},
      {"ok " + thumbs, "o", thumbs},
      {flag + flag, flag, flag},
      {accented + "cole", accented, "e"},
      {"caf" + accented, "c", accented},
      {"\r\n", "\r\n", "\r\n"},
      // Marks of every script, not only of a few.
      {"\u0BA8\u0BBF\u0BB2\u0BBE", "\u0BA8\u0BBF", "\u0BB2\u0BBE"},  // Tamil: consonants and vowel signs
      {"\u0995\u09BF x", "\u0995\u09BF", "x"},                        // Bengali
      {"\u1000\u102D\u102F", "\u1000\u102D\u102F", "\u1000\u102D\u102F"},  // Myanmar
      {"1\uFE0F\u20E3 Hall", "1\uFE0F\u20E3", "l"},                   // a keycap
      {"\u1100\u1161\u11A8", "\u1100\u1161\u11A8", "\u1100\u1161\u11A8"},  // Hangul jamo
      {"Hall\xFF", "H", "\xFF"},                                         // an ill-formed byte
  };
  // firstLetter and lastCharacter return whole grapheme clusters, and nothing for an empty text.
  // Joined emoji, skin tones, flag pairs, combining marks and CRLF each stay one piece, while an
  // ill-formed byte comes back on its own.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(firstLetter(c.text), c.first);
    EXPECT_EQ(lastCharacter(c.text), c.last);
  }
}

TEST_F(HelpersTest, CurrentUserUidIsTheTextDefault) {
  auto& defaults = platform::UserDefaults::standard();
  // The uid is read only when "userUid" is stored as text. An absent value and an integer both
  // give nothing.
  EXPECT_EQ(currentUserUid(), std::nullopt);
  defaults.set("userUid", 42);
  EXPECT_EQ(currentUserUid(), std::nullopt);
  defaults.set("userUid", "5b2f3c1e-0000-4000-8000-00000000a11e");
  EXPECT_EQ(currentUserUid(), "5b2f3c1e-0000-4000-8000-00000000a11e");
}

TEST_F(HelpersTest, ProgressOverlayRunsOnTheMainQueueInOrder) {
  using platform::ui::ProgressHUD;
  using platform::ui::ProgressHUDMaskType;
  ProgressView::showWithStatus("Loading...");
  // Overlay calls go onto the main queue, so nothing changes until drain runs them in call order.
  EXPECT_FALSE(ProgressHUD::isVisible());  // only queued so far
  drain();
  EXPECT_TRUE(ProgressHUD::isVisible());
  EXPECT_EQ(ProgressHUD::state().status, "Loading...");
  EXPECT_EQ(ProgressHUD::state().maskType, ProgressHUDMaskType::Custom);
  EXPECT_EQ(ProgressHUD::state().fadeInAnimationDuration, 0);
  EXPECT_EQ(ProgressHUD::state().fadeOutAnimationDuration, 0);
  EXPECT_TRUE(ProgressHUD::blocksTouches());

  ProgressView::showError("Failed");
  drain();
  EXPECT_EQ(ProgressHUD::state().kind, ProgressHUD::Kind::Error);
  EXPECT_EQ(ProgressHUD::state().status, "Failed");
  EXPECT_EQ(ProgressHUD::state().maskType, ProgressHUDMaskType::Custom);  // kept from before

  // Show and hide are queued together and run in that order within one drain, so the overlay ends
  // hidden with no status.
  ProgressView::show();
  ProgressView::hide();
  drain();
  EXPECT_FALSE(ProgressHUD::isVisible());
  EXPECT_EQ(ProgressHUD::state().status, std::nullopt);
}

// Holds of the overlay, step by step: another screen's hide shows the last
// hold's overlay again, a released hold gives the overlay to the one left,
// and the overlay goes with the last.
TEST_F(HelpersTest, HeldOverlayStaysUntilItsLastHoldGoes) {
  using platform::ui::ProgressHUD;
  // The status on screen, or nothing when the overlay is hidden.
  const auto shown = [] { return ProgressHUD::isVisible() ? ProgressHUD::state().status : std::nullopt; };
  auto first = std::make_unique<ProgressView::Hold>("Loading...");
  drain();
  EXPECT_EQ(shown(), "Loading...");
  ProgressView::showWithStatus("Linking...");  // another screen's
  // Another screen's show and hide while a hold lives: the test expects the hold's overlay to come
  // back.
  ProgressView::hide();
  drain();
  EXPECT_EQ(shown(), "Loading...") << "another screen's hide";
  auto second = std::make_unique<ProgressView::Hold>("Saving...");
  // The first hold's status is set after the second hold took the overlay, and the status set last
  // is the one shown.
  first->setStatus("Signing in...");
  drain();
  EXPECT_EQ(shown(), "Signing in...") << "the status set last";
  second.reset();
  drain();
  EXPECT_EQ(shown(), "Signing in...") << "the hold left";
  // Released twice, yet counted once. The object itself still lives in the unique_ptr, so it is
  // the release, not destruction, that ends the last hold and hides the overlay.
  first->release();
  first->release();
  drain();
  EXPECT_FALSE(ProgressHUD::isVisible());
}

class Listener {
 public:
  virtual ~Listener() = default;
  // Counts its calls, so each listener's own count shows whether it was told.
  virtual void bridgeConnected() { ++calls; }
  int calls = 0;
};

TEST_F(HelpersTest, MulticastDelegateDropsTheGoneAndKeepsTheOrder) {
  auto first = std::make_shared<Listener>();
  auto gone = std::make_shared<Listener>();
  auto last = std::make_shared<Listener>();
  MulticastDelegate<Listener> list;
  EXPECT_TRUE(list.delegates.empty());
  // Each shared_ptr becomes a weak entry, so the list owns nothing, and resetting `gone` destroys
  // that listener.
  for (const auto& l : {first, gone, last}) list.delegates.emplace_back(l);
  gone.reset();

  std::vector<Listener*> told;
  // Only live entries are called, in insertion order. The expired one is skipped and removed:
  // three entries with one gone give two calls and two entries left.
  list.invokeDelegates([&](Listener& l) {
    l.bridgeConnected();
    told.push_back(&l);
  });
  EXPECT_EQ(told, (std::vector<Listener*>{first.get(), last.get()}));
  EXPECT_EQ(list.delegates.size(), 2u);

  MulticastDelegate<Listener> empty;
  int calls = 0;
  // An empty list calls nothing.
  empty.invokeDelegates([&](Listener&) { ++calls; });
  EXPECT_EQ(calls, 0);
}

TEST_F(HelpersTest, WeakEntriesCompareByObject) {
  auto a = std::make_shared<Listener>();
  auto b = std::make_shared<Listener>();
  // Entries are equal when they point at the same live object.
  EXPECT_TRUE(Weak<Listener>(a) == Weak<Listener>(a));
  EXPECT_FALSE(Weak<Listener>(a) == Weak<Listener>(b));
  // Each temporary shared_ptr dies at the end of its statement, so both entries are expired at
  // once. Two expired entries compare equal to each other but not to a live one.
  Weak<Listener> goneA(std::make_shared<Listener>());
  Weak<Listener> goneB(std::make_shared<Listener>());
  EXPECT_TRUE(goneA == goneB);  // both gone
  EXPECT_FALSE(goneA == Weak<Listener>(a));
}

}  // namespace
