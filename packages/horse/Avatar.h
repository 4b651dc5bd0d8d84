#pragma once
// A rig description: which model object the animator moves, the names of its moving parts and the
// states it can play. Models differ in size and build, so each horse has its own.

#include <string>
#include <vector>

struct Avatar {
    std::string name;           // the rig's name, for the log
    std::string model;          // name of the model object under the animator ("" : its own)
    std::string body = "Body";  // reared by "Neigh"
    std::string neck = "Neck";
    std::vector<std::string> legs = {"LegFL", "LegFR", "LegBL", "LegBR"};  // front left first
    std::string tail = "Tail";
    std::vector<std::string> states = {"Idle",   "Walk", "Trot",  "Canter",
                                       "Gallop", "Jump", "Neigh", "Stumble"};
    float stride = 1.6f;  // metres covered by one leg cycle

    bool HasState(const std::string& state) const;

    template <class B>
    void Bind(B& b) {
        b("name", name);
        b("model", model);
        b("body", body);
        b("neck", neck);
        b("legs", legs);
        b("tail", tail);
        b("states", states);
        b("stride", stride);
    }
};
