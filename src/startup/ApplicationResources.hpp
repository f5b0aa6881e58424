#pragma once
// The resources the application reads from its resources folder, each named
// by the layer that reads it: the settings, the cloud's endpoint table, the
// sensor and actuator types and the association constants.
//
// checkApplicationResources() says on the log, once per process for each,
// which of them are missing, and when the folder itself is, naming the folder
// looked in and how to point at another (RAZAD_RESOURCES). The launch runs it
// first, so a run without its resources says so before anything waits on
// them. Main thread.

// False when a resource (or the folder) is missing.
bool checkApplicationResources();
