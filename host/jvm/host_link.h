#pragma once
// What a host process does to put the game in touch with its Java side, as
// the device does: the JVM with the host classes is started (or joined), the
// engine's JNI bridge gets it (and the class loader of the host classes), the
// natives of the host classes are bound to the game's exports, and the host
// classes' log lines go to the engine's log. Without a JVM the game runs on
// and every host call is skipped by the bridge; one log line says so.
#include <string>

namespace fb::jvm {

struct HostLinkOptions {
    std::string hostClasses;           // empty: defaultHostClasses()
    std::string writablePath;          // where the share's picture is looked for
    long long shareAnswerMillis = -1;  // how long the pretend share sheet stays open; negative: never answers
};

// FB_HOST_CLASSES from the environment, else the build's host classes folder.
std::string defaultHostClasses();

// True when the host classes are reachable through the engine's bridge.
bool connectHost(const HostLinkOptions& options);
bool hostConnected();

// The multi-touch switch of the engine's view, as the game last set it.
bool multiTouchOn();

// Log lines that the host classes wrote from their own threads (the share
// sheet's answer) are held until the host's loop passes them on here, so that
// they reach the log between frames. Lines from the calling thread go at once.
void passOnHostLog();

}  // namespace fb::jvm
