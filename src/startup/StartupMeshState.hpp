#pragma once
// What start-up and the foreground refresh ask of the mesh app layer's
// application state, each behind one small function. Main thread only.

// Launch: the default place when the mesh store holds none, the last selected
// place made current with its network settings, and the Bluetooth bearer.
void setUpMeshPlace();

// Foreground refresh: the mesh layer re-checks the Internet and restarts its
// gateway discovery when on Wi-Fi.
void checkMeshConnectivity();
