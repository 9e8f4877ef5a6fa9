/*
 * Builds the GLSL programs that quads are drawn with. One vertex shader is paired with either of
 * two fragment shaders, and both public builders run through build(), which compiles the two
 * stages, links them and looks up the uniforms. The GlProgram is written after a good link; on
 * failure it stays as it was and error holds the driver's log. A GL context must be current.
 */
#include "engine/render/gl_programs.h"

#include <vector>

#include "engine/render/gl_api.h"

namespace eng {

namespace {

// With u_projection (2/1024, 2/768, -1, -1), position (512, 384) lands at clip (0, 0) and (1024,
// 768) at (1, 1).
const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec4 u_projection;
varying vec2 v_texCoord;
varying lowp vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

const char* kTexturedFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying lowp vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

const char* kColourFragmentShader = R"(
precision mediump float;
varying lowp vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

GLuint compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zero byte, so log.data() is a proper string even when the driver has no log.
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
}

bool build(GlProgram& out, const char* fragmentSource, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Slots bound here take effect at the next link, so this must come before glLinkProgram().
    // With the same slots in both programs, one vertex layout serves either.
    glBindAttribLocation(program, kAttribPosition, "a_position");
    glBindAttribLocation(program, kAttribTexCoord, "a_texCoord");
    glBindAttribLocation(program, kAttribColor, "a_color");
    glLinkProgram(program);
    // The shaders are still attached, so GL just marks them; they go when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string("link: ") + log.data();
        glDeleteProgram(program);
        return false;
    }
    out.id = program;
    out.projection = glGetUniformLocation(program, "u_projection");
    out.texture = glGetUniformLocation(program, "u_texture");
    if (out.texture >= 0) {
        // glUniform1i() writes to the program in use, so it is bound for a moment. The colour
        // program has no u_texture, gets -1 and skips this.
        glUseProgram(program);
        glUniform1i(out.texture, 0);
        glUseProgram(0);
    }
    return true;
}

}  // namespace

bool buildTexturedProgram(GlProgram& out, std::string& error) { return build(out, kTexturedFragmentShader, error); }
bool buildColourProgram(GlProgram& out, std::string& error) { return build(out, kColourFragmentShader, error); }

}  // namespace eng
