#pragma once
// Questions and answers: ten fixed entries that fold and unfold on a tap, any
// number open at once. The open state lives only in the screen. The care
// number and mailbox inside two answers are settings. Scene
// "FAQViewController" of storyboard "Main". Main thread only.
//
// Each entry: folded -> open -> folded, flipped by didSelectRowAt.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TableView.hpp"
#include "screens/common/BaseViewController.hpp"

struct FaqModelStruct {
  std::optional<std::string> question;
  std::optional<std::string> answer;
  std::optional<bool> isExapnded;
};

class FAQTableViewCell : public platform::ui::TableViewCell {
 public:
  const char* kind() const override { return "FAQTableViewCell"; }
  FAQTableViewCell();
  std::shared_ptr<platform::ui::Label> questionLabel, answerLabel;
  std::shared_ptr<platform::ui::ImageView> arrowImageView;
};

class FAQViewController : public BaseViewController,
                          public platform::ui::TableViewDataSource,
                          public platform::ui::TableViewDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "FAQViewController";
  static constexpr const char* kCareNumberSetting = "help.careMobile";
  static constexpr const char* kCareMailSetting = "help.careMail";
  static std::shared_ptr<FAQViewController> instantiate();
  const char* kind() const override { return "FAQViewController"; }
  // The ten entries, folded.
  static std::vector<FaqModelStruct> entries();

  std::vector<FaqModelStruct> faqArray;
  const std::string identifier = "FAQTableViewCell";
  std::weak_ptr<platform::ui::TableView> faqTableView;
  std::weak_ptr<platform::ui::View> navigationView;
  std::weak_ptr<platform::ui::Button> backButton;
  std::weak_ptr<platform::ui::Label> navigationTitleLabel;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void didTapOnback();

  int numberOfRowsInSection(platform::ui::TableView&, int) override { return static_cast<int>(faqArray.size()); }
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                           const platform::ui::IndexPath&) override;
  std::optional<double> heightForRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override {
    return platform::ui::TableView::kAutomaticDimension;
  }
  void didSelectRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override;
};
