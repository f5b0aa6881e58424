#pragma once
// Registers the scenes of storyboard "Main" that the utilities own: the
// alert card and the onboarding pager with its own two information pages.
// Start-up, once, with the other libraries' registrations.
void registerUtilityScenes();
