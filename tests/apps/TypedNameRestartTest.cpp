// What a person types into the name fields of the demo home, one field and
// one kind of value a row: a name that shows nothing (zero-width spaces,
// joiners, direction marks, the soft hyphen, Hangul fillers and the other
// characters Unicode marks as showing nothing, with or without blanks) is
// refused with the field's own message; one with control characters typed
// into it is taken without them, a tab or a line break inside it as one
// blank; an emoji stays. Each row is a launcher run on a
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
enum class Field { profile, registration, wifiFan, gateway, home, room, load };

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
const std::string kDirectionMarks = "\u200E\u202A\u00AD\u202C \u200F";  // with a soft hyphen
const std::string kHangulFillers = "\u3164\uFFA0 \u180E";
const std::string kInvisibleOperators = "\u034F\u2062\u2800";  // with the blank braille pattern

const NameRow kRows[] = {
    {"profile_zero_width_spaces", Field::profile, kZeroWidthSpaces, "Please enter user name", "Demo"},
    {"profile_joiners_and_blanks", Field::profile, kJoinersAndBlanks, "Please enter user name", "Demo"},
    {"profile_control_characters", Field::profile, "\x1B[2JAsha\x07\x7F", "", "[2JAsha"},
    {"profile_emoji", Field::profile, "Asha " + kEmoji, "", "Asha " + kEmoji},
    {"profile_direction_marks", Field::profile, kDirectionMarks, "Please enter user name", "Demo"},
    {"profile_line_separator", Field::profile, "Asha\u2028Rao", "", "Asha Rao"},
    {"wifi_fan_zero_width_spaces", Field::wifiFan, kZeroWidthSpaces, "Please enter device name",
     "Living Room Wi-Fi Fan"},
    {"wifi_fan_joiners_and_blanks", Field::wifiFan, kJoinersAndBlanks, "Please enter device name",
     "Living Room Wi-Fi Fan"},
    {"wifi_fan_control_characters", Field::wifiFan, "\x1B[2JHall Fan\x07", "", "[2JHall Fan"},
    {"wifi_fan_emoji", Field::wifiFan, "Hall Fan " + kEmoji, "", "Hall Fan " + kEmoji},
    {"wifi_fan_hangul_fillers", Field::wifiFan, kHangulFillers, "Please enter device name", "Living Room Wi-Fi Fan"},
    {"wifi_fan_tab", Field::wifiFan, "Hall\tFan", "", "Hall Fan"},
    {"gateway_zero_width_spaces", Field::gateway, kZeroWidthSpaces, "Please enter device name", "Home Gateway"},
    {"gateway_joiners_and_blanks", Field::gateway, kJoinersAndBlanks, "Please enter device name", "Home Gateway"},
    {"gateway_control_characters", Field::gateway, "\x1B[2JHall Hub\x07", "", "[2JHall Hub"},
    {"gateway_emoji", Field::gateway, "Hall Hub " + kEmoji, "", "Hall Hub " + kEmoji},
    {"gateway_invisible_operators", Field::gateway, kInvisibleOperators, "Please enter device name", "Home Gateway"},
    {"gateway_carriage_return", Field::gateway, "Hall\rHub\u0085", "", "Hall Hub"},
    {"registration_zero_width_spaces", Field::registration, kZeroWidthSpaces, "Enter name", ""},
    {"registration_joiners_and_blanks", Field::registration, kJoinersAndBlanks, "Enter name", ""},
    {"registration_control_characters", Field::registration, "\x1B[2JMeera\x07", "", "[2JMeera"},
    // Registration takes only ASCII, key by key: the emoji's key does nothing.
    {"registration_emoji", Field::registration, "Meera " + kEmoji, "", "Meera "},
    {"registration_tab", Field::registration, "Meera\tRao", "", "Meera Rao"},
    // Home, room and load names take letters, digits and blanks, key by key.
    {"home_tab", Field::home, "Sea\tView", "", "Sea View"},
    {"room_paragraph_separator", Field::room, "Family\u2029Room", "", "Family Room"},
    {"load_tab", Field::load, "Desk\tLamp", "", "Desk Lamp"},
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
    case Field::home: {
      const bool home = row.field == Field::home;
      lines = {"tap \"Don't have account? Register\"", home ? "type f1 Meera" : type, "type f2 meera@example.com",
               "type f3 9123456789", "type f4 meera2024", "type f5 meera2024",
               "tap \"I agree to the terms and conditions\""};
      if (!row.refusal.empty()) {
        append(lines, {"expect " + quoted(row.refusal)});  // under the field, and Register stays disabled
        break;
      }
      append(lines, {"tap Register", "expect \"Enter the OTP sent\"", "type f1 1", "type f2 2", "type f3 3",
                     "type f4 4", "tap Verify", "tap OK", "wait 1", home ? type : "type f1 \"Sea View\"",
                     "tap Create", "expect Welcome"});
      break;
    }
    case Field::room:
      // b7: the menu of the floor page's first room tile.
      lines = kSignIn;
      append(lines, {"tap \"Smart Switches\"", "wait 1", "tap b7", "tap \"Rename Room\"", "erase f1", type,
                     "tap Save", "wait 1", "expect \"Room name successfully renamed\""});
      break;
    case Field::load:
      // b4: the first load's palette.
      lines = kSignIn;
      append(lines, {"tap \"Smart Switches\"", "tap \"Living Room\"", "wait 1", "tap b4", "tap Menu",
                     "tap \"Rename Device\"", "erase f1", type, "tap Save", "wait 1",
                     "expect \"Device name successfully changed\""});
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
    case Field::home:
      return {"wait 2", "expect " + quoted(row.kept)};
    case Field::room:
      return {"wait 10", "tap \"Smart Switches\"", "wait 1", "expect " + quoted(row.kept)};
    case Field::load:
      return {"wait 10", "tap \"Smart Switches\"", "tap \"Living Room\"", "wait 1",
              "expect " + quoted(row.kept + " | Off")};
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
