#pragma once
// The house ads as a window test meets them: a loopback server promoting two games ("Alpha" and
// "Beta"), each with its video, icon and feature picture, and the wait for the game to download them.

#include <string>

class GallopSession;
class TestHttpServer;

// Serves the remote document and both games' files from `server`; `video` is each game's video file,
// `nameOnVideo` follows each game's name in the name shown over its video. The document's address.
std::string ServePromotedGames(TestHttpServer& server, const std::string& video,
                               const std::string& nameOnVideo = "");

// Steps a session past the consent screen to the main menu, then until the save says every house ad
// is downloaded (false if that does not come within 40 s of game time).
bool WaitForHouseAds(GallopSession& game);
