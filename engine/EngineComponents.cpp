/*
 * Ties the engine's own component classes to the text names they are registered under, in one
 * function that keeps no state of its own. The registrations outlive Engine::Reset, so a reset
 * does not call for running it again.
 */
#include "engine/EngineComponents.h"

#include "engine/media/AudioSource.h"
#include "engine/media/VideoPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Particles.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonShortcut.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LoadingProgressBar.h"
#include "engine/ui/OnScreenButton.h"
#include "engine/ui/PanelTransition.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

// A new engine component needs its header above and a line here. A type left off the list still
// compiles, so the build does not point to the omission.
void RegisterEngineComponents() {
    // The name is a separate string, not taken from the class: renaming Text in code would still
    // register it as "Text" until the string is edited too.
    RegisterComponent<UIRect>("UIRect");
    RegisterComponent<Canvas>("Canvas");
    RegisterComponent<Text>("Text");
    RegisterComponent<Image>("Image");
    RegisterComponent<RawImage>("RawImage");
    RegisterComponent<Button>("Button");
    RegisterComponent<ButtonShortcut>("ButtonShortcut");
    RegisterComponent<Slider>("Slider");
    RegisterComponent<LoadingProgressBar>("LoadingProgressBar");
    RegisterComponent<PanelTransition>("PanelTransition");
    RegisterComponent<Collider>("Collider");
    RegisterComponent<Rigidbody>("Rigidbody");
    RegisterComponent<OnScreenButton>("OnScreenButton");
    RegisterComponent<Camera>("Camera");
    RegisterComponent<DirectionalLight>("DirectionalLight");
    RegisterComponent<MeshRenderer>("MeshRenderer");
    RegisterComponent<Particles>("Particles");
    RegisterComponent<AudioSource>("AudioSource");
    RegisterComponent<VideoPlayer>("VideoPlayer");
}
