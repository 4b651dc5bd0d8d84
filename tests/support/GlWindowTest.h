#pragma once
// A suite in a real GL window on the suite's virtual X display (see XvfbTest): every test gets the
// desktop backend with a window of its own, gone again after the test; skipped, naming the reason,
// when there is no display.
//
//   class BatchingTest : public GlWindowTest<EngineTest> { ... window->lastFrame() ... };
//
// Under the address checks leak checking pauses while a test's window lives: D-Bus and Mesa's shader
// compiler keep some of what they allocate while a GL context lives until the process ends. The
// headless tests leak-check our code; the window tests run it under the address checks.

#include <cstdlib>
#include <memory>

#include "support/Sanitized.h"
#ifdef GALLOP_ASAN
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/backend/Platform.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "support/XvfbTest.h"

template <class Base>
class GlWindowTest : public XvfbTest<Base> {
protected:
    // The window's options; a suite that wants others (a fixed step) returns its own.
    virtual SdlBackend::Options WindowOptions() const { return {}; }

    void SetUp() override {
        XvfbTest<Base>::SetUp();
        if (::testing::Test::IsSkipped()) return;
        setenv("DISPLAY", XvfbTest<Base>::display->name().c_str(), 1);
#ifdef GALLOP_ASAN
        __lsan_disable();
#endif
        auto backend = std::make_unique<SdlBackend>(WindowOptions());
        window = backend.get();
        Platform::SetBackend(std::move(backend));
    }
    void TearDown() override {
        if (!XvfbTest<Base>::display->available()) return;
        XvfbTest<Base>::TearDown();
        Platform::SetBackend(nullptr);
#ifdef GALLOP_ASAN
        __lsan_enable();
#endif
    }

    SdlBackend* window = nullptr;  // the test's window, while it lives
};
