#pragma once
// The test process's Java virtual machine. A process can create only one, so
// every test that needs Java shares it. It is created on first use, on the
// calling thread (call it from the test's own thread), with the compiled Java
// test classes on its class path and without the JVM's own handlers for the
// signals the test runner and the sanitizers use.
#include <jni.h>

namespace eng_test {

// nullptr when the machine cannot be created; the reason is printed once.
JavaVM* sharedJvm();

}  // namespace eng_test
