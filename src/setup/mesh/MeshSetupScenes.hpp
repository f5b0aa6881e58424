#pragma once
// Keeps the installer flow's and the mesh association's scenes registered in
// storyboard "Main" in programs that open them by identifier alone (see
// linkScreenScenes).
void linkMeshSetupScenes();
