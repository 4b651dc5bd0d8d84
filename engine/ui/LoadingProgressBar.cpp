/*
 * Enabling empties the bar and switches its Image to filled drawing; updates then write the
 * clamped progress to that Image, if the object has one.
 */
#include "engine/ui/LoadingProgressBar.h"

#include <algorithm>

#include "engine/scene/Registry.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"

void LoadingProgressBar::OnEnable() {
    elapsed_ = 0;
    progress_ = 0;
    if (auto* image = GetComponent<Image>()) {
        image->filled = true;
        image->SetFillAmount(0);
    }
}

void LoadingProgressBar::Update() {
    elapsed_ += Time::unscaledDeltaTime;
    // With 5 expected seconds, 2 elapsed give 0.4. Zero or less skips the division and counts as
    // full.
    progress_ = expectedSeconds > 0 ? std::clamp(elapsed_ / expectedSeconds, 0.0f, 1.0f) : 1.0f;
    if (auto* image = GetComponent<Image>()) image->SetFillAmount(progress_);
}

void LoadingProgressBar::Register(ClassBinder<LoadingProgressBar>& c) {
    c.Field("expectedSeconds", &LoadingProgressBar::expectedSeconds);
}
