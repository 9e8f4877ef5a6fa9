/*
 * Finds a caption by its key and returns the string in the column that the global LanguageID
 * selects. Each step that can fail logs its own reason and gives back an empty string.
 */
#include "game/kit/multi_language.h"

#include "engine/platform/log.h"
#include "engine/platform/plist.h"

int LanguageID = 10;

namespace {
constexpr const char* kTextTable = "MultiLanguage.plist";
}

std::string OkuMultiLanguageString(const std::string& key) {
    const eng::PlistValue table = eng::readPlistFile(kTextTable);
    const eng::PlistValue* columns = table.find(key);
    if (!columns) {
        eng::logf("OkuMultiLanguageString: %s has no key \"%s\"", kTextTable, key.c_str());
        return std::string();
    }
    if (!columns->isArray()) {
        eng::logf("OkuMultiLanguageString: \"%s\" in %s is not an array of texts", key.c_str(), kTextTable);
        return std::string();
    }
    const auto& texts = columns->array();
    // The id must lie between 0 and the column count minus 1. With the default 10 a key needs at
    // least 11 columns; a shorter row ends here instead of being read past its end.
    if (LanguageID < 0 || static_cast<size_t>(LanguageID) >= texts.size()) {
        eng::logf("OkuMultiLanguageString: \"%s\" has %zu columns, none for language %d", key.c_str(), texts.size(),
                  LanguageID);
        return std::string();
    }
    const eng::PlistValue& text = texts[static_cast<size_t>(LanguageID)];
    if (!text.isString()) {
        eng::logf("OkuMultiLanguageString: \"%s\" column %d is not a text", key.c_str(), LanguageID);
        return std::string();
    }
    return text.asString();
}
