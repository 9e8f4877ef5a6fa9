// The game without a window, at exactly 1/60 s per frame, driven by a script
// and reporting every platform event as one JSON line. Its errors go to
// standard error; the log's stream carries nothing but the log.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "host/headless/log_writer.h"
#include "host/headless/options.h"
#include "host/headless/script_reader.h"
#include "host/jvm/host_jvm.h"
#include "host/jvm/host_link.h"
#include "host/session/app_factory.h"
#include "host/session/session.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kRunError = 1;

int complain(const std::string& message, int code) {
    std::fprintf(stderr, "fb_headless: %s\n", message.c_str());
    return code;
}

bool readScript(const std::string& path, fb::headless::ParsedScript& script) {
    if (path == "-") {
        script = fb::headless::parseScript(std::cin, "<stdin>");
        return true;
    }
    // A folder opens like a file here but reads nothing: it is not a script.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;
    std::ifstream in(path);
    if (!in) return false;
    script = fb::headless::parseScript(in, path);
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    fb::headless::ParsedOptions parsed = fb::headless::parseOptions({argv + 1, argv + argc});
    if (!parsed.ok) {
        std::fprintf(stderr, "fb_headless: %s\n%s", parsed.error.c_str(), fb::headless::usage().c_str());
        return kUsageError;
    }
    const fb::headless::Options& options = parsed.options;
    if (options.help) {
        std::fputs(fb::headless::usage().c_str(), stdout);
        return 0;
    }

    fb::headless::ParsedScript script;
    script.ok = true;
    if (!options.scriptPath.empty()) {
        if (!readScript(options.scriptPath, script))
            return complain("cannot read the script " + options.scriptPath, kRunError);
        if (!script.ok) {
            std::fputs(script.error.c_str(), stderr);
            return complain("the script has errors, nothing was run", kUsageError);
        }
    }

    bool toStdout = options.logPath.empty() || options.logPath == "-";
    std::FILE* out = toStdout ? stdout : std::fopen(options.logPath.c_str(), "w");
    if (!out) return complain("cannot write the log " + options.logPath, kRunError);
    fb::headless::LogWriter writer(out);

    int code = 0;
    {
        fb::Session session(options.session);
        session.setEventListener([&writer](const fb::SessionEvent& e) { writer.write(e); });
        // A GL context without a window: frames are not drawn, but the script's
        // screenshots and the game's own render textures (the share) are real.
        std::unique_ptr<eng::RenderSystem> render = eng::RenderSystem::startHeadless(1024, 768);
        eng::RenderSystem* drawer = render.get();
        if (options.draw) {
            session.setFrameHooks([drawer] { drawer->beginFrame(); }, [drawer] { drawer->endFrame(); });
        }
        session.setCaptureHook([](const std::string& path) { return eng::captureFrame(path); });
        // The same Java host classes as the desktop; the share sheet never answers
        // by itself here, the script's share-done does, so runs stay deterministic.
        fb::jvm::HostLinkOptions link;
        if (fb::jvm::connectHost(link)) session.setJavaVM(fb::jvm::HostJvm::started().vm);
        if (!session.launch(fb::makeApplication)) {
            code = complain(session.error(), kUsageError);
        } else {
            fb::jvm::HostJvm::configure(eng::FileUtils::shared().writablePath(), -1);
            // The launch made the director afresh: the renderer goes in now.
            if (options.draw) drawer->install();
            for (const fb::ScriptEvent& e : script.events) session.schedule(e);
            uint64_t end = options.seconds ? fb::ticksIn(*options.seconds) : session.lastScheduledTick();
            session.runUntil(end);
            if (session.pendingEvents() > 0) {
                eng::logf("host: %zu script events after the end of the run were not applied", session.pendingEvents());
            }
        }
    }
    if (writer.failed()) code = complain("writing the log failed", kRunError);
    if (!toStdout) std::fclose(out);
    return code;
}
