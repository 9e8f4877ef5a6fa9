/*
 * Keeps the settings in a map in memory, filled from one JSON file and written back whole by
 * flush. Getters go through lookup and setters through set; these two and flush call ensureLoaded
 * first, so the map matches the current writable folder before it is used. load checks entries one
 * by one, and tries to put a damaged file aside under another name before a later flush can
 * overwrite it.
 */
#include "engine/platform/settings.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/platform/events.h"
#include "engine/platform/files.h"
#include "engine/platform/json_depth.h"
#include "engine/platform/json_float.h"
#include "engine/platform/log.h"

namespace eng {

namespace {

using json = nlohmann::json;
using Value = std::variant<bool, int, float, std::string>;

// Indexed like Value's alternatives.
const char* kindName(size_t index) {
    // The order must match the variant's alternatives. The names are also written to the file as
    // each entry's kind and compared in entryFromJson, so renaming one would make stored entries
    // unreadable.
    static const char* const names[] = {"bool", "int", "float", "string"};
    return names[index];
}

// JSON has no NaN or infinity, so those floats are stored as text.
json floatToJson(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    return floatForJson(f);
}

// Reads back both forms that floatToJson writes. Whole numbers are accepted too, so a stored 3
// becomes 3.0f. On failure out is left alone.
bool floatFromJson(const json& j, float& out) {
    if (j.is_number()) {
        out = static_cast<float>(j.get<double>());
        return true;
    }
    if (!j.is_string()) return false;
    const auto& s = j.get_ref<const std::string&>();
    if (s == "nan") out = std::numeric_limits<float>::quiet_NaN();
    else if (s == "inf") out = std::numeric_limits<float>::infinity();
    else if (s == "-inf") out = -std::numeric_limits<float>::infinity();
    else return false;
    return true;
}

json valueToJson(const Value& value) {
    return std::visit(
        [](const auto& v) -> json {
            using T = std::decay_t<decltype(v)>;
            // The choice is made at compile time for each alternative; floats need the detour
            // because they may have to become text.
            if constexpr (std::is_same_v<T, float>) return floatToJson(v);
            else return v;
        },
        value);
}

// Reads one {"kind", "value"} entry; false when it does not fit its kind.
bool entryFromJson(const json& entry, Value& out) {
    // The presence of both keys must be settled first, because indexing a const JSON object with a
    // missing key is undefined.
    if (!entry.is_object() || !entry.contains("kind") || !entry.contains("value")) return false;
    const json& kind = entry["kind"];
    const json& value = entry["value"];
    if (kind == "bool" && value.is_boolean()) {
        out = value.get<bool>();
    } else if (kind == "int" && value.is_number_integer()) {
        // Read wide so that the range can be tested before narrowing: 3000000000 fits int64_t but
        // not int, so the entry is refused rather than wrapped.
        auto n = value.get<int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(n);
    } else if (kind == "float") {
        float f = 0;
        if (!floatFromJson(value, f)) return false;
        out = f;
    } else if (kind == "string" && value.is_string()) {
        out = value.get<std::string>();
    } else {
        return false;
    }
    return true;
}

// Renames a bad settings file out of the way so that nothing in it is lost.
void moveAside(const std::string& path, const std::string& reason) {
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        std::string aside = path + ".corrupt-" + std::to_string(n);
        // Looks for the first free number, because a rename could replace an earlier kept file.
        // With -1 and -2 present, the file becomes -3.
        if (std::filesystem::exists(aside, ec)) continue;
        std::filesystem::rename(path, aside, ec);
        if (ec) break;
        logf("settings: %s (%s); kept as '%s', starting empty", path.c_str(), reason.c_str(), aside.c_str());
        return;
    }
    logf("settings: %s (%s); could not move it aside, starting empty", path.c_str(), reason.c_str());
}

// Copies a damaged settings file aside (its good entries stay in use) so that nothing in it is lost.
void copyAside(const std::string& path, const std::string& reason) {
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        std::string aside = path + ".corrupt-" + std::to_string(n);
        if (std::filesystem::exists(aside, ec)) continue;
        // Copied rather than renamed, so the settings file itself stays in place until the next
        // flush replaces it.
        if (!std::filesystem::copy_file(path, aside, ec)) break;
        logf("settings: %s (%s); kept as '%s', its other entries are used", path.c_str(), reason.c_str(),
             aside.c_str());
        return;
    }
    logf("settings: %s (%s); could not copy it aside, its other entries are used", path.c_str(), reason.c_str());
}

// A whole number written as text ("5", " -3 "); nothing for any other text.
std::optional<int> intFromText(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t"), end = text.find_last_not_of(" \t");
    if (begin == std::string::npos) return std::nullopt;
    int value = 0;
    const char* first = text.data() + begin;
    const char* last = text.data() + end + 1;
    // from_chars accepts neither leading blanks nor a plus sign, so both are stepped over
    // beforehand.
    if (*first == '+') ++first;
    auto [ptr, err] = std::from_chars(first, last, value);
    // Requires the number to fill the trimmed text: "5 apples" stops early and "99999999999" is
    // out of range, so both give nothing.
    if (err != std::errc() || ptr != last) return std::nullopt;
    return value;
}

void logWrongKind(const std::string& key, const char* stored, const char* wanted) {
    logf("settings: \"%s\" holds a %s where a %s is read; using the default", key.c_str(), stored, wanted);
}

}  // namespace

UserDefaults& UserDefaults::shared() {
    static UserDefaults instance;
    return instance;
}

std::string UserDefaults::filePath() { return FileUtils::shared().writablePath() + kFileName; }

void UserDefaults::ensureLoaded() {
    // The path is compared at each use, so a changed folder takes effect at the next get, set or
    // flush without anyone calling reload.
    if (!loaded_ || FileUtils::shared().writablePathSetting() + kFileName != loadedFrom_) load();
}

void UserDefaults::reload() { load(); }

void UserDefaults::resetForTests(const std::string& folder) {
    FileUtils::shared().setWritablePath(folder);
    load();
}

void UserDefaults::load() {
    values_.clear();
    // Set before the early returns below, so a missing or bad file counts as loaded and empty.
    // Otherwise each lookup would try the file again.
    loaded_ = true;
    loadedFrom_ = filePath();

    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone can be told from a
    // file that was never there.
    const auto status = std::filesystem::symlink_status(loadedFrom_, ec);
    if (!std::filesystem::exists(status)) return;  // a first start
    if (std::filesystem::is_symlink(status) && !std::filesystem::exists(loadedFrom_, ec)) {
        logf("settings: %s is a link to nothing; starting empty (the next save replaces the link)",
             loadedFrom_.c_str());
        return;
    }
    auto bytes = FileUtils::readFileAt(loadedFrom_);
    if (!bytes) {
        moveAside(loadedFrom_, "unreadable");
        return;
    }
    const bool tooDeep = jsonNestingDepth(reinterpret_cast<const char*>(bytes->data()), bytes->size()) > kMaxJsonDepth;
    // A text that is too deep becomes null without being parsed, and then fails the object test
    // below like any other bad file. The final false makes parse return a discarded value on a
    // syntax error instead of throwing.
    json root = tooDeep ? json(nullptr) : json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        moveAside(loadedFrom_, "not a JSON object");
        return;
    }
    // One bad entry costs only itself: the others (medal counts, best times) stay.
    std::map<std::string, Value> read;
    std::string bad;
    for (const auto& item : root.items()) {
        Value value;
        if (!entryFromJson(item.value(), value)) {
            logf("settings: entry '%s' is not a valid setting; dropped", item.key().c_str());
            bad += (bad.empty() ? "'" : ", '") + item.key() + "'";
            continue;
        }
        read.emplace(item.key(), std::move(value));
    }
    // The map keeps just the good entries and the next flush writes just those, so the copy has to
    // be made now, while the file still holds the bad ones.
    if (!bad.empty()) copyAside(loadedFrom_, "bad entries " + bad);
    values_ = std::move(read);
}

// The pointer leads into values_, so it must not be kept across a reload, which clears the map.
const UserDefaults::Value* UserDefaults::lookup(const std::string& key) {
    ensureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool UserDefaults::contains(const std::string& key) { return lookup(key) != nullptr; }

bool UserDefaults::getBool(const std::string& key, bool fallback) {
    const Value* v = lookup(key);
    if (!v) return fallback;
    if (auto b = std::get_if<bool>(v)) return *b;
    if (auto i = std::get_if<int>(v)) return *i != 0;
    // NaN differs from zero and would otherwise read as true.
    if (auto f = std::get_if<float>(v)) return std::isnan(*f) ? fallback : *f != 0.0f;
    logWrongKind(key, kindName(v->index()), "bool");
    return fallback;
}

int UserDefaults::getInt(const std::string& key, int fallback) {
    const Value* v = lookup(key);
    if (!v) return fallback;
    if (auto i = std::get_if<int>(v)) return *i;
    if (auto b = std::get_if<bool>(v)) return *b ? 1 : 0;
    if (auto f = std::get_if<float>(v)) {
        if (std::isnan(*f)) return fallback;
        // Truncates like a cast, but saturates instead of overflowing.
        double d = std::trunc(static_cast<double>(*f));
        // Infinity ends here as well, since trunc leaves it unchanged. For example, 3e9 gives
        // 2147483647 and -2.7 gives -2.
        if (d <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
        if (d >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
        return static_cast<int>(d);
    }
    if (auto s = std::get_if<std::string>(v)) {
        // This is the one getter that reads a number out of a string: "5" gives 5, while "5.5"
        // falls through to the log line and the fallback.
        if (auto n = intFromText(*s)) {
            logf("settings: \"%s\" holds the text \"%s\"; read as %d", key.c_str(), s->c_str(), *n);
            return *n;
        }
    }
    logWrongKind(key, kindName(v->index()), "int");
    return fallback;
}

float UserDefaults::getFloat(const std::string& key, float fallback) {
    const Value* v = lookup(key);
    if (!v) return fallback;
    if (auto f = std::get_if<float>(v)) return *f;
    if (auto i = std::get_if<int>(v)) return static_cast<float>(*i);
    if (auto b = std::get_if<bool>(v)) return *b ? 1.0f : 0.0f;
    logWrongKind(key, kindName(v->index()), "float");
    return fallback;
}

std::string UserDefaults::getString(const std::string& key, const std::string& fallback) {
    // A missing key and a value of another kind both give the fallback, without a log line.
    const Value* v = lookup(key);
    if (auto s = v ? std::get_if<std::string>(v) : nullptr) return *s;
    return fallback;
}

void UserDefaults::set(const std::string& key, Value value) {
    // Loading has to come first, because it clears the map and would wipe out a value stored
    // before it.
    ensureLoaded();
    // The event is built while value is still intact; the next statement moves it away.
    emitEvent("setting", {{"key", key}, {"kind", kindName(value.index())}, {"value", valueToJson(value)}});
    values_[key] = std::move(value);
}

// In these four the argument's type picks the variant alternative, and so the kind that is stored.
// Setting a key again under another type changes its kind.
void UserDefaults::setBool(const std::string& key, bool value) { set(key, value); }
void UserDefaults::setInt(const std::string& key, int value) { set(key, value); }
void UserDefaults::setFloat(const std::string& key, float value) { set(key, value); }
void UserDefaults::setString(const std::string& key, const std::string& value) { set(key, value); }

bool UserDefaults::flush() {
    // If the folder has changed since the last load, this reads the new folder's file first, so
    // the old folder's values are not written into it.
    ensureLoaded();
    json root = json::object();
    for (const auto& [key, value] : values_) {
        root[key] = {{"kind", kindName(value.index())}, {"value", valueToJson(value)}};
    }
    bool ok = FileUtils::writeFileAtomically(loadedFrom_, root.dump(2) + "\n");
    // Emitted whether or not the write worked; the return value is what tells the caller.
    emitEvent("flush");
    return ok;
}

}  // namespace eng
