#pragma once
// The renderer's two shader programs: textured quads and plain colour quads,
// both tinted by the vertex colour (tint and opacity).
#include <string>

namespace eng {

// Attribute slots shared by both programs.
enum GlAttribute : unsigned { kAttribPosition = 0, kAttribTexCoord = 1, kAttribColor = 2 };

struct GlProgram {
    unsigned id = 0;
    int projection = -1;  // uniform vec4: clip = position * xy + zw
    int texture = -1;     // uniform sampler2D, textured program only
};

// Compiles and links; false with a reason when the driver refuses.
bool buildTexturedProgram(GlProgram& out, std::string& error);
bool buildColourProgram(GlProgram& out, std::string& error);

}  // namespace eng
