#pragma once
// What the desktop host prints on its terminal. A person running the game needs
// the window, the writable folder and real errors, not one line per missing
// picture: those lines (and the sound library's own chatter) stay in the event
// log only, and are counted for one closing line.
#include <set>
#include <string>

namespace fb::desktop {

class TerminalReport {
public:
    // True when the log line belongs on the terminal; counts the stand-ins it names.
    bool show(const std::string& logText);
    // A sound that was played from the stand-in pack.
    void standInSound(const std::string& file) { standInSounds_.insert(file); }
    // The closing line, e.g. "40.0 s played; stand-ins: 21 pictures, 3 sounds; ...".
    std::string summary(double gameSeconds, double wallSeconds) const;

    size_t standInPictures() const { return pictures_.size(); }
    size_t standInSounds() const { return standInSounds_.size(); }
    size_t missingSounds() const { return missingSounds_.size(); }

private:
    std::set<std::string> pictures_;  // stand-in pictures and skeletons
    std::set<std::string> standInSounds_;
    std::set<std::string> missingSounds_;
    std::set<std::string> otherFiles_;  // particles and fonts that are missing
};

}  // namespace fb::desktop
