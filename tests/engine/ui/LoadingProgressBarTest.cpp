// The loading screen's bar fills with real time while it shows and starts empty each time it shows.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/LoadingProgressBar.h"
#include "support/EngineFixture.h"

namespace {

class LoadingProgressBarTest : public EngineTest {};

TEST_F(LoadingProgressBarTest, FillsOverItsSecondsInRealTimeAndRestartsWhenShownAgain) {
    GameObject* bar = GameObject::Create("loadingBar");
    auto* image = bar->AddComponent<Image>();
    auto* progress = bar->AddComponent<LoadingProgressBar>();
    progress->expectedSeconds = 2;
    EXPECT_TRUE(image->filled);
    Frames(1);
    Time::SetTimeScale(0);  // a paused game's loading screen still moves
    Frames(9);              // 1 s of frames
    EXPECT_NEAR(image->fillAmount(), 0.5f, 0.06f);
    Frames(20);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1);
    Time::SetTimeScale(1);
    bar->SetActive(false);
    bar->SetActive(true);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0);
}

}  // namespace
