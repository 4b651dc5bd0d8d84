/*
 * Resets the engine around each test and offers a component that writes down the hooks it
 * receives. SetUp registers the component types and an empty scene, then loads that scene; a test
 * builds objects in it, steps time with Frames and checks the order of events through TakeJournal.
 * The journal is static, so entries from different objects fall into one sequence.
 */
#pragma once
// A clean engine for each test: empty registry of scenes, time at zero, log captured, and an empty
// active scene named "Test" to build objects in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/EngineComponents.h"
#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

// Records every hook it receives as "name.Hook" in a shared journal.
class Probe : public Component {
public:
    static inline std::vector<std::string> journal;
    std::string label;
    int number = 0;
    Handle<GameObject> other;

    static void Register(ClassBinder<Probe>& c) {
        c.Field("label", &Probe::label);
        c.Field("number", &Probe::number);
        c.Field("other", &Probe::other);
        c.Operation("Poke", &Probe::Poke);
        c.Operation("Add", &Probe::Add);
    }

    void Poke() { Note("Poke"); }
    // Leaves no journal entry, so a call shows only in number.
    void Add(int n) { number += n; }

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool f) override { Note(f ? "Focus" : "Blur"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    void Note(const char* hook) {
        // An empty label falls back to the object's name: unlabelled on "Player", Awake is
        // recorded as "Player.Awake".
        journal.push_back((label.empty() ? gameObject()->name : label) + "." + hook);
    }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        RegisterEngineComponents();
        RegisterComponent<Probe>("Probe");
        Probe::journal.clear();
        SceneManager::RegisterScene("Test", [] {});
        SceneManager::LoadSceneNow("Test");
    }
    void TearDown() override { Engine::Reset(); }

    static void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) Engine::Step(dt);
    }
    // Copies the journal before emptying it, so each call returns just the hooks recorded since
    // the last clear.
    static std::vector<std::string> TakeJournal() {
        auto j = Probe::journal;
        Probe::journal.clear();
        return j;
    }
};
