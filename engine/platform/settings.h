#pragma once
// The persistent key-value store: bool, int, float and string values kept in
// one JSON file in the writable folder. Every value keeps its kind in the file.
//
// The store loads lazily at first use and again whenever the writable folder
// has changed since; values set but not flushed are dropped by such a reload.
// A file that cannot be read or parsed is moved aside (".corrupt-N"), logged,
// and the store starts empty.
#include <map>
#include <string>
#include <variant>

namespace eng {

class UserDefaults {
public:
    static constexpr const char* kFileName = "UserDefault.json";

    static UserDefaults& shared();

    // A key stored under another kind converts between bool, int and float;
    // a string never converts to or from the others and gives the default.
    bool getBool(const std::string& key, bool fallback = false);
    int getInt(const std::string& key, int fallback = 0);
    float getFloat(const std::string& key, float fallback = 0.0f);
    std::string getString(const std::string& key, const std::string& fallback = std::string());
    bool contains(const std::string& key);

    // Each set emits a "setting" event; the value reaches the file at flush().
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);

    // Writes every value atomically (new file, then rename) and emits "flush".
    // Returns false, logged, when the file could not be written.
    bool flush();

    // Drops what is in memory and reads the file again.
    void reload();
    // Points the writable folder at `folder` and reloads from there.
    void resetForTests(const std::string& folder);
    // The file the store reads and writes.
    std::string filePath();

private:
    using Value = std::variant<bool, int, float, std::string>;

    UserDefaults() = default;
    void ensureLoaded();
    void load();
    void set(const std::string& key, Value value);
    const Value* lookup(const std::string& key);

    std::map<std::string, Value> values_;
    bool loaded_ = false;
    std::string loadedFrom_;
};

}  // namespace eng
