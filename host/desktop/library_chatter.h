#pragma once
// What libraries write straight to standard error while the host asks them for
// a device (ALSA's complaints without a sound card, SDL's driver notes) goes
// into the game's log instead, each line marked "audio: library: ". The
// host's own message about the outcome is logged after restore(), so it still
// reaches the terminal.
#include <cstdio>

namespace fb::desktop {

class LibraryChatter {
public:
    LibraryChatter();
    ~LibraryChatter() { restore(); }
    LibraryChatter(const LibraryChatter&) = delete;
    LibraryChatter& operator=(const LibraryChatter&) = delete;

    // Gives standard error back and logs what was caught; later calls do nothing.
    void restore();

private:
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

}  // namespace fb::desktop
