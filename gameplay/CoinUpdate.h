#pragma once
// Shows the player's coin balance, and pays coins into it for authored events.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"

class Text;

class CoinUpdate : public Component {
public:
    Handle<Text> coinText;

    void Update() override;
    // Adds `coins` to the balance (no bound, no sign check) and saves at once.
    void GiveCoins(int coins);

    static void Register(ClassBinder<CoinUpdate>& c);
};
