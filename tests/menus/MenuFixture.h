#pragma once
// The menu screens built in code on a clean engine: a fresh save record whose file goes to a
// temporary folder, an in-memory preference store, nothing opened or shared yet.

#include <functional>
#include <string>

#include "app/Registration.h"
#include "core/SaveData.h"
#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Share.h"
#include "menus/ConsentManager.h"
#include "menus/ModeSelection.h"
#include "menus/PanelSwitch.h"
#include "menus/QWV_LevelSelection.h"
#include "menus/QWV_MainMenu.h"
#include "menus/QWV_PlayerSelection.h"
#include "menus/Settings.h"
#include "menus/SocialSharing.h"
#include "support/EngineFixture.h"
#include "support/RunGallop.h"

class MenuTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetPersistentDataPath(data.path());
        SaveData::Instance = std::make_shared<SaveData>();
        RegisterMenus();
    }
    void TearDown() override {
        EngineTest::TearDown();
        SaveData::Instance.reset();
    }

    // An object whose component T is set up before its first hook runs, as a scene file would do.
    template <class T>
    T* Make(const std::string& name, GameObject* parent, std::function<void(T&)> setup = {},
            bool active = true) {
        GameObject* o = GameObject::Create(name, parent);
        o->SetActive(false);
        T* component = o->AddComponent<T>();
        if (setup) setup(*component);
        o->SetActive(active);
        return component;
    }
    static GameObject* Panel(const std::string& name, bool active = false) {
        GameObject* o = GameObject::Create(name);
        o->SetActive(active);
        return o;
    }
    static void Seconds(float s, float dt = 0.1f) {
        for (float t = 0; t < s - 1e-4f; t += dt) Engine::Step(dt);
    }
    std::string SavePath() const { return data / "SavedGame.json"; }
    nlohmann::ordered_json SavedFile() const {
        return nlohmann::ordered_json::parse(File::ReadAllText(SavePath()));
    }
    static std::vector<std::string> LogTexts() {
        std::vector<std::string> texts;
        for (const LogLine& l : Log::TakeLines()) texts.push_back(l.text);
        return texts;
    }

    TempDir data;
};
