#pragma once
// A list of promoted games; the remote sync collects the games completed during one run in it.

#include <memory>
#include <optional>
#include <vector>

#include "core/GameInfo.h"

struct AdsDetails {
    // The games, shared with the document they came from; absent until set.
    std::optional<std::vector<std::shared_ptr<GameInfo>>> games;

    // Names the members for the JSON binding.
    template <class B>
    void Bind(B& b) {
        b("games", games);
    }
};
