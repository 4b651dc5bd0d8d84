#pragma once
// The real gameplay scene and level files, booted in process on a fresh data folder: the timer pool
// and save record from start-up, the level spawned from the save, frames of a fixed step.

#include <gtest/gtest.h>

#include <string>

#include "app/Registration.h"
#include "app/ScriptRunner.h"
#include "core/GameManager.h"
#include "core/SaveData.h"
#include "engine/Engine.h"
#include "engine/io/Log.h"
#include "engine/media/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gameplay/PlayerBehaviour.h"
#include "support/RunGallop.h"

class GamePlayTest : public ::testing::Test {
protected:
    TempDir data;
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        Application::SetPersistentDataPath(data.path());
        Random::Seed(7);
        PlayerBehaviour::playerHealth = 3;
        RegisterGame();
        SceneManager::RegisterScenesIn(Assets::PathOf("scenes"));
        if (!SceneManager::IsRegistered("MainMenu")) SceneManager::RegisterScene("MainMenu", [] {});
    }
    void TearDown() override {
        Engine::Reset();
        PlayerBehaviour::playerHealth = 3;
    }

    // Boots into "GamePlay" with level `level` selected and `entries` level entries (the first
    // `unlocked` of them unlocked), as the level selection would leave the save.
    void Boot(int level = 0, int entries = 8, int unlocked = 1) {
        Engine::Start("GamePlay");  // start-up loads the save; then the first scene
        SaveData& save = *SaveData::Instance;
        save.LevelDatas.assign(entries, LevelData(false, 0));
        for (int i = 0; i < unlocked && i < entries; ++i) save.LevelDatas[i].isUnlocked = true;
        save.LastSelectedLevel = level;
        SceneManager::LoadSceneNow("GamePlay");  // spawn from the save just set
        Frames(2);
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Step(kDt);
    }
    static void Seconds(double s) { Frames(static_cast<int>(s / kDt + 0.5)); }

    static GameObject* Find(const std::string& path) { return ScriptRunner::FindByPath(path); }
    static std::string TextOf(const std::string& path) {
        Text* t = Find(path)->GetComponent<Text>();
        return t ? t->text : "<no text>";
    }
    static bool Active(const std::string& path) { return Find(path)->activeInHierarchy(); }
    static void Click(const std::string& path) {
        ASSERT_TRUE(Find(path)->GetComponent<Button>()->Press()) << path;
    }

    static PlayerBehaviour* Rider() {
        for (GameObject* o : AllObjects())
            if (auto* r = o->GetComponent<PlayerBehaviour>(); r && r->isActiveAndEnabled()) return r;
        return nullptr;
    }
    static Collider* RiderCollider() { return Rider()->GetComponent<Collider>(); }
    // As the runner's `touch`: the ridden horse's collider enters the first active collider with
    // the tag; delivered in one frame. Returns false when there was nothing to touch.
    static bool Touch(const std::string& tag, const std::string& name = "") {
        PlayerBehaviour* rider = Rider();
        if (!rider) return false;
        for (GameObject* o : AllObjects()) {
            if (!o->activeInHierarchy() || !o->CompareTag(tag) || (!name.empty() && o->name != name))
                continue;
            if (auto* c = o->GetComponent<Collider>(); c && c->isActiveAndEnabled()) {
                if (auto* own = rider->GetComponent<Collider>()) Physics::ReportTrigger(*own, *c);
                Frames(1);
                return true;
            }
        }
        return false;
    }
    static int CountActiveTagged(const std::string& tag) {
        int n = 0;
        for (GameObject* o : AllObjects())
            if (o->activeInHierarchy() && o->CompareTag(tag)) ++n;
        return n;
    }
};
