#include "host/desktop/desktop_launch.h"

#include "engine/platform/audio.h"
#include "engine/platform/files.h"
#include "host/jvm/host_jvm.h"
#include "host/jvm/host_link.h"
#include "host/session/app_factory.h"
#include "host/session/session.h"

namespace fb::desktop {

bool launchWithHost(Session& session, const LaunchHooks& hooks) {
    // As on a device: the JVM with the host classes is there before the
    // library's load hook, which the session calls with it.
    jvm::HostLinkOptions link;
    link.shareAnswerMillis = hooks.shareAnswerMillis;
    if (jvm::connectHost(link)) session.setJavaVM(jvm::HostJvm::started().vm);
    // The factory runs once the session has set up the platform, so the
    // writable folder the share's picture goes to is known by then.
    return session.launch([&hooks] {
        if (jvm::hostConnected()) {
            jvm::HostJvm::configure(eng::FileUtils::shared().writablePath(), hooks.shareAnswerMillis);
        }
        return makeApplication();
    });
}

}  // namespace fb::desktop
