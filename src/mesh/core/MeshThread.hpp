#pragma once
// The mesh core's threading contract: it lives on the main thread. The
// Bluetooth central delivers on the main queue, and every retransmission,
// association and queue-poll timer is a run-loop timer of the main thread, so
// the transport, the registry, the device records, the phone's responder and
// the service hold no locks. Each entry point asserts the contract in debug
// builds. The only part another thread enters is the sequence-number mark
// written on its own serial queue (SequenceNumberStore).
#include <cassert>

#include "platform/RunLoop.hpp"

inline void assertMeshThread() { assert(platform::RunLoop::main().isMainThread()); }
