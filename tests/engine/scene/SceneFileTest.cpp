// Scene and template files: building, references, settings, templates and errors that say where.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Settings.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "support/EngineFixture.h"

using json = nlohmann::ordered_json;
using ::testing::HasSubstr;

namespace {

// Scene and template JSON is loaded through the engine, and the live objects are checked against
// what the text asked for. Scene tests go through LoadObjects, which writes the array to a file in
// a temporary directory and loads it as scene "File"; template tests parse JSON in memory and call
// Instantiate. Results are read from the objects and from the journal, which TakeJournal empties
// as it returns it. Spawner adds a template reference and a typed component handle to test with,
// and the tests that use it register it before loading JSON that names it.
class Spawner : public Component {
public:
    TemplateRef<Probe> member;
    Handle<Probe> target;
    // The strings are the keys a file uses under "fields"; a key that a component has not bound is
    // a load error, as the 'numbr' case below shows for Probe.
    static void Register(ClassBinder<Spawner>& c) {
        c.Field("member", &Spawner::member);
        c.Field("target", &Spawner::target);
    }
};

class SceneFileTest : public EngineTest {
protected:
    std::string dir;
    void SetUp() override {
        EngineTest::SetUp();
        // mkdtemp overwrites the X's in place, so this must be a writable array and not a pointer
        // to a literal.
        char tmpl[] = "/tmp/gallop-scene-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The files go last, after the engine has been torn down.
        std::filesystem::remove_all(dir);
    }
    std::string Write(const std::string& name, const json& doc) {
        std::string path = dir + "/" + name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a caller can load the path.
        std::ofstream(path) << doc.dump(2);
        return path;
    }
    // Every call uses the same scene name and path, so a second call in a test overwrites the
    // first call's file. Load errors pass through to the caller as SceneLoadError.
    void LoadObjects(const json& objects) {
        SceneManager::RegisterScene("File",
                                    Write("File.scene.json", {{"scene", "File"}, {"objects", objects}}));
        SceneManager::LoadSceneNow("File");
    }
};

// Returns the first match, or null when there is none. An object without a "name" is found by its
// id, which is how the tests below look up "target" and "p".
GameObject* Named(const std::string& name) {
    for (GameObject* o : AllObjects())
        if (o->name == name) return o;
    return nullptr;
}

}  // namespace

TEST_F(SceneFileTest, BuildsObjectsWithHierarchyFieldsAndForwardReferences) {
    LoadObjects(json::parse(R"([
        { "id": "a", "name": "Alpha", "tag": "Coin",
          "transform": { "position": [1, 2, 3] },
          "components": [ { "type": "Probe", "fields": { "number": 4, "other": "@b" } } ] },
        { "id": "b", "name": "Beta", "parent": "a", "active": false,
          "components": [ { "type": "Probe" } ] } ])"));
    GameObject* a = Named("Alpha");
    GameObject* b = Named("Beta");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->parent(), a);
    EXPECT_EQ(b->Path(), "Alpha/Beta");
    EXPECT_EQ(a->tag, "Coin");
    EXPECT_EQ(a->transform.position, (Vec3{1, 2, 3}));
    EXPECT_EQ(a->GetComponent<Probe>()->number, 4);
    // "@b" stands in Alpha's fields before Beta appears in the array, so references cannot be
    // resolved in a single pass from top to bottom.
    EXPECT_EQ(a->GetComponent<Probe>()->other.Get(), b);
    EXPECT_THAT(TakeJournal(), ::testing::ElementsAre("Alpha.Awake", "Alpha.OnEnable"));  // Beta is inactive
}

TEST_F(SceneFileTest, AuthoredCallsRunTheirOperationsInOrder) {
    LoadObjects(json::parse(R"([
        { "id": "target", "components": [ { "type": "Probe" } ] },
        { "id": "PlayButton", "components": [ { "type": "Button", "fields": { "onClick": [
            { "target": "@target", "call": "Probe.Add", "arg": 5 },
            { "target": "@target", "call": "Probe.Poke" } ] } } ] } ])"));
    // Drops the entries made while loading, so that the exact match below sees only what the press
    // caused.
    TakeJournal();
    Named("PlayButton")->GetComponent<Button>()->Press();
    EXPECT_EQ(Named("target")->GetComponent<Probe>()->number, 5);
    EXPECT_THAT(TakeJournal(), ::testing::ElementsAre("target.Poke"));
}

TEST_F(SceneFileTest, SettingsValuesAreSubstituted) {
    // Must come before the load, because placeholders are resolved while the scene is being
    // loaded. The number replaces the whole string, so the integer field receives 42 and not text.
    Settings::Load(Write("settings.json", {{"answer", 42}}));
    LoadObjects(json::parse(
        R"([ { "id": "p", "components": [ { "type": "Probe", "fields": { "number": "$settings.answer" } } ] } ])"));
    EXPECT_EQ(Named("p")->GetComponent<Probe>()->number, 42);
}

TEST_F(SceneFileTest, ErrorsNameTheFileTheObjectAndTheField) {
    // Settings without any keys, so that the lookup of 'missing' fails.
    Settings::Load(Write("settings.json", json::object()));
    struct Case {
        const char* objects;
        // Matched as a part of the error text, so a case may leave out the leading object name.
        const char* message;
    } cases[] = {
        {R"([ { "id": "x", "components": [ { "type": "Nope" } ] } ])",
         "object 'x', field 'Nope': unknown component type 'Nope'"},
        {R"([ { "id": "x", "components": [ { "type": "Probe", "fields": { "numbr": 1 } } ] } ])",
         "object 'x', field 'Probe.numbr': no such field"},
        {R"([ { "id": "x", "components": [ { "type": "Probe", "fields": { "number": "two" } } ] } ])",
         "field 'Probe.number': expected integer"},
        {R"([ { "id": "x", "components": [ { "type": "Probe", "fields": { "other": "@ghost" } } ] } ])",
         "field 'Probe.other': unknown object id 'ghost'"},
        {R"([ { "id": "x", "parent": "ghost" } ])", "object 'x', field 'parent': unknown parent 'ghost'"},
        {R"([ { "id": "x", "components": [ { "type": "Probe", "fields": { "number": "$settings.missing" } } ] } ])",
         "unknown setting 'missing'"},
        {R"([ { "id": "x", "components": [ { "type": "Button", "fields": { "onClick": [ { "target": "@x", "call": "Probe.Nothing" } ] } } ] } ])",
         "Probe has no operation 'Nothing'"},
        {R"([ { "id": "x", "colour": 1 } ])", "object 'x': unknown key 'colour'"},
    };
    for (const Case& c : cases) {
        try {
            LoadObjects(json::parse(c.objects));
            // Reached only when the load did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "no error for " << c.objects;
        } catch (const SceneLoadError& e) {
            EXPECT_THAT(e.what(), HasSubstr("File.scene.json")) << c.objects;
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.objects;
        }
        // Checked after every case: a load that fails must not leave some of its objects in the
        // active scene.
        EXPECT_TRUE(SceneManager::ActiveScene().objects().empty())
            << "half-built objects left for " << c.objects;
    }
}

TEST_F(SceneFileTest, InstantiatedCopiesAreIndependentAndReferToTheirOwnObjects) {
    auto t = Template::Parse(json::parse(R"({ "template": "Pair", "objects": [
        { "id": "root", "name": "Pair", "components": [ { "type": "Probe", "fields": { "number": 3, "other": "@kid" } } ] },
        { "id": "kid", "name": "Kid", "parent": "root" } ] })"),
                             "Pair.json");
    Resources::Register(t);
    // Looked up by the "template" name inside the JSON, not by the file name given to Parse.
    TemplateRef<Probe> ref(Resources::Load("Pair"));
    Probe* first = Instantiate(ref);
    Probe* second = Instantiate(ref);
    ASSERT_TRUE(first && second);
    // "@kid" has to lead to the child made in the same Instantiate call, not to the template's
    // object or another copy's.
    EXPECT_EQ(first->other.Get(), first->gameObject()->children().at(0));
    EXPECT_EQ(second->other.Get(), second->gameObject()->children().at(0));
    EXPECT_NE(first->other.Get(), second->other.Get());
    first->number = 10;
    EXPECT_EQ(second->number, 3);
    // Only the root has a Probe, so each copy adds two entries, and the first copy is awake and
    // enabled before the second begins.
    EXPECT_THAT(TakeJournal(),
                ::testing::ElementsAre("Pair.Awake", "Pair.OnEnable", "Pair.Awake", "Pair.OnEnable"));
}

TEST_F(SceneFileTest, ATemplateFieldFindsTheFilesOwnNestedTemplatesFirst) {
    RegisterComponent<Spawner>("Spawner");
    auto t = Template::Parse(json::parse(R"({ "template": "Maker", "objects": [
        { "id": "m", "components": [ { "type": "Spawner", "fields": { "member": "Member" } } ] } ],
        "templates": [ { "template": "Member", "objects": [ { "id": "x", "name": "Member", "components": [ { "type": "Probe", "fields": { "number": 9 } } ] } ] } ] })"),
                             "Maker.json");
    // The test does not register either template with Resources: Maker is instantiated directly,
    // and "Member" is found among the templates nested in its own file.
    GameObject* maker = Instantiate(*t);
    auto* spawner = maker->GetComponent<Spawner>();
    // The reference is typed, so the call returns the copy's Probe rather than its GameObject; the
    // second argument becomes the parent.
    Probe* made = Instantiate(spawner->member, maker);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->number, 9);
    EXPECT_EQ(made->gameObject()->parent(), maker);
}

TEST_F(SceneFileTest, ComponentReferencesNameTheObjectAndOptionallyTheType) {
    RegisterComponent<Spawner>("Spawner");
    LoadObjects(json::parse(R"([
        { "id": "p", "components": [ { "type": "Probe" } ] },
        { "id": "typed", "components": [ { "type": "Spawner", "fields": { "target": "@p/Probe" } } ] },
        { "id": "plain", "components": [ { "type": "Spawner", "fields": { "target": "@p" } } ] } ])"));
    Probe* probe = Named("p")->GetComponent<Probe>();
    EXPECT_EQ(Named("typed")->GetComponent<Spawner>()->target.Get(), probe);
    // Without a type after the slash, the field's own type decides, so "@p" in a Handle<Probe>
    // finds the Probe.
    EXPECT_EQ(Named("plain")->GetComponent<Spawner>()->target.Get(), probe);

    // Here q exists but has no Probe, so the object is found and the component is not.
    EXPECT_THROW(LoadObjects(json::parse(R"([ { "id": "q" },
        { "id": "s", "components": [ { "type": "Spawner", "fields": { "target": "@q/Probe" } } ] } ])")),
                 SceneLoadError);
    try {
        // This q does have the Button that is asked for, so the failure comes from the type check
        // and not from a missing component.
        LoadObjects(json::parse(R"([ { "id": "q", "components": [ { "type": "Button" } ] },
            { "id": "s", "components": [ { "type": "Spawner", "fields": { "target": "@q/Button" } } ] } ])"));
        ADD_FAILURE();
    } catch (const SceneLoadError& e) {
        EXPECT_THAT(e.what(),
                    HasSubstr("field 'Spawner.target': component Button is not of the field's type"));
    }
}
