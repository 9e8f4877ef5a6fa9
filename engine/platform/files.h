#pragma once
// Where the game's files live: the asset search path (read-only folders, first
// match wins) and the writable folder (settings, screenshots).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class FileUtils {
public:
    static FileUtils& shared();

    // Folders are searched in order. An empty list means the current directory.
    void setSearchPaths(const std::vector<std::string>& folders);
    void addSearchPath(const std::string& folder, bool front = false);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    // The first existing regular file for `name` along the search path; an
    // absolute name is checked as given. Empty when there is none, and for
    // names with a ".." component (logged), which could leave the asset folders.
    std::string fullPathFor(const std::string& name) const;
    bool exists(const std::string& name) const { return !fullPathFor(name).empty(); }
    std::optional<std::vector<uint8_t>> readBytes(const std::string& name) const;
    std::optional<std::string> readText(const std::string& name) const;
    // Reads exactly `path`, without the search path; logs when it exists but cannot be read.
    static std::optional<std::vector<uint8_t>> readFileAt(const std::string& path);

    // Absolute, ending with '/'. Created on first use. By default $XDG_DATA_HOME/firebrigade/
    // or ~/.local/share/firebrigade/.
    std::string writablePath();
    // The writable folder without creating it (or computing the default again).
    const std::string& writablePathSetting() const { return writable_; }
    void setWritablePath(const std::string& folder);

    // Writes a temporary file next to `path`, syncs it and renames it over
    // `path`, so a reader sees either the old or the new contents. Logs and
    // returns false on failure, leaving any old file untouched.
    static bool writeFileAtomically(const std::string& path, std::string_view bytes);
    static bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

private:
    FileUtils();
    std::vector<std::string> searchPaths_;
    std::string writable_;
    bool writableCreated_ = false;
};

}  // namespace eng
