/*
 * Copies the saved coin balance into a text every frame, so a change made anywhere shows without
 * notification. GiveCoins changes that same balance and saves it.
 */
#include "gameplay/CoinUpdate.h"

#include "core/QWDataBase.h"
#include "core/SaveData.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Text.h"

void CoinUpdate::Register(ClassBinder<CoinUpdate>& c) {
    c.Field("coinText", &CoinUpdate::coinText);
    c.Operation("GiveCoins", &CoinUpdate::GiveCoins);
}

void CoinUpdate::Update() {
    if (Text* t = coinText.Get(); t && SaveData::Instance)
        t->text = std::to_string(SaveData::Instance->Coins);
}

void CoinUpdate::GiveCoins(int coins) {
    // Wraps like the 32-bit balance it is rather than overflowing into undefined behaviour.
    SaveData::Instance->Coins =
        static_cast<int32_t>(static_cast<uint32_t>(SaveData::Instance->Coins) + static_cast<uint32_t>(coins));
    // Saved after the sum is stored, so the new balance is the one written.
    QWDataBase::SaveProgress();
}
