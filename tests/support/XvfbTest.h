#pragma once
// A test suite on one virtual X display: Xvfb starts before the suite's first test and stops after
// its last; every test skips, naming the reason, when there is no display.
//
//   class WindowTest : public XvfbTest<> { ... display->name() ... };
//   class LayoutTest : public XvfbTest<EngineTest> { ... };  (GlWindowTest adds a GL window)

#include <gtest/gtest.h>

#include "support/XvfbDisplay.h"

template <class Base = ::testing::Test>
class XvfbTest : public Base {
protected:
    static void SetUpTestSuite() { display = new XvfbDisplay(); }
    static void TearDownTestSuite() {
        delete display;
        display = nullptr;
    }
    // A fixture that adds to these calls them first and returns when IsSkipped().
    void SetUp() override {
        if (!display->available()) GTEST_SKIP() << "window tests skipped: " << display->reason();
        Base::SetUp();
    }
    void TearDown() override {
        if (display->available()) Base::TearDown();
    }

    inline static XvfbDisplay* display = nullptr;
};
