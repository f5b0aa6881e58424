/*
 * Shows a card that slides up over the opener to say a Wi-Fi fan is disconnected. loadView builds
 * the dimming mask and the card with its texts, and keeps them only through weak fields.
 * viewDidLoad collapses the card to zero height with its content hidden, and viewDidAppear slides
 * it up before wiring the tap and swipe that close it. A wifiDeviceStatus observer closes the card
 * when that fan reports in; it is added once and removed in the destructor.
 */
#include "setup/wifi/WifiFanDisconnectedViewController.hpp"

#include "app/model/AppNotifications.hpp"
#include "platform/WhileAlive.hpp"
#include "platform/ui/Storyboard.hpp"
#include "platform/ui/TabBarController.hpp"
#include "utilities/AnalyticsManager.hpp"

using namespace platform::ui;
using platform::whileAlive;

namespace {

constexpr double kSlideSeconds = 0.5;
// Space left above the card: a view 800 pt tall gives a card 700 pt tall.
constexpr double kCardMargin = 100;

// The card's texts and picture, hidden until the card has slid in.
void setContentHidden(const WifiFanDisconnectedViewController& card, bool hidden) {
  // Each part is locked into a shared_ptr<View> so the labels and the image view can go through
  // one loop; parts already released are skipped.
  for (auto part : {std::shared_ptr<View>(card.fanNameLabel.lock()), std::shared_ptr<View>(card.titleLabel.lock()),
                    std::shared_ptr<View>(card.descriptionLabel.lock()),
                    std::shared_ptr<View>(card.statusImageView.lock())})
    if (part) part->setHidden(hidden);
}

}  // namespace

std::shared_ptr<WifiFanDisconnectedViewController> WifiFanDisconnectedViewController::instantiate() {
  return Storyboard::main().instantiate<WifiFanDisconnectedViewController>(kSceneIdentifier);
}

std::shared_ptr<WifiFanDisconnectedViewController> WifiFanDisconnectedViewController::open(
    ViewController& opener, std::shared_ptr<WifiFan> fan, std::weak_ptr<FanDisconnectDelegate> delegate) {
  if (!fan) return nullptr;
  auto card = instantiate();
  if (!card) return nullptr;
  card->wifiFan = std::move(fan);
  card->delegate = std::move(delegate);
  card->modalPresentationStyle = ModalPresentationStyle::OverCurrentContext;
  opener.present(card, false);
  return card;
}

WifiFanDisconnectedViewController::~WifiFanDisconnectedViewController() {
  if (observer_) platform::NotificationCenter::defaultCenter().removeObserver(*observer_);
}

void WifiFanDisconnectedViewController::loadView() {
  ViewController::loadView();
  auto mask = std::make_shared<View>();
  auto card = std::make_shared<View>();
  auto name = std::make_shared<Label>();
  auto title = std::make_shared<Label>("Fan is disconnected");
  auto description = std::make_shared<Label>("Check that the fan is powered and in range of your WiFi.");
  auto image = std::make_shared<ImageView>();
  // The four content views are children of the card, so hiding or resizing the card carries them
  // along. The mask sits below the card because it is added first.
  for (const auto& part : std::vector<std::shared_ptr<View>>{name, title, description, image}) card->addSubview(part);
  view()->addSubview(mask);
  view()->addSubview(card);
  maskView = mask;
  alertView = card;
  fanNameLabel = name;
  titleLabel = title;
  descriptionLabel = description;
  statusImageView = image;
}

void WifiFanDisconnectedViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  // Only the height drops to 0; the card keeps its position and width for the slide in
  // viewDidAppear.
  if (auto card = alertView.lock()) card->setFrame({card->frame().x(), card->frame().y(), card->frame().width(), 0});
  setContentHidden(*this, true);
  view()->backgroundColor = Color::white(0, 0.5);
  if (auto mask = maskView.lock()) mask->backgroundColor = Color::white(0, 0.5);
  setTabBarHidden(true);
}

void WifiFanDisconnectedViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  if (!observer_) {
    observer_ = platform::NotificationCenter::defaultCenter().addObserver(
        AppNotification::wifiDeviceStatus,
        whileAlive(this, [](WifiFanDisconnectedViewController& self, const platform::Notification& notification) {
          self.handleLiveStatus(notification);
        }));
  }
  setTabBarHidden(true);
  AnalyticsManager::shared().logScreenView("SmartDevice_WifiDisconnected", "WifiFanDisconnectedViewController");
}

void WifiFanDisconnectedViewController::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  auto card = alertView.lock();
  // Both the root view's fade to clear and the card's growth run over kSlideSeconds. The
  // half-transparent mask stays behind as the dimming.
  View::animate(
      kSlideSeconds,
      [this, card] {
        view()->backgroundColor = Color::clear();
        if (card) {
          const Rect frame = card->frame();
          card->setFrame({frame.x(), frame.y(), frame.width(), view()->frame().height() - kCardMargin});
        }
      },
      whileAlive(this, [](WifiFanDisconnectedViewController& self, bool) {
        // The completion runs after the slide. Only then are the texts shown, the fan's name
        // filled in, the corners rounded and the tap and pan recognizers added, so the card cannot
        // be closed mid-slide.
        setContentHidden(self, false);
        if (auto label = self.fanNameLabel.lock()) label->setText(self.wifiFan ? self.wifiFan->name : std::nullopt);
        if (auto shown = self.alertView.lock()) shown->layer().cornerRadius = 10;
        auto tap = std::make_shared<TapGestureRecognizer>();
        // A tap on the dimmed mask closes the card through dismissAlert, which also hands the
        // delegate its tab bar back.
        tap->addTarget(&self, [raw = &self](GestureRecognizer&) { raw->dismissAlert(); });
        if (auto mask = self.maskView.lock()) mask->addGestureRecognizer(tap);
        auto pan = std::make_shared<PanGestureRecognizer>();
        pan->addTarget(&self, [raw = &self](GestureRecognizer& gesture) {
          raw->handlePan(static_cast<PanGestureRecognizer&>(gesture));
        });
        self.view()->addGestureRecognizer(pan);
      }));
}

void WifiFanDisconnectedViewController::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  auto mask = maskView.lock();
  View::animate(0.1, [mask] {
    if (mask) mask->backgroundColor = Color::white(0, 0);
  });
}

void WifiFanDisconnectedViewController::setTabBarHidden(bool hidden) {
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(hidden);
}

void WifiFanDisconnectedViewController::dismissAlert() {
  dismiss(true);
  // The delegate is weak. When it is gone, or none was given (as from WifiFanViewController), only
  // the dismissal happens.
  if (auto opener = delegate.lock()) opener->showTabBar();
}

void WifiFanDisconnectedViewController::springTo(double shift) {
  // Animates the whole view `shift` points down with a spring over kSlideSeconds, so a drag
  // follows the finger and a release can spring back to 0.
  View::animateWithSpring(kSlideSeconds, 0, 0.7, 1.0, AnimationCurveEaseOut,
                          whileAlive(this, [shift](WifiFanDisconnectedViewController& self) {
                            self.view()->transform = AffineTransform::translation(0, shift);
                          }));
}

void WifiFanDisconnectedViewController::handlePan(PanGestureRecognizer& pan) {
  if (pan.state() == GestureState::Changed) {
    // Keeps the latest translation so the Ended state can decide on it.
    viewTranslation = pan.translation();
    return springTo(viewTranslation.y);
  }
  if (pan.state() != GestureState::Ended) return;
  // A release less than 200 pt down springs back, including an upward drag, which is negative: 150
  // returns, while 200 or 250 closes.
  if (viewTranslation.y < kCloseDistance) return springTo(0);
  // Closes through dismiss directly rather than dismissAlert, so no showTabBar call is made.
  dismiss(true);
}

void WifiFanDisconnectedViewController::handleLiveStatus(const platform::Notification& notification) {
  auto timestamp = notification.userInfo.find("timestamp");
  auto mac = notification.userInfo.find("macAddress");
  if (timestamp == notification.userInfo.end() || mac == notification.userInfo.end()) return;
  const auto seconds = timestamp->second.asDouble();
  const auto* address = mac->second.asString();
  // Closes only for a positive numeric timestamp whose MAC equals this card's fan. A timestamp of
  // 0, a non-string MAC or another fan's MAC leaves the card up.
  if (!seconds || *seconds <= 0 || !address || !wifiFan || wifiFan->macAddress != *address) return;
  dismissAlert();
}
