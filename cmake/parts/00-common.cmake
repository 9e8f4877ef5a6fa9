# Shared interface targets that later fragments add to.
# fb_test_links: whatever the test binary needs beyond the engine (JVM, game code, harness).
add_library(fb_test_links INTERFACE)
