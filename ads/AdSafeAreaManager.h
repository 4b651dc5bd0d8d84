#pragma once
// Decides once per run, from the device's reachability at start, whether the layout makes room for
// ads; marked panels (SafeAreaRect) follow that decision.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"

class AdSafeAreaManager : public Component {
public:
    Handle<GameObject> adSpaceUI;  // fills the room kept for ads; set in the scene

    // The registered manager, or null.
    static AdSafeAreaManager* Instance();

    static void Register(ClassBinder<AdSafeAreaManager>& c);

    void Awake() override;  // registers itself (or destroys a later copy's object), reads reachability

    bool DoApplySafeArea() const { return isApplySafeArea; }

private:
    bool isApplySafeArea = false;
    static inline Handle<AdSafeAreaManager> instance;
};
