/*
 * Builds the name-entry pop-over in code and handles its two buttons. loadView creates the title
 * label, text field and both buttons, and keeps weak pointers to the label and field. viewDidLoad
 * then fills them from the optional texts set beforehand. Both buttons dismiss first; OK then
 * checks the entered name and calls the delegate.
 */
#include "screens/settings/PopOverViewController.hpp"

#include "platform/ui/Button.hpp"
#include "platform/ui/TextRange.hpp"
#include "screens/common/BaseViewController.hpp"

using namespace platform::ui;

std::shared_ptr<PopOverViewController> PopOverViewController::instantiate() {
  return instantiateScene<PopOverViewController>();
}

void PopOverViewController::loadView() {
  ViewController::loadView();
  auto title = std::make_shared<Label>();
  auto field = std::make_shared<TextField>();
  auto ok = std::make_shared<Button>();
  ok->setTitle("OK");
  ok->addTarget(this, [this](Control&) { okButtonAction(); }, TouchUpInside);
  auto cancel = std::make_shared<Button>();
  cancel->setTitle("Cancel");
  cancel->addTarget(this, [this](Control&) { canButtonAction(); }, TouchUpInside);
  for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{title, field, ok, cancel})
    view()->addSubview(v);
  groupNameTextField = field;
  titleLabel = title;
}

void PopOverViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  auto field = groupNameTextField.lock();
  if (field) field->placeholder = titleLabelText;
  if (auto title = titleLabel.lock()) title->setText(placeHolderText);
  titleLabelText = "Rename";
  if (field) field->setText(existingName.value_or(""));
}

void PopOverViewController::okButtonAction() {
  // Holds a strong reference so the controller outlives its own dismissal while the rest of the
  // method runs.
  auto keep = shared_from_this();
  dismiss(false);
  auto field = groupNameTextField.lock();
  if (!field) return;
  const std::string text = field->text();
  const size_t length = characterCount(text);
  // Counts characters, not bytes; an empty name, or one of 20 or more characters, is dropped
  // without any message.
  if (length < 1 || length > kLongestName) return;
  auto delegate = nameCreateDelegate.lock();
  if (!delegate) return;
  if (titleLabelText == "Rename" || titleLabelText == "Groupname") {
    if (index) delegate->renameItem(*index, text);
    return;
  }
  delegate->didCreateName(text);
}

void PopOverViewController::canButtonAction() {
  auto keep = shared_from_this();
  dismiss(false);
}
