#pragma once
// A launched application whose delegate has a visible key window, for the
// tests of the helpers that draw over it.
#include <memory>

#include "platform/ui/Application.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"
#include "support/AppTest.hpp"

namespace razad_test {

class AppWindowFixture : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    delegate_ = std::make_shared<platform::ui::ApplicationDelegate>();
    delegate_->window = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
    root_ = std::make_shared<platform::ui::ViewController>();
    delegate_->window->setRootViewController(root_);
    platform::ui::Application::shared().launch(delegate_);
    delegate_->window->makeKeyAndVisible();
  }
  void TearDown() override {
    root_.reset();
    delegate_.reset();
    AppTest::TearDown();
  }
  platform::ui::Window& window() { return *delegate_->window; }

  std::shared_ptr<platform::ui::ApplicationDelegate> delegate_;
  std::shared_ptr<platform::ui::ViewController> root_;
};

}  // namespace razad_test
