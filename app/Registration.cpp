/*
 * Connects the game's classes to the engine and applies the command line before the first scene.
 * StartGame is the way in: it applies overrides, opens the preferences, calls RegisterGame and
 * then registers the scenes from the asset folder. RegisterGame works through the engine, the
 * packages and the game's own components, and leaves two callbacks with the engine for later. The
 * order matters most in StartGame, where the preferences are open and the component types known
 * before scenes are registered.
 */
#include "app/Registration.h"

#include "ads/AdSafeAreaManager.h"
#include "ads/AdsController.h"
#include "ads/InterstitialAdRequest.h"
#include "ads/LoadingScreenAutohide.h"
#include "ads/QW_Banner.h"
#include "ads/QW_Interstitial.h"
#include "ads/QW_Video.h"
#include "ads/QuarrowAds.h"
#include "ads/RewardedVideo.h"
#include "ads/SafeAreaRect.h"
#include "ads/ShowCrossPromoVideoDisable.h"
#include "ads/ShowCrossPromoVideoEnable.h"
#include "app/CommandLine.h"
#include "core/BootGame.h"
#include "core/CodePool.h"
#include "core/CodePoolManager.h"
#include "core/Note.h"
#include "engine/Engine.h"
#include "engine/EngineComponents.h"
#include "engine/io/Log.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Application.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Random.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/AdjustAnchor.h"
#include "gameplay/AudioManager.h"
#include "gameplay/AutoDeactive.h"
#include "gameplay/Autohide.h"
#include "gameplay/CharacterSelector.h"
#include "gameplay/CheckpointFlag.h"
#include "gameplay/CoinUpdate.h"
#include "gameplay/CompleteCountUp.h"
#include "gameplay/CourseBounds.h"
#include "gameplay/CourseProgress.h"
#include "gameplay/EventTriggereer.h"
#include "gameplay/GamePlayController.h"
#include "gameplay/GameSounds.h"
#include "gameplay/HealthIcons.h"
#include "gameplay/HoofDust.h"
#include "gameplay/HorseSounds.h"
#include "gameplay/InterFaceController.h"
#include "gameplay/MaterialOffest.h"
#include "gameplay/PlayerBehaviour.h"
#include "gameplay/RideFeedback.h"
#include "gameplay/ScreenFlash.h"
#include "gameplay/Spin.h"
#include "gameplay/SprintHorseManual.h"
#include "gameplay/TouchControls.h"
#include "gameplay/UIController.h"
#include "gameplay/UIPulse.h"
#include "gameplay/camorbit.h"
#include "menus/ConsentManager.h"
#include "menus/ExitGame.h"
#include "menus/ModeSelection.h"
#include "menus/PanelSwitch.h"
#include "menus/QWV_LevelSelection.h"
#include "menus/QWV_MainMenu.h"
#include "menus/QWV_PlayerSelection.h"
#include "menus/Settings.h"
#include "menus/SocialSharing.h"
#include "packages/horse/HorsePackage.h"
#include "packages/mediation/MediationPackage.h"
#include "remoteconfig/GameRemoteServer.h"
#include "remoteconfig/ProjectJsonExporter.h"

// Kept outside the unnamed namespace, unlike the gameplay group, so other code can register the
// menu components without the rest of the game. A new menu component belongs in this list, which
// RegisterGame also runs.
void RegisterMenus() {
    RegisterComponent<ConsentManager>("ConsentManager");
    RegisterComponent<QWV_MainMenu>("QWV_MainMenu");
    // The qualifier separates this menu component from the engine's Settings class, which
    // StartGame uses by its bare name. The registered name carries no namespace.
    RegisterComponent<menus::Settings>("Settings");
    RegisterComponent<SocialSharing>("SocialSharing");
    RegisterComponent<QWV_PlayerSelection>("QWV_PlayerSelection");
    RegisterComponent<ModeSelection>("ModeSelection");
    RegisterComponent<QWV_LevelSelection>("QWV_LevelSelection");
    RegisterComponent<PanelSwitch>("PanelSwitch");
    RegisterComponent<ExitGame>("ExitGame");
}

namespace {

// The gameplay scene's components.
void RegisterGameplay() {
    // Each component goes in under its class name exactly as spelled, as with EventTriggereer and
    // camorbit. The string is separate from the type, so renaming a class in code does not change
    // the name it is registered under.
    RegisterComponent<GamePlayController>("GamePlayController");
    RegisterComponent<CourseBounds>("CourseBounds");
    RegisterComponent<CourseProgress>("CourseProgress");
    RegisterComponent<CheckpointFlag>("CheckpointFlag");
    RegisterComponent<TouchControls>("TouchControls");
    RegisterComponent<RideFeedback>("RideFeedback");
    RegisterComponent<UIPulse>("UIPulse");
    RegisterComponent<ScreenFlash>("ScreenFlash");
    RegisterComponent<HealthIcons>("HealthIcons");
    RegisterComponent<CompleteCountUp>("CompleteCountUp");
    RegisterComponent<HoofDust>("HoofDust");
    RegisterComponent<PlayerBehaviour>("PlayerBehaviour");
    RegisterComponent<UIController>("UIController");
    RegisterComponent<AudioManager>("AudioManager");
    RegisterComponent<GameSounds>("GameSounds");
    RegisterComponent<HorseSounds>("HorseSounds");
    RegisterComponent<Autohide>("Autohide");
    RegisterComponent<camorbit>("camorbit");
    RegisterComponent<CharacterSelector>("CharacterSelector");
    RegisterComponent<CoinUpdate>("CoinUpdate");
    RegisterComponent<EventTriggereer>("EventTriggereer");
    RegisterComponent<AutoDeactive>("AutoDeactive");
    RegisterComponent<MaterialOffest>("MaterialOffest");
    RegisterComponent<Spin>("Spin");
    RegisterComponent<SprintHorseManual>("SprintHorseManual");
    RegisterComponent<AdjustAnchor>("AdjustAnchor");
    RegisterComponent<InterFaceController>("InterFaceController");
}

}  // namespace

// Registers the engine's components and the two packages first, then the game's own in groups,
// with the menus last. Nothing is created here; the calls only tie names to types and hand over
// the callbacks. A component class missing from these lists and from the package calls has no name
// in the registry.
void RegisterGame() {
    RegisterEngineComponents();
    RegisterHorse();
    RegisterMediation();
    RegisterComponent<CodePoolManager>("CodePoolManager");
    RegisterComponent<CodePool>("CodePool");
    RegisterComponent<Note>("Note");
    RegisterComponent<GameRemoteServer>("GameRemoteServer");
    RegisterComponent<ProjectJsonExporter>("ProjectJsonExporter");
    RegisterGameplay();
    RegisterComponent<AdsController>("AdsController");
    RegisterComponent<QuarrowAds>("QuarrowAds");
    RegisterComponent<QW_Banner>("QW_Banner");
    RegisterComponent<QW_Interstitial>("QW_Interstitial");
    RegisterComponent<QW_Video>("QW_Video");
    RegisterComponent<RewardedVideo>("RewardedVideo");
    RegisterComponent<ShowCrossPromoVideoEnable>("ShowCrossPromoVideoEnable");
    RegisterComponent<ShowCrossPromoVideoDisable>("ShowCrossPromoVideoDisable");
    RegisterComponent<AdSafeAreaManager>("AdSafeAreaManager");
    RegisterComponent<SafeAreaRect>("SafeAreaRect");
    RegisterComponent<LoadingScreenAutohide>("LoadingScreenAutohide");
    RegisterComponent<InterstitialAdRequest>("InterstitialAdRequest");
    RegisterMenus();
    // Passes the function's address without calling it; the work is left until the engine runs its
    // callbacks.
    Engine::OnBeforeFirstScene(&BootGame::InitGame);
    // The music and sound switches the player left, heard from the first scene on.
    Engine::OnBeforeFirstScene(&menus::Settings::ApplySavedSwitches);
}

// Expects the data and asset folders to be settled already, since it reads both paths as they
// stand. Options that were not given leave the engine's own values alone, except keepLog, which is
// passed on either way.
void StartGame(const CommandLine& cl) {
    if (!cl.configUrl.empty()) Settings::Override("mainJsonFileUrl", cl.configUrl);
    // Tests whether a seed was given, not its value, so a seed of 0 is applied like any other.
    if (cl.seed) Random::Seed(*cl.seed);
    if (cl.offline) Reachability::Set(NetworkReachability::NotReachable);
    Log::SetKeepLog(cl.keepLog);
    // Opened before anything is registered, so callbacks and components that run with the first
    // scene find the preferences ready. The path must be final by now, because changing it later
    // would not move what has been opened here.
    Prefs::Open(Application::persistentDataPath());
    RegisterGame();
    // Comes after RegisterGame so that the component names are in place before the engine learns
    // of scenes that may use them.
    SceneManager::RegisterScenesIn(Assets::PathOf("scenes"));
}
