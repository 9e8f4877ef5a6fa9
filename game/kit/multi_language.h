#pragma once
// Captions from the text table "MultiLanguage.plist": each key holds one
// string per language column.
#include <string>

// The column every lookup reads; 10 is English.
extern int LanguageID;

// The text of `key` in column LanguageID. The table is read on every call and
// the text is the caller's own copy. A missing table, key or column gives an
// empty text and a log line.
std::string OkuMultiLanguageString(const std::string& key);
