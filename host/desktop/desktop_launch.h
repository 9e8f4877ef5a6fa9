#pragma once
// How the desktop host starts the game in a session: with the Java host
// classes connected first, as on the device.
namespace fb {
class Session;
}

namespace fb::desktop {

struct LaunchHooks {
    // How long the pretend share sheet stays open; negative: it never answers.
    long long shareAnswerMillis = -1;
};

bool launchWithHost(Session& session, const LaunchHooks& hooks);

}  // namespace fb::desktop
