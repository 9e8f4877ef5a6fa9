#pragma once
#include <string>

#include "engine/media/image.h"

namespace eng {

// A box in a colour of its own, with a darker frame, for a picture that is
// missing. Its name is drawn on it by the renderer's label support when there
// is one; the box alone already tells the pictures apart. `shape` draws,
// instead of the box, a "disc", a "ring" (a band inside the box's circle) or
// "rays" (a turning shine of wedges from the centre); outside it the picture
// is transparent.
Image makeStandInImage(const std::string& name, int width, int height, const std::string& shape = "");

}  // namespace eng
