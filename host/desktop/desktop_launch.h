#pragma once
// How the desktop host starts the game in a session: with the Java host
// classes connected first, as on the device, and then with its own sound.
namespace eng {
class AudioBackend;
}

namespace fb {
class Session;
}

namespace fb::desktop {

struct LaunchHooks {
    // How long the pretend share sheet stays open; negative: it never answers.
    long long shareAnswerMillis = -1;
};

bool launchWithHost(Session& session, const LaunchHooks& hooks);

// The session records the launch's sound calls; the music it started goes on
// in `audio`, which replaces the recording back end.
void carryOverMusic(Session& session, eng::AudioBackend& audio);

}  // namespace fb::desktop
