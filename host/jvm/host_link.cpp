/*
 * Connects the engine to the Java side and carries the host classes' log lines and multi-touch
 * switch back. connectHost() sets the hooks, starts the VM, hands it to the engine's bridge, binds
 * the natives and then configures the host classes. Lines from the connecting thread are logged at
 * once; the others wait in g_pending until passOnHostLog() drains it.
 */
#include "host/jvm/host_link.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/platform/jni/jni_bridge.h"
#include "engine/platform/log.h"
#include "host/jvm/game_natives.h"
#include "host/jvm/host_jvm.h"

#ifndef FB_HOST_CLASSES_DIR
#define FB_HOST_CLASSES_DIR "host-classes"
#endif

namespace fb::jvm {

namespace {

std::atomic<bool> g_connected{false};
std::atomic<bool> g_multiTouch{false};
// Written by connectHost before it installs the log hook, so hostLine does not compare against an
// unset id.
std::thread::id g_hostThread;
std::mutex g_pendingMutex;
std::deque<std::string> g_pending;

void hostLine(const std::string& line) {
    if (std::this_thread::get_id() == g_hostThread) {
        eng::logf("host: %s", line.c_str());
        return;
    }
    std::lock_guard<std::mutex> lock(g_pendingMutex);
    g_pending.push_back(line);
}

}  // namespace

std::string defaultHostClasses() {
    // An FB_HOST_CLASSES that is set but empty counts as unset.
    if (const char* given = std::getenv("FB_HOST_CLASSES")) {
        if (*given) return given;
    }
    return FB_HOST_CLASSES_DIR;
}

bool connectHost(const HostLinkOptions& options) {
    g_hostThread = std::this_thread::get_id();
    // The hooks go in before the start, so that what start() itself has to say already reaches the
    // engine's log.
    HostJvm::setLogHook(hostLine);
    HostJvm::setMultiTouchHook([](bool on) { g_multiTouch = on; });

    const std::string classes = options.hostClasses.empty() ? defaultHostClasses() : options.hostClasses;
    const HostJvm::Start& started = HostJvm::start(classes);
    if (!started.vm) {
        eng::logf("host: no Java VM (%s); the game runs without its host, every host call is skipped",
                  started.error.c_str());
        g_connected = false;
        return false;
    }
    eng::JniBridge::setJavaVM(started.vm);
    if (started.loader) eng::JniBridge::setClassLoader(started.loader);
    // A class that cannot be bound is logged and the rest go on; the connection still counts as
    // made.
    for (const NativeClass& natives : gameNatives()) {
        std::string error;
        if (!HostJvm::registerNatives(natives, error)) eng::logf("host: natives not bound: %s", error.c_str());
    }
    HostJvm::configure(options.writablePath, options.shareAnswerMillis);
    // The hook reports only switches made while it is set, so the state the host classes already
    // hold is read once here.
    g_multiTouch = HostJvm::multiTouchOn();
    g_connected = true;
    return true;
}

bool hostConnected() { return g_connected; }

bool multiTouchOn() { return g_multiTouch; }

void passOnHostLog() {
    std::deque<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(g_pendingMutex);
        // Swapping empties the queue in one step and keeps the order of the lines. Logging then
        // happens without the lock, so other threads can go on adding lines.
        lines.swap(g_pending);
    }
    for (const std::string& line : lines) eng::logf("host: %s", line.c_str());
}

}  // namespace fb::jvm
