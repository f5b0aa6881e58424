#pragma once
// Registers the installer flow's and the mesh association's scenes in
// storyboard "Main" (see registerScreenScenes), and the hook through which
// the screens below open the installer's screens (InstallerScreensSeam).
void registerMeshSetupScenes();
