// HTTP requests awaited inside timed routines, driven by the frame loop as the game drives them.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "engine/net/HttpWait.h"
#include "engine/scene/Registry.h"
#include "support/EngineFixture.h"
#include "support/TestHttpServer.h"

using namespace std::chrono_literals;

namespace {

// Fetches a document, then an icon, then asks for a video's status, one after the other. What it saw
// is kept outside the component, which a test may destroy.
class Fetcher : public Component {
public:
    static void Register(ClassBinder<Fetcher>&) {}
    std::string base;
    static inline std::vector<HttpResult> results;
    static inline bool localsGone = false;

    struct Guard {
        bool* flag;
        ~Guard() { *flag = true; }
    };

    Routine Chain() {
        Guard guard{&localsGone};
        results.push_back(co_await HttpGet(base + "/gameMeta.json"));
        results.push_back(co_await HttpGetImage(base + "/icon.png"));
        results.push_back(co_await HttpHead(base + "/video.mp4"));
    }
};

class HttpRoutineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterComponent<Fetcher>("Fetcher");
        Fetcher::results.clear();
        Fetcher::localsGone = false;
        fetcher = GameObject::Create("Fetcher")->AddComponent<Fetcher>();
        fetcher->base = server.Url("");
    }
    void TearDown() override {
        EngineTest::TearDown();
        HttpClient::Shutdown();
    }

    // Steps frames, giving the loopback server time to answer, until done() or about 5 s.
    template <class Done>
    static void FramesUntil(Done done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            Engine::Step(1.0f / 60);
            std::this_thread::sleep_for(1ms);
        }
    }

    TestHttpServer server;
    Fetcher* fetcher = nullptr;
};

}  // namespace

TEST_F(HttpRoutineTest, RoutineResumesWithEachResultInTurn) {
    Texture icon(16, 8);
    const auto png = icon.EncodePNG();
    server.Reply("/gameMeta.json", 200, R"({"version": 2})", "application/json");
    server.Reply("/icon.png", 200, std::string(png.begin(), png.end()), "image/png");
    server.Reply("/video.mp4", 200, std::string(1000, 'v'), "video/mp4");

    fetcher->StartRoutine(fetcher->Chain());
    FramesUntil([&] { return Fetcher::localsGone; });

    ASSERT_EQ(Fetcher::results.size(), 3u);
    EXPECT_EQ(Fetcher::results[0].body, R"({"version": 2})");
    ASSERT_TRUE(Fetcher::results[1].texture) << Fetcher::results[1].error;
    EXPECT_EQ(Fetcher::results[1].texture->width(), 16);
    EXPECT_EQ(Fetcher::results[2].status, 200);
    EXPECT_EQ(Fetcher::results[2].body, "");
}

TEST_F(HttpRoutineTest, EndingTheRoutineMidDownloadCancelsTheRequest) {
    const struct {
        const char* how;
        std::function<void(Fetcher&)> end;
    } ways[] = {
        {"deactivate", [](Fetcher& f) { f.gameObject()->SetActive(false); }},
        {"destroy", [](Fetcher& f) { Destroy(f.gameObject()); }},
        {"stop", [](Fetcher& f) { f.StopAllRoutines(); }},
    };
    for (const auto& way : ways) {
        SetUp();
        server.Drip("/gameMeta.json", 16, 2, 20s);  // starts, then hangs
        const int hitsBefore = server.Hits("/gameMeta.json");
        Fetcher& f = *fetcher;
        f.StartRoutine(f.Chain());
        FramesUntil([&] { return server.Hits("/gameMeta.json") > hitsBefore; });
        Engine::Step(1.0f / 60);
        ASSERT_EQ(HttpClient::Instance().Running(), 1) << way.how;

        way.end(f);
        Engine::Step(1.0f / 60);
        EXPECT_TRUE(Fetcher::localsGone) << way.how;
        EXPECT_TRUE(Fetcher::results.empty()) << way.how;
        EXPECT_EQ(HttpClient::Instance().Running(), 0) << way.how;  // the transfer went with the routine
        Engine::Step(1.0f / 60);
    }
}
