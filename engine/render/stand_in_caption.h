#pragma once
// Writes a stand-in picture's file name onto it, so that a person playing
// with the stand-in art can tell the boxes apart.
#include <string>

#include "engine/media/image.h"

namespace eng {

// Draws `text` centred on the picture, wrapped to its width and shrunk to its
// height, in black or white against the box. False (picture unchanged) when
// no font is found on this machine or the picture is too small for any text.
bool drawStandInCaption(Image& image, const std::string& text);

// The caption a stand-in shows: its file name without folders.
std::string standInCaptionText(const std::string& textureName);

}  // namespace eng
