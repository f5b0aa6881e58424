#pragma once
// The name-entry pop-over: a title, one text field, OK and Cancel. Scene
// "PopOverViewController" of storyboard "Main"; no screen presents it yet.
// Loading the view sets `titleLabelText` to "Rename", so OK always takes the
// rename road once the pop-over has been shown: with an index, the delegate's
// renameItem gets it and a name of 1 to 19 characters; anything else only
// dismisses. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Label.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/ViewController.hpp"

class NameCreateDelegate {
 public:
  virtual ~NameCreateDelegate() = default;
  virtual void didCreateName(const std::string& name) = 0;
  virtual void renameItem(int index, const std::string& name) = 0;
};

class PopOverViewController : public platform::ui::ViewController {
 public:
  static constexpr const char* kSceneIdentifier = "PopOverViewController";
  static constexpr size_t kLongestName = 19;  // characters
  static std::shared_ptr<PopOverViewController> instantiate();
  const char* kind() const override { return "PopOverViewController"; }

  std::weak_ptr<platform::ui::TextField> groupNameTextField;
  std::weak_ptr<platform::ui::Label> titleLabel;
  std::optional<std::string> titleLabelText, placeHolderText, name, existingName;
  std::optional<int> index;
  std::weak_ptr<NameCreateDelegate> nameCreateDelegate;

  void loadView() override;
  void viewDidLoad() override;
  void okButtonAction();
  void canButtonAction();
};
