#pragma once
// The library's entry points, called by the host the way the device's host
// calls them: the load hook once with the Java VM (JNI_OnLoad, declared by
// jni.h), then the renderer start-up whenever the host's drawing surface is
// created. The first start-up makes the one application object and runs it;
// every later one (the graphics context was made again) restores the graphics
// state and tells the game it is back in the foreground.
#include <jni.h>

#include <functional>
#include <memory>

#include "engine/director/application.h"

extern "C" {
JNIEXPORT void JNICALL Java_org_firebrigade_engine_EngineRenderer_nativeInit(JNIEnv* env, jobject thiz, jint width,
                                                                             jint height);
}

namespace fb {

// Posted through the notification centre by every start-up after the first.
constexpr const char* kComeToForegroundNotification = "event_come_to_foreground";

// What the first start-up makes its application with; empty: the game's own
// (fb::makeApplication). Hosts that run another application set theirs first.
using ApplicationMaker = std::function<std::unique_ptr<eng::Application>()>;
void setApplicationMaker(ApplicationMaker maker);

// The application the start-up made, or null before the first start-up.
eng::Application* runningApplication();
// The run is over (hosts tearing down): the application goes, queued host
// work is dropped, and the next start-up is a first one again.
void releaseApplication();

}  // namespace fb
