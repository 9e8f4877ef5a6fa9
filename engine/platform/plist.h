#pragma once
// XML property lists: dictionaries, arrays, strings, integers, reals,
// booleans, dates (kept as their text) and data (base64-decoded bytes).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class PlistValue {
public:
    enum class Kind { Dict, Array, String, Integer, Real, Bool, Date, Data };
    struct Entry;
    // Keys in file order; setting a key that is already there replaces its value.
    using Dict = std::vector<Entry>;
    using Array = std::vector<PlistValue>;

    // An empty dictionary.
    PlistValue();
    static PlistValue emptyDict();
    static PlistValue emptyArray();
    static PlistValue fromString(std::string text);
    static PlistValue fromInt(int64_t value);
    static PlistValue fromReal(double value);
    static PlistValue fromBool(bool value);
    static PlistValue fromDate(std::string text);
    static PlistValue fromData(std::vector<uint8_t> bytes);

    Kind kind() const { return kind_; }
    bool isDict() const { return kind_ == Kind::Dict; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isString() const { return kind_ == Kind::String; }
    bool isNumber() const { return kind_ == Kind::Integer || kind_ == Kind::Real; }

    // Empty for values of another kind.
    const Dict& dict() const;
    const Array& array() const;
    const std::vector<uint8_t>& data() const;

    // The entry's value, or nullptr when absent or when this is not a dict.
    const PlistValue* find(std::string_view key) const;
    // Turns a non-dict into an empty dict first.
    void set(std::string key, PlistValue value);
    // Turns a non-array into an empty array first.
    void push(PlistValue value);

    // The text of a string or a date; the fallback for other kinds.
    std::string asString(const std::string& fallback = std::string()) const;
    // Numbers, booleans (0 or 1) and strings holding a number (some files keep
    // numbers as strings). Anything else is logged and gives the fallback.
    int asInt(int fallback = 0) const;
    int64_t asInt64(int64_t fallback = 0) const;
    float asFloat(float fallback = 0.0f) const;
    double asDouble(double fallback = 0.0) const;
    // Booleans, numbers (non-zero is true) and the strings true/false/yes/no or a number.
    bool asBool(bool fallback = false) const;

private:
    bool numberValue(double& out) const;

    Kind kind_ = Kind::Dict;
    bool bool_ = false;
    int64_t int_ = 0;
    double real_ = 0;
    std::string text_;
    std::vector<uint8_t> bytes_;
    Array array_;
    Dict dict_;
};

struct PlistValue::Entry {
    std::string key;
    PlistValue value;
};

// A broken document is logged (with `sourceName`) and gives an empty dict.
PlistValue parsePlist(std::string_view text, const std::string& sourceName = "property list");
// Reads `name` through the asset search path; missing or broken gives an empty dict, logged.
PlistValue readPlistFile(const std::string& name);

}  // namespace eng
