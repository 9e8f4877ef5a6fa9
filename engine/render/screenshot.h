#pragma once
// Pictures of what is on the stage, for the hosts' screenshots.
#include <string>

namespace eng {

class Scene;

// Draws the scene at the design size (1024 by 768) into a fresh render
// texture over the frame's clear colour and writes it as a PNG, upright.
// False, with a log line, without a GL renderer or a scene, or when the file
// cannot be written.
bool captureScene(Scene* scene, const std::string& path);
// The same for the director's running scene: the picture of the current frame.
bool captureFrame(const std::string& path);

}  // namespace eng
