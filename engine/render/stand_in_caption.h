#pragma once
// Writes a stand-in picture's file name onto it, so that a person playing
// with the stand-in art can tell the boxes apart.
#include <string>
#include <vector>

#include "engine/media/image.h"

namespace eng {

// Draws `text` centred on the picture, wrapped to its width and shrunk to its
// height, in black or white against the box. False (picture unchanged) when
// no font is found on this machine or the picture is too small for any text.
bool drawStandInCaption(Image& image, const std::string& text);

// The lines drawStandInCaption writes for `text` on a picture of that size
// (non-ASCII characters as '?'); empty when it would write none.
std::vector<std::string> standInCaptionLines(const std::string& text, int width, int height);

// The caption a stand-in shows: its file name without folders or extension.
std::string standInCaptionText(const std::string& textureName);

}  // namespace eng
