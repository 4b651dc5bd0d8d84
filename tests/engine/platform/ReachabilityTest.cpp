// Network reachability and the application's reachable flag stay one fact.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Reachability.h"

TEST(ReachabilityTest, TheKindIsKeptAndTheApplicationFlagFollows) {
    // No fixture resets the engine here, so the test does so itself at both ends.
    Engine::Reset();
    EXPECT_EQ(Reachability::Current(), NetworkReachability::ReachableViaLocalAreaNetwork);
    Reachability::Set(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Reachability::Current(), NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(Application::internetReachable());
    Reachability::Set(NetworkReachability::NotReachable);
    EXPECT_FALSE(Application::internetReachable());
    EXPECT_FALSE(Reachability::IsReachable());
    // A bool carries no kind. True after NotReachable gives the carrier network that was in use
    // before, not the local network the engine starts with.
    Application::SetInternetReachable(true);  // set through the older entry point
    EXPECT_EQ(Reachability::Current(), NetworkReachability::ReachableViaCarrierDataNetwork);
    Reachability::Set(NetworkReachability::ReachableViaLocalAreaNetwork);
    Engine::Reset();
}
