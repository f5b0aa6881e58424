#pragma once
// Connects the layers before anything uses them: every higher layer registers
// into the seams of the layers below it (the mesh store, the cache, the mesh
// models, the mesh cloud client, connectivity), and every screen library
// registers its scenes in the storyboard. Runs when the application
// delegate is made, before launch; a second call changes nothing that the
// first set up. Main thread only.
void registerApplicationLayers();
