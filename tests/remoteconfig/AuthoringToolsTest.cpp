// The authors' tools: the document export (in the game and as `gallop tools`), the URL check and the
// catalogue records.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/io/File.h"
#include "engine/io/Json.h"
#include "engine/io/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Settings.h"
#include "remoteconfig/CrossPromoManager.h"
#include "remoteconfig/GameRemoteServer.h"
#include "remoteconfig/ProjectJsonExporter.h"
#include "remoteconfig/URLValidator.h"
#include "support/EngineFixture.h"
#include "support/RunGallop.h"
#include "support/TestHttpServer.h"

namespace {

// Runs the test from another working directory, the authoring project's folder.
class WorkingDirectory {
public:
    // The old directory is saved in the initialiser list, which runs before the body changes it.
    // The working directory belongs to the whole process, so the destructor must put it back for
    // later tests. Declared inside a test body, the object also goes before the fixture's TempDir,
    // so the folder is no longer current when it is removed.
    explicit WorkingDirectory(const std::string& dir) : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~WorkingDirectory() { std::filesystem::current_path(saved_); }

private:
    std::filesystem::path saved_;
};

// Sets up an authoring project in a temporary folder, with the game's data folder inside it. The
// same document can be exported by ProjectJsonExporter, which reaches the server through a handle,
// or by GameRemoteServer itself, and the tests run both ways to hold them to the same files. An
// export writes the resource file relative to the working directory and a copy to the persistent
// data path, so a test that exports first enters the project with WorkingDirectory.
class ExportTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        data = project / "data";
        File::CreateDirectories(data);
        // Must point into the temporary folder before any export, or the copy would land outside
        // it.
        Application::SetPersistentDataPath(data);
        server = GameObject::Create("GameRemoteServer")->AddComponent<GameRemoteServer>();
        // A version without games makes the document small and predictable: the list is written as
        // an empty array, which the layout check looks for.
        server->mainData->version = 12;  // no game list
        exporter = GameObject::Create("Exporter")->AddComponent<ProjectJsonExporter>();
        exporter->remoteServer = Handle<GameRemoteServer>(server);
    }

    std::string CopyPath() const { return data + "/Gallop_Meta.json"; }
    std::string ResourcePath() const { return project / "Assets/Resources/gameMeta.json"; }

    TempDir project;
    std::string data;
    GameRemoteServer* server = nullptr;
    ProjectJsonExporter* exporter = nullptr;
};

}  // namespace

TEST_F(ExportTest, WritesTheSameIndentedDocumentToTheProjectAndTheDataFolder) {
    // Neither in-game export makes this folder; its presence is what marks a place as an authoring
    // project. The command line tool differs and creates it.
    File::CreateDirectories(project / "Assets/Resources");
    WorkingDirectory in(project.path());
    for (bool fromExporter : {true, false}) {
        Log::Clear();
        if (fromExporter)
            exporter->ExportToJson();
        else
            server->ExportToJson();
        const std::string text = File::ReadAllText(ResourcePath());
        EXPECT_EQ(text, ToJson(*server->mainData, true));
        EXPECT_EQ(File::ReadAllText(CopyPath()), text);
        // Pins the layout: four spaces of indent for a top-level key, and an empty list kept on
        // one line.
        EXPECT_NE(text.find("\n    \"games\": [],\n"), std::string::npos) << text;
        // One export logs a single line although it writes two files, and the path in it is that
        // of the copy.
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_EQ(Log::Lines()[0].text, "JSON file saved at: " + CopyPath());
    }
}

TEST_F(ExportTest, WithoutTheProjectFolderNeitherFileIsWrittenAndOneLineSaysWhy) {
    // The two ways in differ only in how loudly they fail: the exporter logs an error, the server
    // plain information.
    WorkingDirectory in(project.path());  // no Assets/Resources here: a player's device
    struct {
        bool fromExporter;
        LogLevel level;
    } cases[] = {{true, LogLevel::Error}, {false, LogLevel::Info}};
    for (const auto& c : cases) {
        Log::Clear();
        if (c.fromExporter)
            exporter->ExportToJson();
        else
            server->ExportToJson();
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_EQ(Log::Lines()[0].level, c.level);
        EXPECT_TRUE(Log::Lines()[0].text.starts_with("Error saving JSON file: ")) << Log::Lines()[0].text;
        EXPECT_FALSE(File::Exists(ResourcePath()));
        // The data folder exists, so the copy could have been written. It is held back when the
        // resource file fails, so the two never disagree.
        EXPECT_FALSE(File::Exists(CopyPath()));
    }
}

TEST_F(ExportTest, OpenFileLocationOpensTheCopysFolderOnlyOnceThereIsACopy) {
    exporter->OpenFileLocation();
    server->OpenFileLocation();
    EXPECT_TRUE(Application::OpenedUrls().empty());
    // Any file at the copy's path is enough; its content is not checked before the folder is
    // opened.
    File::WriteAllText(CopyPath(), "{}");
    exporter->OpenFileLocation();
    server->OpenFileLocation();
    // It is the folder that opens, not the file, and each of the two calls opens it once.
    EXPECT_EQ(Application::OpenedUrls(), (std::vector<std::string>{"file://" + data, "file://" + data}));
}

TEST(URLValidatorTest, AnswersWhetherTheAddressAnswers) {
    TestHttpServer server;
    server.Reply("/ok", 200, "fine");
    // A redirect counts as existing when its target answers, so the check has to follow it.
    server.Redirect("/moved", "/ok");
    const struct {
        std::string url;
        bool exists;
    } cases[] = {
        {server.Url("/ok"), true},
        {server.Url("/moved"), true},
        {server.Url("/missing"), false},
        {"http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/ok", false},
        {"not an address", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(URLValidator::CheckURLExists(c.url), c.exists) << c.url;
    // One hit comes from asking for /ok directly and one from following /moved. The remaining
    // addresses never lead there.
    EXPECT_EQ(server.Hits("/ok"), 2);  // HEAD requests reached the server
}

TEST(ToolsTest, ExportMetaWritesTheBuiltInDocumentIntoAFreshProject) {
    TempDir project, data;  // no Assets/Resources yet: the tool makes it
    GallopRun run =
        RunGallop({"tools", "export-meta", "--project", project.path(), "--data-dir", data.path()});
    // An assertion rather than an expectation, because the files read below exist only if the tool
    // succeeded.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "JSON file saved at: " + (data / "Gallop_Meta.json") + "\n");
    MainJSONData builtIn;
    // The shipped file is read into the data type and written out again for the comparison, so the
    // test does not depend on how the shipped file happens to be indented.
    FromJsonOverwrite(File::ReadAllText(Assets::PathOf("config/gameMeta.json")), builtIn);
    const std::string text = File::ReadAllText(project / "Assets/Resources/gameMeta.json");
    EXPECT_EQ(text, ToJson(builtIn, true));
    EXPECT_EQ(File::ReadAllText(data / "Gallop_Meta.json"), text);
}

// The statuses are 0 for success, 1 when the tool ran but failed or the address did not answer,
// and 2 when the arguments were wrong. A script can thus use check-url as a condition without
// reading its output.
TEST(ToolsTest, ExitStatusTellsSuccessFailureAndMisuse) {
    TestHttpServer server;
    server.Reply("/gameMeta.json", 200, "{}");
    TempDir data;
    // A file where the resource folder should be, and a folder where the resource file should be:
    // each error names the full path of what could not be made.
    TempDir fileInTheWay, folderInTheWay;
    // No folder can be made beneath a plain file, so this project fails at creating
    // Assets/Resources.
    File::WriteAllText(fileInTheWay / "Assets", "");
    // The last part of the path becomes a folder too, so creating Assets/Resources succeeds and
    // the failure comes only when the file is written.
    File::CreateDirectories(folderInTheWay / "Assets/Resources/gameMeta.json");
    const struct {
        std::vector<std::string> args;
        int status;
        std::string out;  // expected standard output
        std::string err;  // a part of the error output
    } cases[] = {
        {{"tools", "export-meta", "--project", fileInTheWay.path(), "--data-dir", data.path()},
         1,
         "",
         "cannot create folder " + (fileInTheWay / "Assets/Resources") + ": "},
        {{"tools", "export-meta", "--project", folderInTheWay.path(), "--data-dir", data.path()},
         1,
         "",
         "Error saving JSON file: cannot write " + (folderInTheWay / "Assets/Resources/gameMeta.json")},
        {{"tools", "check-url", server.Url("/gameMeta.json")}, 0, "true\n", ""},
        {{"tools", "check-url", server.Url("/nothing")}, 1, "false\n", ""},
        {{"tools", "check-url"}, 2, "", "usage: gallop tools"},
        {{"tools", "export-meta", "--projects", "x"}, 2, "", "unexpected argument '--projects'"},
        {{"tools", "export-meta", "--project"}, 2, "", "--project expects a folder"},
        {{"tools", "gallop-faster"}, 2, "", "unknown tool 'gallop-faster'"},
    };
    for (const auto& c : cases) {
        GallopRun run = RunGallop(c.args);
        // The tool's name labels a failed case, so each args list needs at least two entries.
        EXPECT_EQ(run.status, c.status) << c.args[1] << " " << run.err;
        EXPECT_EQ(run.out, c.out) << c.args[1];
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
    // Both failing exports were given this data folder. Neither left a copy there, the same rule
    // as for the export inside the game.
    EXPECT_FALSE(File::Exists(data / "Gallop_Meta.json"));
}

TEST(CrossPromoManagerTest, ItemsKeepTheirArgumentsAndAnEmptyIdAndReadBackUnchanged) {
    CrossPromoManager catalogue;
    catalogue.VersionNumber = 3;
    catalogue.MyAppPageUrl = "https://example.com/gallop";
    // The three arguments are the game's name, its page and the picture or video. The id is not
    // among them, so it stays empty until someone sets it.
    catalogue.BannerAdData.emplace_back("Desert Rally", "https://example.com/dr",
                                        "https://example.com/dr.png");
    catalogue.IconAdData.emplace_back("Sky Islands", "https://example.com/si", "https://example.com/si.png");
    catalogue.VideoAdData.emplace_back("Harbour", "https://example.com/h", "https://example.com/h.mp4");
    EXPECT_EQ(catalogue.BannerAdData[0].CrossPromoBannerId, "");
    EXPECT_EQ(catalogue.VideoAdData[0].VideoUrl, "https://example.com/h.mp4");

    const std::string text = ToJson(catalogue, false);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test. It pins the order of the keys and shows that an empty id is still written out.
    EXPECT_EQ(text.rfind(R"({"VersionNumber":3,"MyAppPageUrl":"https://example.com/gallop","BannerAdData":[{)"
                         R"("CrossPromoBannerId":"","GameName":"Desert Rally",)",
                         0),
              0u)
        << text;
    CrossPromoManager back;
    FromJsonOverwrite(text, back);
    // Comparing the text written again covers every field that is written at once. The two checks
    // after it make sure that values also landed in the right members.
    EXPECT_EQ(ToJson(back, false), text);
    EXPECT_EQ(back.IconAdData[0].PlayAppUrl, "https://example.com/si");
    EXPECT_EQ(back.VideoAdData[0].GameName, "Harbour");
}
