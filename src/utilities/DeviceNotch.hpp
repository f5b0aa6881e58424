#pragma once
// Whether the phone has a tall screen with a notch: false on anything but a
// phone; on a phone, true exactly for a native screen height of 1624, 1792,
// 2208, 2436 or 2688 pixels. The sign-in and one-time-password screens lay
// themselves out by it (formContentHeight in LayoutHelpers.hpp).
bool hasNotch();
