/*
 * Turns XML property list text into a tree of PlistValue and converts the values on reading.
 * parsePlist has pugixml build the document and steps inside a plist root; parseElement and
 * parseDict then call each other down the tree, carrying the source name for log lines and the
 * depth for the nesting limit. Bad numbers, bad base64 and unknown elements are logged and
 * replaced by a default, so one of them does not cost the rest of the file. In a value, kind_ says
 * which of the fields counts, and the numeric getters share numberValue for their conversions.
 */
#include "engine/platform/plist.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <pugixml.hpp>

#include "engine/platform/base64.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace eng {

namespace {

const char* kindName(PlistValue::Kind kind) {
    switch (kind) {
        case PlistValue::Kind::Dict:
            return "dict";
        case PlistValue::Kind::Array:
            return "array";
        case PlistValue::Kind::String:
            return "string";
        case PlistValue::Kind::Integer:
            return "integer";
        case PlistValue::Kind::Real:
            return "real";
        case PlistValue::Kind::Bool:
            return "bool";
        case PlistValue::Kind::Date:
            return "date";
        case PlistValue::Kind::Data:
            return "data";
    }
    return "value";
}

std::string trimmed(std::string_view text) {
    const char* space = " \t\r\n";
    size_t first = text.find_first_not_of(space);
    // Text of nothing but whitespace becomes an empty string, which both number parsers refuse.
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(space);
    return std::string(text.substr(first, last - first + 1));
}

bool parseInteger(std::string_view text, int64_t& out) {
    std::string s = trimmed(text);
    if (s.empty()) return false;
    // strtoll reports overflow through errno but does not clear it on success, so an old error
    // would spoil a good number. The end pointer catches trailing text: "12x" stops at the x and
    // is refused. On failure out keeps its value.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

bool parseReal(std::string_view text, double& out) {
    std::string s = trimmed(text);
    if (s.empty()) return false;
    char* end = nullptr;
    // Range errors are not refused here: "1e999" is accepted as infinity, and "nan" is accepted
    // too. asInt64 therefore has to deal with both.
    double v = std::strtod(s.c_str(), &end);
    if (*end != '\0') return false;
    out = v;
    return true;
}

// Casting a double outside the int64_t range is undefined, so both ends are cut off first. The
// upper test uses 2^63 because the largest int64_t has no exact double. NaN passes both tests, so
// callers must rule it out beforehand.
int64_t saturatedInt64(double d) {
    d = std::trunc(d);
    if (d <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    if (d >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(d);
}

// Deeper nesting than this is not a real property list; it would only risk the stack.
constexpr int kMaxDepth = 200;

PlistValue parseElement(const pugi::xml_node& node, const std::string& source, int depth);

PlistValue parseDict(const pugi::xml_node& node, const std::string& source, int depth) {
    PlistValue dict = PlistValue::emptyDict();
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), "key") != 0) {
            logf("plist: %s: <%s> in a dict where a <key> belongs, skipped", source.c_str(), child.name());
            continue;
        }
        std::string key = child.text().get();
        pugi::xml_node value = child.next_sibling();
        while (value && value.type() != pugi::node_element) value = value.next_sibling();
        // When another key follows directly, child stays on the current one, so the loop meets the
        // next key normally: key a, key b, integer 1 gives just b = 1.
        if (!value || std::strcmp(value.name(), "key") == 0) {
            logf("plist: %s: key '%s' has no value, skipped", source.c_str(), key.c_str());
            continue;
        }
        // Going through set means that a repeated key keeps its first position and takes the last
        // value.
        dict.set(std::move(key), parseElement(value, source, depth + 1));
        // The value has been read, so the loop must go on after it; otherwise it would be reported
        // as an element standing where a key belongs.
        child = value;
    }
    return dict;
}

PlistValue parseElement(const pugi::xml_node& node, const std::string& source, int depth) {
    // The root has depth 0, so elements at depth 200 are still read and one at 201 becomes an
    // empty dict without a look at its children.
    if (depth > kMaxDepth) {
        logf("plist: %s: nested too deeply, the rest is dropped", source.c_str());
        return PlistValue::emptyDict();
    }
    std::string_view name = node.name();
    std::string_view text = node.text().get();
    if (name == "dict") return parseDict(node, source, depth);
    if (name == "array") {
        PlistValue array = PlistValue::emptyArray();
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_element) array.push(parseElement(child, source, depth + 1));
        }
        return array;
    }
    if (name == "string") return PlistValue::fromString(std::string(text));
    if (name == "true") return PlistValue::fromBool(true);
    if (name == "false") return PlistValue::fromBool(false);
    // Dates lose the whitespace around them, while strings above keep theirs.
    if (name == "date") return PlistValue::fromDate(trimmed(text));
    if (name == "integer") {
        int64_t v = 0;
        // parseInteger writes v only on success, so after a failure it is still the 0 named in the
        // message.
        if (!parseInteger(text, v)) logf("plist: %s: bad integer '%s', using 0", source.c_str(), node.text().get());
        return PlistValue::fromInt(v);
    }
    if (name == "real") {
        double v = 0;
        if (!parseReal(text, v)) logf("plist: %s: bad real '%s', using 0", source.c_str(), node.text().get());
        return PlistValue::fromReal(v);
    }
    if (name == "data") {
        auto bytes = decodeBase64(text);
        if (!bytes) logf("plist: %s: bad base64 in <data>, using no bytes", source.c_str());
        return PlistValue::fromData(bytes ? std::move(*bytes) : std::vector<uint8_t>());
    }
    logf("plist: %s: unknown element <%s>, read as an empty string", source.c_str(), node.name());
    return PlistValue::fromString("");
}

}  // namespace

PlistValue::PlistValue() = default;

// The member defaults already describe an empty dict.
PlistValue PlistValue::emptyDict() { return PlistValue(); }

PlistValue PlistValue::emptyArray() {
    PlistValue v;
    v.kind_ = Kind::Array;
    return v;
}

PlistValue PlistValue::fromString(std::string text) {
    PlistValue v;
    v.kind_ = Kind::String;
    v.text_ = std::move(text);
    return v;
}

PlistValue PlistValue::fromInt(int64_t value) {
    PlistValue v;
    v.kind_ = Kind::Integer;
    v.int_ = value;
    return v;
}

PlistValue PlistValue::fromReal(double value) {
    PlistValue v;
    v.kind_ = Kind::Real;
    v.real_ = value;
    return v;
}

PlistValue PlistValue::fromBool(bool value) {
    PlistValue v;
    v.kind_ = Kind::Bool;
    v.bool_ = value;
    return v;
}

PlistValue PlistValue::fromDate(std::string text) {
    // A date shares text_ with strings, which lets asString read either kind.
    PlistValue v = fromString(std::move(text));
    v.kind_ = Kind::Date;
    return v;
}

PlistValue PlistValue::fromData(std::vector<uint8_t> bytes) {
    PlistValue v;
    v.kind_ = Kind::Data;
    v.bytes_ = std::move(bytes);
    return v;
}

const PlistValue::Dict& PlistValue::dict() const {
    // A static empty list gives the returned reference something lasting to refer to, so looping
    // over a value of the wrong kind simply does nothing.
    static const Dict empty;
    return isDict() ? dict_ : empty;
}

const PlistValue::Array& PlistValue::array() const {
    static const Array empty;
    return isArray() ? array_ : empty;
}

const std::vector<uint8_t>& PlistValue::data() const {
    static const std::vector<uint8_t> empty;
    return kind_ == Kind::Data ? bytes_ : empty;
}

// Searches in file order. The pointer leads into dict_, so a later set that adds a key may
// invalidate it.
const PlistValue* PlistValue::find(std::string_view key) const {
    if (!isDict()) return nullptr;
    for (const auto& entry : dict_) {
        if (entry.key == key) return &entry.value;
    }
    return nullptr;
}

void PlistValue::set(std::string key, PlistValue value) {
    // Assigning a whole new value also clears what the old kind held. Both arguments were passed
    // by value, so they survive this even if they were copied from this object.
    if (!isDict()) *this = emptyDict();
    for (auto& entry : dict_) {
        if (entry.key == key) {
            entry.value = std::move(value);
            return;
        }
    }
    dict_.push_back({std::move(key), std::move(value)});
}

void PlistValue::push(PlistValue value) {
    if (!isArray()) *this = emptyArray();
    array_.push_back(std::move(value));
}

std::string PlistValue::asString(const std::string& fallback) const {
    return kind_ == Kind::String || kind_ == Kind::Date ? text_ : fallback;
}

// The common conversion behind the numeric getters. It logs each refusal itself, so callers just
// return their fallback. A date is refused although it holds text.
bool PlistValue::numberValue(double& out) const {
    switch (kind_) {
        case Kind::Integer:
            out = static_cast<double>(int_);
            return true;
        case Kind::Real:
            out = real_;
            return true;
        case Kind::Bool:
            out = bool_ ? 1 : 0;
            return true;
        case Kind::String:
            if (parseReal(text_, out)) return true;
            logf("plist: '%s' is not a number", text_.c_str());
            return false;
        default:
            logf("plist: a %s is not a number", kindName(kind_));
            return false;
    }
}

int64_t PlistValue::asInt64(int64_t fallback) const {
    // Integers and whole-number strings skip the detour through double, which has 53 bits of
    // precision: 9007199254740993 would come back as 9007199254740992. Other strings, such as
    // "2.7", go through double and are cut to 2.
    if (kind_ == Kind::Integer) return int_;
    int64_t exact = 0;
    if (kind_ == Kind::String && parseInteger(text_, exact)) return exact;
    double d = 0;
    if (!numberValue(d) || std::isnan(d)) return fallback;
    return saturatedInt64(d);
}

int PlistValue::asInt(int fallback) const {
    int64_t v = asInt64(fallback);
    // Clamps instead of wrapping, so 5000000000 reads as 2147483647. The fallback started as an
    // int and passes unchanged.
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

double PlistValue::asDouble(double fallback) const {
    double d = 0;
    return numberValue(d) ? d : fallback;
}

float PlistValue::asFloat(float fallback) const {
    double d = 0;
    return numberValue(d) ? static_cast<float>(d) : fallback;
}

bool PlistValue::asBool(bool fallback) const {
    if (kind_ == Kind::String) {
        std::string s = trimmed(text_);
        // The cast to unsigned char is needed because tolower is undefined for negative char
        // values, which non-ASCII bytes can be.
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (s == "true" || s == "yes") return true;
        if (s == "false" || s == "no") return false;
    }
    // Strings that are none of the four words are tried as numbers: "0" gives false, "2" gives
    // true, and "maybe" is logged and gives the fallback.
    double d = 0;
    return numberValue(d) ? d != 0 : fallback;
}

PlistValue parsePlist(std::string_view text, const std::string& sourceName) {
    pugi::xml_document doc;
    pugi::xml_parse_result result =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result) {
        logf("plist: %s is not valid XML (%s at offset %lld), using an empty dict", sourceName.c_str(),
             result.description(), static_cast<long long>(result.offset));
        return PlistValue::emptyDict();
    }
    pugi::xml_node root = doc.document_element();
    // The plist wrapper is optional: a document whose root is the dict itself is read directly.
    if (std::strcmp(root.name(), "plist") == 0) {
        root = root.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
        if (!root) {
            logf("plist: %s holds no value, using an empty dict", sourceName.c_str());
            return PlistValue::emptyDict();
        }
    }
    return parseElement(root, sourceName, 0);
}

PlistValue readPlistFile(const std::string& name) {
    auto text = FileUtils::shared().readText(name);
    if (!text) {
        logf("plist: cannot find '%s', using an empty dict", name.c_str());
        return PlistValue::emptyDict();
    }
    return parsePlist(*text, name);
}

}  // namespace eng
