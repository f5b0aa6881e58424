// A secure text entry (a password field) leaves no copy of its text in the
// process's memory, live or freed, however a person edits it: typed, a
// character deleted and typed again, drawn by the renderer, shown again with
// an eye button and typed on, and let go with its screen.
#include <gtest/gtest.h>

#include "platform/Crypto.hpp"
#include "platform/SecureClear.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/ViewController.hpp"
#include "support/AppTest.hpp"
#include "support/ProcessMemory.hpp"

using namespace platform::ui;
using razad_test::MaskedSecret;
using razad_test::countInProcessMemory;

namespace {

class SecureTextFieldMemoryTest : public razad_test::AppTest {};

TEST_F(SecureTextFieldMemoryTest, NoCopyOfItsTextOutlivesTheField) {
  auto screen = std::make_shared<ViewController>();
  auto field = std::make_shared<TextField>();
  field->setSecureTextEntry(true);
  screen->view()->addSubview(field);
  // 40 characters, found by their last 24: no earlier test has held them.
  auto random = platform::crypto::randomBytes(20);
  std::string plain = platform::toHex(random);
  platform::clearBytes(random);
  const std::string last(1, plain.back());
  ASSERT_TRUE(field->typeText(plain));
  const MaskedSecret password = MaskedSecret::take(plain);
  EXPECT_EQ(countInProcessMemory(password), 1u) << "the field's own text, typed";

  field->deleteBackward();
  ASSERT_TRUE(field->typeText(last));
  EXPECT_NE(Renderer::render(*screen).text.find(std::string(40, '*')), std::string::npos);
  EXPECT_EQ(countInProcessMemory(password), 1u) << "the field's own text, edited and drawn";

  field->setSecureTextEntry(false);  // the eye button: the same password, shown
  ASSERT_TRUE(field->typeText("!"));
  EXPECT_EQ(countInProcessMemory(password), 1u) << "the field's own text, shown and typed on";

  field.reset();
  screen.reset();
  EXPECT_EQ(countInProcessMemory(password), 0u) << "the field let go";
}

// A short password (kept inside the text that holds it) given to the field
// whole leaves no copy where it was handed over: a move from such a text
// leaves all of it there but its first character.
TEST_F(SecureTextFieldMemoryTest, AShortTextGivenWholeLeavesOnlyTheFieldsCopy) {
  auto field = std::make_shared<TextField>();
  field->setSecureTextEntry(true);
  auto random = platform::crypto::randomBytes(7);
  std::string plain = platform::toHex(random);  // 14 characters
  platform::clearBytes(random);
  field->setText(plain);
  const MaskedSecret password = MaskedSecret::take(plain);
  EXPECT_EQ(countInProcessMemory(password), 1u) << "the field's own text";
  field.reset();
  EXPECT_EQ(countInProcessMemory(password), 0u) << "the field let go";
}

}  // namespace
