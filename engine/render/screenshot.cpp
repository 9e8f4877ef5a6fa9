/*
 * Draws a scene into a temporary render texture and saves that, rather than reading the window's
 * surface, so the picture's size follows the design size and not the surface. It refuses with a
 * log line when there is no ready GL renderer or no scene.
 */
#include "engine/render/screenshot.h"

#include "engine/director/director.h"
#include "engine/nodes/layer.h"
#include "engine/platform/log.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_texture.h"

namespace eng {

bool captureScene(Scene* scene, const std::string& path) {
    GlRenderer* gl = GlRenderer::active();
    if (!gl || !gl->ready()) {
        logf("render: no screenshot %s: nothing is drawn without a graphics context", path.c_str());
        return false;
    }
    if (!scene) {
        logf("render: no screenshot %s: no scene is running", path.c_str());
        return false;
    }
    Size design = gl->designSize();
    // Held here so that the texture lives until the file is written.
    RefPtr<RenderTexture> picture(
        RenderTexture::create(static_cast<int>(design.width), static_cast<int>(design.height)));
    Color4F clear = gl->clearColour();
    picture->beginWithClear(clear.r, clear.g, clear.b, clear.a);
    picture->drawNode(scene);
    picture->end();
    return picture->saveToFile(path);
}

bool captureFrame(const std::string& path) { return captureScene(Director::shared().getRunningScene(), path); }

}  // namespace eng
