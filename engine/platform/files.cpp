/*
 * Finds and reads files through a list of search folders, and writes files so that a reader sees
 * either the old or the new content. Reads by name go through fullPathFor, which returns an empty
 * string when nothing is found. Writing takes a path as given, without the search folders;
 * writablePath supplies an absolute folder and creates it when first asked. Failures are logged
 * and returned as values.
 */
#include "engine/platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/platform/log.h"

namespace fs = std::filesystem;

namespace eng {

namespace {

std::string withSlash(std::string folder) {
    // An empty folder stays empty, because a lone slash would turn it into the root.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// The writable folder is kept absolute so that "writablePath() + name" is a
// full path whatever the current directory becomes.
std::string absoluteFolder(const std::string& folder) {
    std::error_code ec;
    fs::path path = fs::absolute(folder, ec);
    // If the current directory cannot be determined, the folder is kept as given.
    if (ec) path = folder;
    return withSlash(path.lexically_normal().string());
}

bool hasParentComponent(const std::string& name) {
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        // Only a whole component counts: "a/../b" is refused, "a..b" is allowed.
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}

bool isRegularFile(const std::string& path) {
    // With an error code the check returns false on failure instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::string defaultWritablePath() {
    // A variable that is set but empty counts as unset. The last fallback is relative; the callers
    // make it absolute.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return withSlash(xdg) + "firebrigade/";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return withSlash(home) + ".local/share/firebrigade/";
    }
    return "firebrigade-data/";
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // write may take only part of the data, so the loop moves on by what was accepted. An
        // interruption by a signal before anything was written is retried.
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

FileUtils& FileUtils::shared() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() : writable_(absoluteFolder(defaultWritablePath())) {}

void FileUtils::setSearchPaths(const std::vector<std::string>& folders) {
    searchPaths_.clear();
    for (const auto& folder : folders) searchPaths_.push_back(withSlash(folder));
}

void FileUtils::addSearchPath(const std::string& folder, bool front) {
    std::string entry = withSlash(folder);
    if (front) {
        // An entry at the front is searched before the others and can therefore replace their
        // files of the same name.
        searchPaths_.insert(searchPaths_.begin(), entry);
    } else {
        searchPaths_.push_back(entry);
    }
}

std::string FileUtils::fullPathFor(const std::string& name) const {
    if (name.empty()) return {};
    if (hasParentComponent(name)) {
        logf("files: refusing '%s': names may not contain '..'", name.c_str());
        return {};
    }
    // Absolute names skip the search folders; with no folders set, a relative name is looked up
    // from the current directory.
    if (name.front() == '/' || searchPaths_.empty()) {
        return isRegularFile(name) ? name : std::string();
    }
    for (const auto& folder : searchPaths_) {
        std::string candidate = folder + name;
        // The first folder that has the file wins.
        if (isRegularFile(candidate)) return candidate;
    }
    return {};
}

std::optional<std::vector<uint8_t>> FileUtils::readBytes(const std::string& name) const {
    std::string path = fullPathFor(name);
    if (path.empty()) return std::nullopt;
    return readFileAt(path);
}

std::optional<std::vector<uint8_t>> FileUtils::readFileAt(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes;
    char chunk[1 << 16];
    while (in) {
        in.read(chunk, sizeof chunk);
        // The last read is usually short, so only gcount() bytes are taken.
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    }
    // A complete read ends with the end-of-file flag set. A file that could not be opened never
    // enters the loop and lacks that flag, so it fails here, while an empty file gives an empty
    // vector.
    if (in.bad() || !in.eof()) {
        logf("files: cannot read '%s'", path.c_str());
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> FileUtils::readText(const std::string& name) const {
    auto bytes = readBytes(name);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::string FileUtils::writablePath() {
    // On failure the flag stays false, so the next call tries again; the path is returned in
    // either case.
    if (!writableCreated_) {
        std::error_code ec;
        fs::create_directories(writable_, ec);
        if (ec) {
            logf("files: cannot create writable folder '%s': %s", writable_.c_str(), ec.message().c_str());
        } else {
            writableCreated_ = true;
        }
    }
    return writable_;
}

void FileUtils::setWritablePath(const std::string& folder) {
    std::string next = absoluteFolder(folder.empty() ? defaultWritablePath() : folder);
    // Setting the same folder again keeps the created flag. A different one clears it, so that the
    // new folder is created on the next writablePath().
    if (next == writable_) return;
    writable_ = next;
    writableCreated_ = false;
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    return writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool FileUtils::writeFileAtomically(const std::string& path, std::string_view bytes) {
    // A fresh, unique temporary beside the file: nothing already there (a
    // leftover, a folder of that name) can block the save.
    std::string temp = path + ".tmp-XXXXXX";
    // Replaces the six X's in `temp` with a unique ending. The file must be in the target's
    // folder, since rename does not work across file systems.
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    // mkostemp creates the file readable by its owner only; this sets ordinary permissions.
    if (fd >= 0) ::fchmod(fd, 0644);
    if (fd < 0) {
        logf("files: cannot write '%s': %s", temp.c_str(), std::strerror(errno));
        return false;
    }
    // The data is flushed to disk before the rename, so that after a crash the final name does not
    // point to half-written content.
    bool ok = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    // errno is saved at once, because close, unlink and logging may change it. A later failure of
    // close is recorded only if no earlier step failed.
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        logf("files: cannot write '%s': %s", path.c_str(), std::strerror(error));
        ::unlink(temp.c_str());
        return false;
    }
    // Temporaries that earlier crashed writes left behind go now (only files: a
    // folder that happens to have such a name is not ours).
    const fs::path target(path);
    const std::string prefix = target.filename().string() + ".tmp";
    std::error_code ec;
    // The file just written already has its final name and does not match the prefix. Errors in
    // this tidying do not change the result, as the save is done.
    for (const auto& entry : fs::directory_iterator(target.parent_path().empty() ? "." : target.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0 && entry.is_regular_file(ec)) fs::remove(entry.path(), ec);
    }
    // Make the rename itself durable.
    std::string folder = target.parent_path().string();
    int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace eng
