#pragma once
// One promoted game of the house ads: its texts, store page, creative addresses and local copies.

#include <optional>
#include <string>

struct GameInfo {
    std::optional<std::string> gameName;          // shown on the house ads; stem of the creative file names
    std::optional<std::string> description;       // shown on the house banner and interstitial
    std::optional<std::string> gameUrl;           // store page, opened when a house ad is tapped
    std::optional<std::string> iconUrl;           // web address of the icon image
    std::optional<std::string> featureUrl;        // web address of the feature image
    std::optional<std::string> gameNameOnVideo;   // shown over the house video
    std::optional<std::string> videoUrl;          // web address of the video
    bool isDownloaded = false;                    // set once the video is saved
    std::optional<std::string> localVideoPath;    // full path of the saved video
    std::optional<std::string> localIconPath;     // full path of the saved icon (PNG)
    std::optional<std::string> localfeaturePath;  // full path of the saved feature image (PNG)

    // Names the members for the JSON binding, in file order.
    template <class B>
    void Bind(B& b) {
        b("gameName", gameName);
        b("description", description);
        b("gameUrl", gameUrl);
        b("iconUrl", iconUrl);
        b("featureUrl", featureUrl);
        b("gameNameOnVideo", gameNameOnVideo);
        b("videoUrl", videoUrl);
        b("isDownloaded", isDownloaded);
        b("localVideoPath", localVideoPath);
        b("localIconPath", localIconPath);
        b("localfeaturePath", localfeaturePath);
    }
};
