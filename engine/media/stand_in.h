#pragma once
#include <string>

#include "engine/media/image.h"

namespace eng {

// A box in a colour of its own, with a darker frame, for a picture that is
// missing. Its name is drawn on it by the renderer's label support when there
// is one; the box alone already tells the pictures apart.
Image makeStandInImage(const std::string& name, int width, int height);

}  // namespace eng
