/*
 * Compares the shared health, clamped to the number of icons, with the count last drawn, and
 * repaints the row only when they differ. Start draws without pops; Update asks for them only when
 * health has fallen.
 */
#include "gameplay/HealthIcons.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Image.h"
#include "gameplay/PlayerBehaviour.h"
#include "gameplay/UIPulse.h"

void HealthIcons::Register(ClassBinder<HealthIcons>& c) {
    c.Field("icons", &HealthIcons::icons);
    c.Field("lostAlpha", &HealthIcons::lostAlpha);
}

void HealthIcons::Start() {
    Show(std::clamp(PlayerBehaviour::playerHealth, 0, static_cast<int>(icons.size())), false);
}

void HealthIcons::Update() {
    const int health = std::clamp(PlayerBehaviour::playerHealth, 0, static_cast<int>(icons.size()));
    if (health != shown_) Show(health, health < shown_);
}

void HealthIcons::Show(int count, bool pop) {
    for (int i = 0; i < static_cast<int>(icons.size()); ++i) {
        GameObject* icon = icons[i].Get();
        if (!icon) continue;
        if (Image* image = icon->GetComponent<Image>()) image->color.a = i < count ? 1 : lostAlpha;
        // Going from 3 to 2 pops index 2 alone. This needs the old count, so shown_ is updated
        // after the loop.
        if (pop && i >= count && i < shown_)
            if (UIPulse* pulse = icon->GetComponent<UIPulse>()) pulse->Pulse();
    }
    shown_ = count;
}
