/*
 * Lays out and shows two black strips over the bottom of a controller's view. layOver gives a
 * strip its frame, colour and corners. configure and show then size their subviews from that
 * frame, add them and bring the strip to the front of the host's view. BannerView forwards its
 * button tap to a weakly held delegate.
 */
#include "screens/home/BannerView.hpp"

#include "utilities/ColorHelpers.hpp"

using namespace platform::ui;

namespace {

void layOver(View& strip, ViewController& controller, double fromBottom) {
  auto host = controller.view();
  const Rect bounds = host->frame();
  // Example: a host 375 by 800 with fromBottom 140 gives a strip at (10, 660), 355 wide and 50
  // high.
  strip.setFrame({10, bounds.height() - fromBottom, bounds.width() - 20, 50});
  strip.backgroundColor = Color::black();
  strip.layer().cornerRadius = 5.0;
}

}  // namespace

BannerView::BannerView() : decpLabel(std::make_shared<Label>()), actionButton(std::make_shared<Button>()) {
  actionButton->addTarget(this, [this](Control&) { didTapOnOK(); }, TouchUpInside);
}

void BannerView::configure(ViewController* controller, const std::optional<std::string>& message,
                           const std::optional<std::string>& buttonTitle, std::weak_ptr<BannerDelegate> bannerDelegate) {
  // A null controller leaves the banner and its delegate unchanged.
  if (!controller) return;
  delegate = std::move(bannerDelegate);
  layOver(*this, *controller, 140);
  const double w = frame().width(), h = frame().height();
  decpLabel->setFrame({15, 10, w - 50, h - 15});
  decpLabel->setText(message);
  decpLabel->textColor = Color::whiteColor();
  decpLabel->font = Font::systemFont(13, FontWeight::Medium);
  // The button takes the rightmost 120 points; on a 355-wide strip it starts at x 235.
  actionButton->setFrame({w - 120, 10, 120, h - 15});
  actionButton->setTitleColor(colorFromHex(kButtonTitleColour));
  actionButton->titleLabel()->font = Font::systemFont(14, FontWeight::Medium);
  actionButton->setTitle(buttonTitle);
  actionButton->titleLabel()->textAlignment = TextAlignment::Right;
  addSubview(decpLabel);
  addSubview(actionButton);
  auto host = controller->view();
  host->addSubview(shared_from_this());
  host->bringSubviewToFront(this);
}

void BannerView::didTapOnOK() {
  // With the delegate gone, the tap does nothing.
  if (auto d = delegate.lock()) d->bannerButtonTapped();
}

FanConnectionAlertView::FanConnectionAlertView() : decpLabel(std::make_shared<Label>()) {}

void FanConnectionAlertView::show(ViewController* controller, const std::optional<std::string>& message) {
  if (!controller) return;
  layOver(*this, *controller, 160);
  const double w = frame().width(), h = frame().height();
  decpLabel->setFrame({10, 5, w - 20, h - 10});
  decpLabel->setText(message);
  decpLabel->textColor = Color::whiteColor();
  decpLabel->numberOfLines = 0;
  decpLabel->font = Font::systemFont(12, FontWeight::Medium);
  addSubview(decpLabel);
  auto host = controller->view();
  host->addSubview(shared_from_this());
  host->bringSubviewToFront(this);
}
