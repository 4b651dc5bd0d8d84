/*
 * Ties each horse component type to the text name it is registered under; a name here equals its
 * class name.
 */
#include "packages/horse/HorsePackage.h"

#include "engine/scene/Registry.h"
#include "packages/horse/Animator.h"
#include "packages/horse/FollowCamera.h"
#include "packages/horse/HorseController.h"
#include "packages/horse/HorseInput.h"

void RegisterHorse() {
    RegisterComponent<HorseInput>("HorseInput");
    RegisterComponent<HorseController>("HorseController");
    RegisterComponent<Animator>("Animator");
    RegisterComponent<FollowCamera>("FollowCamera");
}
