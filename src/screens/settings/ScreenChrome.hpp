#pragma once
// Small steps that many screens take when their view loads or appears: the
// tab bar and navigation bar hidden or shown, a header band painted with an
// image, and the screen's usage event. Main thread only.
#include <string>

#include "platform/ui/View.hpp"
#include "platform/ui/ViewController.hpp"

// Hides (or shows) the tab bar of the tab bar controller holding the screen,
// when there is one.
void setTabBarHidden(platform::ui::ViewController& screen, bool hidden);
// Hides (or shows) the navigation bar of the screen's navigation controller,
// when there is one.
void setNavigationBarHidden(platform::ui::ViewController& screen, bool hidden, bool animated = false);
// The view's layer shows the named image as contents (nothing when missing).
void setLayerImage(platform::ui::View& view, const std::string& imageName);
// A text as it appears on screen: every blank replaced by "_".
std::string usageEventName(std::string name);
