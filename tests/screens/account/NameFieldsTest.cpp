// The account's name fields, registration's and the profile's: a name with
// nothing visible in it (white space, invisible and control characters) is
// no name. Each refuses it with its own empty-name message and sends and
// keeps nothing; a name with blanks around it goes as typed, without the
// control characters typed into it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AccountHarness.hpp"
#include "platform/ui/NavigationController.hpp"
#include "screens/account/UserProfileViewController.hpp"
#include "utilities/Helper.hpp"
#include "utilities/KeyWindowBanner.hpp"

namespace account_test {
namespace {

class NameFieldsTest : public AccountHarness {
 protected:
  void SetUp() override {
    AccountHarness::SetUp();
    uuid = addHomeowner();
    defaults().set("userUid", uuid);
    defaults().set("Name", "Asha");
    platform::Keychain::shared().set("UserName", kMobile);
    platform::Keychain::shared().set("Password", sha512(kPassword));
  }

  // Each returns what the person was told about the name, after every reply.
  std::string registerAs(const std::string& name) {
    auto screen = NewRegistrationViewController::instantiate();
    show(screen);
    Helper::banner().show("");
    fillRegistration(*screen, name, "ravi@example.com", "9876500001", "abcdefg1", "abcdefg1");
    screen->termsAndCoditionAction();
    screen->registerAction();
    drain();
    auto label = screen->userNameErrorLabel.lock();
    return label->isHidden() ? lastToast().value_or("") : label->text().value_or("");
  }
  std::string saveProfileAs(const std::string& name) {
    show(std::make_shared<platform::ui::ViewController>());
    auto profile = UserProfileViewController::instantiate();
    visibleScreen()->navigationController()->pushViewController(profile, false);
    drain();
    profile->didSelect(platform::ui::Image::withData(platform::bytesOf("\x89PNG picked")));
    profile->nameTextFeild.lock()->setText(name);
    Helper::banner().show("");
    profile->saveUserDetailsAction();
    drain();
    return lastToast().value_or("");
  }

  // The names the cloud was sent with `method` to a path containing `path`.
  std::vector<std::string> namesSent(const char* method, const char* path) {
    std::vector<std::string> names;
    for (const auto& request : cloud().requests(path))
      if (request.method == method) names.push_back(platform::Json::parse(request.body).value("firstName", "?"));
    return names;
  }
  std::string cloudName() {
    return cloud().withData([&](sim::CloudData& data) { return data.user(uuid)->firstName; });
  }

  std::string uuid;
};

TEST_F(NameFieldsTest, ANameOfWhiteSpaceAloneIsRefusedWithTheFieldsMessage) {
  struct Field {
    const char* screen;
    std::function<std::string(const std::string&)> save;
    const char* refusal;
    const char* method;
    const char* path;
    const char* taken;  // what the person is told of a name that is taken
  };
  // The profile first: a registration leaves the new account's credentials.
  const Field fields[] = {
      {"profile", [this](const std::string& name) { return saveProfileAs(name); }, "Please enter user name", "PUT",
       "/api/user", "Updated successfully"},
      {"registration", [this](const std::string& name) { return registerAs(name); }, "Enter name", "POST",
       "/user/register", "Registration success"},
  };
  for (const auto& field : fields) {
    defaults().set("Name", "Asha");
    const std::string inTheCloud = cloudName();
    // White space, invisible characters and control characters show nothing.
    for (const char* blank : {"", "   ", " \t ", "\u200B\u200B", " \u200C\u200D\u2060\t\uFEFF", "\x1B\x07\u200B"}) {
      SCOPED_TRACE(std::string(field.screen) + " \"" + blank + "\"");
      cloud().clearRequests();
      EXPECT_EQ(field.save(blank), std::string(field.refusal));
      EXPECT_TRUE(namesSent(field.method, field.path).empty());
      EXPECT_EQ(defaults().stringIfPresent("Name"), "Asha");
      EXPECT_EQ(cloudName(), inTheCloud);
    }
    cloud().clearRequests();
    EXPECT_EQ(field.save(" Ra\x1B[2Jvi\x07 "), std::string(field.taken)) << field.screen;  // controls dropped
    EXPECT_EQ(namesSent(field.method, field.path), std::vector<std::string>{" Ra[2Jvi "}) << field.screen;
    EXPECT_EQ(defaults().stringIfPresent("Name"), " Ra[2Jvi ") << field.screen;
  }
  EXPECT_EQ(cloudName(), " Ra[2Jvi ");  // the profile's
}

}  // namespace
}  // namespace account_test
