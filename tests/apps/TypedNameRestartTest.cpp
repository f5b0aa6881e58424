// What a person types into the name fields of the demo home, one field and
// one kind of value a row: a name that shows nothing (zero-width spaces,
// joiners, word joiners, byte-order marks, with or without blanks) is refused
// with the field's own message; one with control characters typed into it
// is taken without them; an emoji stays. Each row is a launcher run on a
// fresh home folder, then a new start of the application over that folder
// (a launcher of its own), which shows the name the phone kept. No run
// prints a control character as it is: what it shows is escaped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "LauncherProcess.hpp"
#include "support/AppTest.hpp"

namespace {

// Where a row types its value and what a start shows of the name kept.
enum class Field { profile, registration, wifiFan, gateway };

struct NameRow {
  const char* name;  // field_kind
  Field field;
  std::string typed;
  std::string refusal;  // the field's message, or "" when the name is taken
  std::string kept;     // the name a new start shows ("" for no account)
};

void PrintTo(const NameRow& row, std::ostream* out) { *out << row.name; }

const std::string kZeroWidthSpaces = "\u200B\u200B";
const std::string kJoinersAndBlanks = " \u200D\u2060 \uFEFF\u200C ";
const std::string kEmoji = "\U0001F642";

const NameRow kRows[] = {
    {"profile_zero_width_spaces", Field::profile, kZeroWidthSpaces, "Please enter user name", "Demo"},
    {"profile_joiners_and_blanks", Field::profile, kJoinersAndBlanks, "Please enter user name", "Demo"},
    {"profile_control_characters", Field::profile, "\x1B[2JAsha\x07\x7F", "", "[2JAsha"},
    {"profile_emoji", Field::profile, "Asha " + kEmoji, "", "Asha " + kEmoji},
    {"wifi_fan_zero_width_spaces", Field::wifiFan, kZeroWidthSpaces, "Please enter device name",
     "Living Room Wi-Fi Fan"},
    {"wifi_fan_joiners_and_blanks", Field::wifiFan, kJoinersAndBlanks, "Please enter device name",
     "Living Room Wi-Fi Fan"},
    {"wifi_fan_control_characters", Field::wifiFan, "\x1B[2JHall Fan\x07", "", "[2JHall Fan"},
    {"wifi_fan_emoji", Field::wifiFan, "Hall Fan " + kEmoji, "", "Hall Fan " + kEmoji},
    {"gateway_zero_width_spaces", Field::gateway, kZeroWidthSpaces, "Please enter device name", "Home Gateway"},
    {"gateway_joiners_and_blanks", Field::gateway, kJoinersAndBlanks, "Please enter device name", "Home Gateway"},
    {"gateway_control_characters", Field::gateway, "\x1B[2JHall Hub\x07", "", "[2JHall Hub"},
    {"gateway_emoji", Field::gateway, "Hall Hub " + kEmoji, "", "Hall Hub " + kEmoji},
    {"registration_zero_width_spaces", Field::registration, kZeroWidthSpaces, "Enter name", ""},
    {"registration_joiners_and_blanks", Field::registration, kJoinersAndBlanks, "Enter name", ""},
    {"registration_control_characters", Field::registration, "\x1B[2JMeera\x07", "", "[2JMeera"},
    // Registration takes only ASCII, key by key: the emoji's key does nothing.
    {"registration_emoji", Field::registration, "Meera " + kEmoji, "", "Meera "},
};

const std::vector<std::string> kSignIn = {"type f1 9000000001", "type f2 demo-home-1", "tap Login", "expect Welcome",
                                          "wait 25"};

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

void append(std::vector<std::string>& lines, const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
}

// The row's flow: to the field from the first screen, the value typed and
// saved, then the field's message (at once: it shows for a moment) or what
// follows a name taken (`after` seconds on, once the save is done).
std::vector<std::string> flow(const NameRow& row) {
  const std::string type = "type f1 " + quoted(row.typed);
  auto then = [&row](const std::string& afterTaken, const char* after) {
    return row.refusal.empty() ? std::vector<std::string>{std::string("wait ") + after, "expect " + quoted(afterTaken)}
                               : std::vector<std::string>{"expect " + quoted(row.refusal)};
  };
  std::vector<std::string> lines;
  switch (row.field) {
    case Field::profile:
      lines = kSignIn;
      append(lines, {"tab Settings", "wait 1", "tap \"Edit Profile\"", "wait 1", "erase f1", type, "tap Save"});
      append(lines, then("Updated successfully", "0"));
      break;
    case Field::wifiFan:
      lines = kSignIn;
      append(lines, {"tap \"...\"", "wait 1", "tap Menu", "tap \"Rename device\"", "erase f1", type, "tap Done"});
      append(lines, then("Level 5", "2"));  // back on the fan's control screen
      break;
    case Field::gateway:
      // b6: the gateway's row in the Kitchen, which opens its card.
      lines = kSignIn;
      append(lines, {"tap \"Smart Switches\"", "tap Kitchen", "wait 1", "tap b6", "tap Menu", "tap \"Rename Device\"",
                     "erase f1", type, "tap Done"});
      append(lines, then("Gateway is disconnected!", "2"));  // back on its card
      break;
    case Field::registration:
      lines = {"tap \"Don't have account? Register\"", type, "type f2 meera@example.com", "type f3 9123456789",
               "type f4 meera2024", "type f5 meera2024", "tap \"I agree to the terms and conditions\""};
      if (!row.refusal.empty()) {
        append(lines, {"expect " + quoted(row.refusal)});  // under the field, and Register stays disabled
        break;
      }
      append(lines, {"tap Register", "expect \"Enter the OTP sent\"", "type f1 1", "type f2 2", "type f3 3",
                     "type f4 4", "tap Verify", "tap OK", "wait 1", "type f1 \"Sea View\"", "tap Create",
                     "expect Welcome"});
      break;
  }
  return lines;
}

// What a new start shows of the name kept.
std::vector<std::string> start(const NameRow& row) {
  const std::vector<std::string> profile = {"tab Settings", "wait 1", "tap \"Edit Profile\"", "wait 1",
                                            "expect " + quoted("Enter user name: " + row.kept + "}")};
  switch (row.field) {
    case Field::wifiFan:
      return {"wait 25", "expect " + quoted(row.kept + " | Off - Speed 1")};
    case Field::gateway:
      return {"wait 25", "tap \"Smart Switches\"", "tap Kitchen", "wait 1",
              "expect " + quoted("(gateway_room) | " + row.kept + " | Disconnected")};
    case Field::registration:
      if (row.kept.empty()) return {"expect \"Don't have account? Register\""};  // no account was made
      return profile;
    case Field::profile:
      return profile;
  }
  return {};
}

class TypedNameRestartTest : public razad_test::AppTest, public testing::WithParamInterface<NameRow> {
 protected:
  // Runs `lines` as a script of the launcher's on the row's home folder.
  razad_test::LauncherRun run(const std::string& script, const std::vector<std::string>& lines) {
    const std::string path = home() + "/" + script;
    std::ofstream file(path);
    for (const auto& line : lines) file << line << "\n";
    file.close();
    return razad_test::runLauncherScript(phone_, path);
  }
  void SetUp() override {
    AppTest::SetUp();
    phone_ = home() + "/phone";
    std::filesystem::create_directories(phone_);
  }

 private:
  std::string phone_;
};

TEST_P(TypedNameRestartTest, TheFieldsMessageOrTheNameKeptAfterANewStart) {
  const NameRow& row = GetParam();
  const auto typed = run("flow.txt", flow(row));
  ASSERT_TRUE(typed.succeeded()) << typed.printed;
  const auto started = run("start.txt", start(row));
  ASSERT_TRUE(started.succeeded()) << started.printed;
  for (const auto* printed : {&typed.printed, &started.printed})
    for (const char control : {'\x1B', '\x07', '\x7F'}) EXPECT_EQ(printed->find(control), std::string::npos) << *printed;
}

INSTANTIATE_TEST_SUITE_P(TypedNames, TypedNameRestartTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<NameRow>& info) { return std::string(info.param.name); });

}  // namespace
