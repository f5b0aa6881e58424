#pragma once
// Whether the phone has a tall screen with a notch: false on anything but a
// phone; on a phone, true exactly for a native screen height of 1624, 1792,
// 2208, 2436 or 2688 pixels. The sign-in and one-time-password screens lay
// themselves out by it.
bool hasNotch();

// The height in points of a form's scrolling content (the sign-in and
// one-time-password screens) in a view `viewHeight` points tall: 75 points
// less, and a further 50 less on a phone with a notch.
double formContentHeight(double viewHeight);
