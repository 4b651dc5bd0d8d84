/*
 * Reads reachability in Awake and uses that one answer both to show or hide the ad space and to
 * set the flag behind DoApplySafeArea, so the two start out in agreement.
 */
#include "ads/AdSafeAreaManager.h"

#include "engine/platform/Reachability.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

AdSafeAreaManager* AdSafeAreaManager::Instance() {
    return instance.Get();
}

void AdSafeAreaManager::Register(ClassBinder<AdSafeAreaManager>& c) {
    c.Field("adSpaceUI", &AdSafeAreaManager::adSpaceUI);
}

void AdSafeAreaManager::Awake() {
    if (!instance.Get()) {
        instance = Handle<AdSafeAreaManager>(this);
        DontDestroyOnLoad(gameObject());
    } else {
        Destroy(gameObject());
    }
    const bool online = Reachability::IsReachable();
    if (GameObject* space = adSpaceUI.Get()) space->SetActive(online);
    isApplySafeArea = online;
}
