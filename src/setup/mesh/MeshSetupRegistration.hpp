#pragma once
// Registers the mesh set-up layer: the installer configuration agent behind
// the home screens' InstallerConfigSeam, and the installer and association
// scenes in storyboard "Main". Start-up, main thread; safe to call again.
void registerMeshSetup();
