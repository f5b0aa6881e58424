// Text fields and their delegate: typing with UTF-16 ranges, refusals, the
// delete key, return, and first responder with the keyboard.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/NotificationCenter.hpp"
#include "platform/ui/FloatingLabelTextField.hpp"
#include "platform/ui/Keyboard.hpp"
#include "platform/ui/TextField.hpp"
#include "support/AppTest.hpp"

using namespace platform::ui;

namespace {

// Accepts at most ten digits, writes down every question and every event.
class DigitsOnly : public TextFieldDelegate {
 public:
  // One question the delegate was asked: the UTF-16 range to replace and the text to put there.
  struct Ask {
    TextRange range;
    std::string replacement;
  };
  std::vector<Ask> asked;
  std::vector<std::string> events;
  // Lets a test make the field refuse to end editing.
  bool allowEnd = true;

  bool textFieldShouldChangeCharacters(TextField& f, TextRange range, const std::string& replacement) override {
    asked.push_back({range, replacement});
    // Builds the text the change would produce; if none can be built, or it exceeds ten UTF-16
    // units, the change is refused.
    auto next = replacingCharacters(f.text(), range, replacement);
    if (!next || utf16Length(next->text()) > 10) return false;
    // Accepts only when every byte of the resulting text is an ASCII digit.
    return next->text().find_first_not_of("0123456789") == std::string::npos;
  }
  void textFieldDidBeginEditing(TextField&) override { events.push_back("begin"); }
  bool textFieldShouldEndEditing(TextField&) override { return allowEnd; }
  void textFieldDidEndEditing(TextField&) override { events.push_back("end"); }
  bool textFieldShouldReturn(TextField& f) override {
    events.push_back("return");
    f.resignFirstResponder();
    return true;
  }
};

class TextFieldTest : public razad_test::AppTest {
 protected:
  std::shared_ptr<DigitsOnly> delegate = std::make_shared<DigitsOnly>();
  std::shared_ptr<TextField> field = std::make_shared<TextField>();
  void SetUp() override {
    AppTest::SetUp();
    field->setDelegate(delegate);
  }
};

TEST_F(TextFieldTest, TypingAsksTheDelegateForEveryCharacter) {
  int changes = 0;
  // EditingChanged fires once per accepted change.
  field->addTarget(nullptr, [&](Control&) { ++changes; }, EditingChanged);
  // Trace: each of "9", "8", "a" and "7" is asked; "a" is refused at range {2, 0}, since the text
  // was "98". That leaves three changes, and typing makes the field first responder, which records
  // "begin".
  EXPECT_TRUE(field->typeText("98a7"));
  EXPECT_EQ(field->text(), "987");
  EXPECT_EQ(changes, 3);
  ASSERT_EQ(delegate->asked.size(), 4u);
  EXPECT_EQ(delegate->asked[2].range, (TextRange{2, 0}));
  EXPECT_EQ(delegate->asked[2].replacement, "a");
  EXPECT_TRUE(field->isFirstResponder());
  EXPECT_EQ(delegate->events, std::vector<std::string>{"begin"});

  // "987" plus eight digits is eleven, so the paste is refused whole; seven digits make exactly
  // ten.
  EXPECT_FALSE(field->paste("12345678"));  // 11 digits in all
  EXPECT_TRUE(field->paste("1234567"));
  EXPECT_EQ(field->text(), "9871234567");

  // setText skips the delegate: the count stays at four typed questions plus two pastes.
  field->setText("55");  // in code: nobody is asked
  EXPECT_EQ(delegate->asked.size(), 6u);
}

TEST_F(TextFieldTest, RangesCountUtf16UnitsAndTheDeleteKeyTakesAWholeCharacter) {
  auto plain = std::make_shared<TextField>();
  std::vector<TextRange> ranges;
  // Holds a reference to the test's vector, which is declared first and so outlives the recorder.
  class Recorder : public TextFieldDelegate {
   public:
    explicit Recorder(std::vector<TextRange>& r) : ranges(r) {}
    bool textFieldShouldChangeCharacters(TextField&, TextRange range, const std::string&) override {
      ranges.push_back(range);
      return true;
    }
    std::vector<TextRange>& ranges;
  };
  auto recorder = std::make_shared<Recorder>(ranges);
  plain->setDelegate(recorder);
  // The emoji takes two UTF-16 units, so "b" is inserted at 3, not at 2.
  plain->typeText("a\xF0\x9F\x98\x80" "b");  // a, U+1F600 (two units), b
  EXPECT_EQ(ranges, (std::vector<TextRange>{{0, 0}, {1, 0}, {3, 0}}));
  plain->deleteBackward();
  plain->deleteBackward();
  // The first delete removes "b" at {3, 1}; the second removes the whole emoji, two units from 1.
  EXPECT_EQ(ranges.back(), (TextRange{1, 2}));
  EXPECT_EQ(plain->text(), "a");
  // With "a" selected, the insertion replaces it.
  plain->setSelectedRange(TextRange{0, 1});
  plain->insertText("xy");
  EXPECT_EQ(plain->text(), "xy");
  plain->setText("");
  const size_t asked = ranges.size();
  plain->deleteBackward();
  EXPECT_EQ(ranges.size(), asked) << "deleting in an empty field asks nothing";
}

// A keyboard types an emoji with its skin tone or its joined parts, a flag,
// a keycap and a letter with its marks as one key: each is one change, kept
// whole, and a limit refuses it whole (never half a flag or a thumb without
// its tone).
TEST_F(TextFieldTest, TypingEntersWhatOneKeyTypesWholeAndKeepsIt) {
  // Accepts any change that keeps the text within limit UTF-16 units, and records each
  // replacement, so the test sees what each key sent.
  class UnitLimit : public TextFieldDelegate {
   public:
    bool textFieldShouldChangeCharacters(TextField& f, TextRange range, const std::string& replacement) override {
      replacements.push_back(replacement);
      auto next = replacingCharacters(f.text(), range, replacement);
      return next && utf16Length(next->text()) <= limit;
    }
    size_t limit = 100;
    std::vector<std::string> replacements;
  };
  struct Case {
    const char* typed;
    std::vector<std::string> keys;
  };
  // Each case pairs the typed text with the keys expected, in order; two regional indicators make
  // one key, and a third stands alone.
  const Case cases[] = {
      {"Lamp \U0001F642", {"L", "a", "m", "p", " ", "\U0001F642"}},
      {"\U0001F44D\U0001F3FD\U0001F44D", {"\U0001F44D\U0001F3FD", "\U0001F44D"}},  // a thumb with a tone
      {"\U0001F468\u200D\U0001F469\u200D\U0001F467", {"\U0001F468\u200D\U0001F469\u200D\U0001F467"}},
      {"\U0001F1EE\U0001F1F3\U0001F1EF", {"\U0001F1EE\U0001F1F3", "\U0001F1EF"}},  // a flag, then a lone letter
      {"1\uFE0F\u20E3", {"1\uFE0F\u20E3"}},                                       // a keycap
      {"Zoe\u0308", {"Z", "o", "e\u0308"}},                                          // a combining mark
      {"\U0002000B\u0915\u093F", {"\U0002000B", "\u0915", "\u093F"}},  // outside the basic plane; a vowel sign its own key
  };
  // A fresh field and delegate per case keep replacements from one case out of the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    auto typing = std::make_shared<TextField>();
    auto limit = std::make_shared<UnitLimit>();
    typing->setDelegate(limit);
    EXPECT_TRUE(typing->typeText(c.typed));
    EXPECT_EQ(typing->text(), c.typed);
    EXPECT_EQ(limit->replacements, c.keys);
  }
  auto limited = std::make_shared<TextField>();
  auto limit = std::make_shared<UnitLimit>();
  limit->limit = 4;
  limited->setDelegate(limit);
  // Trace with a limit of 4: "ab" is 2 units; the toned thumb would make 6 and is refused whole;
  // the flag would also make 6 and is refused; the text stays "ab".
  limited->typeText("ab\U0001F44D\U0001F3FD\U0001F1EE\U0001F1F3");  // 2 + 4 + 4 units
  EXPECT_EQ(limited->text(), "ab");
}

class NoPlatformDelete : public TextField {
 public:
  // Does not call the base, so the text is left untouched.
  void deleteBackward() override { ++deletes; }
  int deletes = 0;
};

TEST_F(TextFieldTest, SubclassesCanTakeOverTheDeleteKey) {
  auto digit = std::make_shared<NoPlatformDelete>();
  digit->setText("4");
  digit->deleteBackward();
  EXPECT_EQ(digit->deletes, 1);
  EXPECT_EQ(digit->text(), "4");
}

TEST_F(TextFieldTest, FirstResponderBringsUpTheKeyboardAndReturnEndsEditing) {
  std::vector<std::string> notes;
  auto& center = platform::NotificationCenter::defaultCenter();
  // The default center outlives the test, so both tokens are removed at the end.
  auto token = center.addObserver(Keyboard::kWillShowNotification, [&](const auto&) { notes.push_back("show"); });
  auto token2 = center.addObserver(Keyboard::kWillHideNotification, [&](const auto&) { notes.push_back("hide"); });

  auto other = std::make_shared<TextField>();
  EXPECT_TRUE(field->becomeFirstResponder());
  EXPECT_TRUE(Keyboard::shared().isVisible());
  delegate->allowEnd = false;
  // The other field can take over only if this one ends editing; with allowEnd false, that is
  // refused and this field keeps the keyboard.
  EXPECT_FALSE(other->becomeFirstResponder()) << "the field refuses to end editing";
  delegate->allowEnd = true;
  // This field records "end"; the other field has no delegate, so its begin is not recorded.
  EXPECT_TRUE(other->becomeFirstResponder());
  EXPECT_FALSE(field->isEditing());
  // endEditing(false) does not force anything; the other field has no delegate to refuse, so it
  // ends and the keyboard hides.
  EXPECT_TRUE(other->endEditing(false));
  EXPECT_FALSE(Keyboard::shared().isVisible());

  // Typing makes the field first responder again, which records a second "begin" and a second
  // "show".
  field->typeText("1");
  // The delegate records "return" and resigns, which adds "end" and the last "hide".
  EXPECT_TRUE(field->pressReturn());
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"begin", "end", "begin", "return", "end"}));
  EXPECT_EQ(notes, (std::vector<std::string>{"show", "hide", "show", "hide"}));
  center.removeObserver(token);
  center.removeObserver(token2);

  field->setEnabled(false);
  EXPECT_FALSE(field->typeText("2")) << "a disabled field takes no typing";
}

TEST_F(TextFieldTest, FloatingLabelShowsItsTitleOnceThereIsText) {
  auto floating = std::make_shared<FloatingLabelTextField>();
  floating->placeholder = "Mobile number";
  floating->selectedLineColor = Color::blue();
  floating->lineColor = Color::lightGray();
  // The title stays hidden while the field is empty and shows the placeholder once text is
  // present, along with the selected line color; an error message replaces the title and switches
  // the line to errorColor.
  EXPECT_FALSE(floating->isTitleVisible());
  EXPECT_EQ(floating->currentLineColor(), Color::lightGray());
  floating->typeText("9");
  EXPECT_TRUE(floating->isTitleVisible());
  EXPECT_EQ(floating->displayedTitle(), "Mobile number");
  EXPECT_EQ(floating->currentLineColor(), Color::blue());
  floating->errorMessage = "Enter valid mobile number";
  EXPECT_EQ(floating->displayedTitle(), "Enter valid mobile number");
  EXPECT_EQ(floating->currentLineColor(), floating->errorColor);
}

}  // namespace
