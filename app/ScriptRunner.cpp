#include "app/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Engine.h"
#include "engine/backend/Platform.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/input/Input.h"
#include "engine/io/Json.h"
#include "engine/io/Log.h"
#include "engine/io/Prefs.h"
#include "engine/media/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using json = nlohmann::ordered_json;

namespace {

std::vector<std::string> Split(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

double Number(const std::string& text, const std::string& what) {
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(v))
        throw ScriptError(what + ": not a number: '" + text + "'");
    return v;
}

void Expect(const ScriptRunner::Args& a, size_t n, const std::string& usage) {
    if (a.size() != n) throw ScriptError("usage: " + usage);
}

// Floats as the shortest text that reads back as the same single-precision value.
json Float(float f) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
}

bool EndsWithSegments(const std::string& path, const std::string& suffix) {
    if (path == suffix) return true;
    return path.size() > suffix.size() && path.ends_with(suffix) &&
           path[path.size() - suffix.size() - 1] == '/';
}

}  // namespace

ScriptRunner::ScriptRunner(float dt, std::ostream& out, std::ostream& err) : dt_(dt), out_(out), err_(err) {
    // Frames go through the current backend (a window when the application set one up).
    if (!Platform::HasBackend()) Platform::SetBackend(std::make_unique<HeadlessBackend>(dt_));
    RegisterBuiltins();
}

void ScriptRunner::AddCommand(std::string name, Command command) {
    commands_[std::move(name)] = std::move(command);
}
bool ScriptRunner::HasCommand(const std::string& name) const {
    return commands_.count(name) > 0;
}

int ScriptRunner::RunFile(const std::string& path) {
    if (path == "-") return Run(std::cin);
    std::ifstream in(path);
    if (!in) {
        err_ << path << ": cannot open the script" << std::endl;
        return 2;
    }
    return Run(in);
}

int ScriptRunner::Run(std::istream& in) {
    std::string line;
    for (long number = 1; !quit_ && std::getline(in, line); ++number) {
        try {
            Execute(line);
        } catch (const std::exception& e) {
            out_.flush();
            err_ << "script:" << number << ": " << e.what() << std::endl;
            return 2;
        }
        out_.flush();
    }
    return 0;
}

void ScriptRunner::Execute(const std::string& raw) {
    std::string line = raw.substr(0, raw.find('#'));
    Args words = Split(line);
    if (words.empty()) return;
    // Two-word commands ("print scene", "key down", "ad fill") are looked up whole first.
    if (words.size() >= 2) {
        auto it = commands_.find(words[0] + " " + words[1]);
        if (it != commands_.end()) {
            it->second(*this, Args(words.begin() + 2, words.end()));
            return;
        }
    }
    auto it = commands_.find(words[0]);
    if (it == commands_.end())
        throw ScriptError("unknown command '" + line.substr(0, line.find_last_not_of(" \t\r") + 1) + "'");
    it->second(*this, Args(words.begin() + 1, words.end()));
}

void ScriptRunner::RunFrames(long count) {
    for (long i = 0; i < count && !quit_; ++i) {
        Platform::RunFrame();
        if (Engine::QuitRequested()) quit_ = true;
    }
}

void ScriptRunner::RunSeconds(double seconds) {
    if (!quit_) Platform::Run(seconds, [this] { return quit_; });
    if (Engine::QuitRequested()) quit_ = true;
}

void ScriptRunner::PrintLine(const std::string& line) {
    out_ << line << '\n';
}

GameObject* ScriptRunner::FindByPath(const std::string& path) {
    std::vector<GameObject*> matches;
    for (GameObject* o : AllObjects())
        if (EndsWithSegments(o->Path(), path)) matches.push_back(o);
    if (matches.size() == 1) return matches.front();
    if (matches.empty()) throw ScriptError("no object matches '" + path + "'");
    std::string list;
    for (GameObject* o : matches) list += (list.empty() ? "" : ", ") + o->Path();
    throw ScriptError("'" + path + "' matches " + std::to_string(matches.size()) + " objects: " + list);
}

void ScriptRunner::RegisterBuiltins() {
    AddCommand("wait", [](ScriptRunner& r, const Args& a) {
        Expect(a, 1, "wait SECONDS");
        double s = Number(a[0], "wait");
        if (s < 0) throw ScriptError("wait: seconds must not be negative");
        r.RunSeconds(s);
    });
    AddCommand("frames", [](ScriptRunner& r, const Args& a) {
        Expect(a, 1, "frames N");
        double n = Number(a[0], "frames");
        if (n < 0 || n != std::floor(n)) throw ScriptError("frames: expected a whole number of frames");
        r.RunFrames(static_cast<long>(n));
    });
    AddCommand("click", [](ScriptRunner&, const Args& a) {
        Expect(a, 1, "click PATH");
        GameObject* o = FindByPath(a[0]);
        auto* button = o->GetComponent<Button>();
        if (!button) throw ScriptError("'" + o->Path() + "' is not a button");
        if (!o->activeInHierarchy()) throw ScriptError("button '" + o->Path() + "' is not active");
        if (!button->interactable) throw ScriptError("button '" + o->Path() + "' is not interactable");
        if (!button->Press()) throw ScriptError("button '" + o->Path() + "' is disabled");
    });
    AddCommand("slider", [](ScriptRunner&, const Args& a) {
        Expect(a, 2, "slider PATH VALUE");
        GameObject* o = FindByPath(a[0]);
        auto* slider = o->GetComponent<Slider>();
        if (!slider) throw ScriptError("'" + o->Path() + "' is not a slider");
        if (!slider->isActiveAndEnabled()) throw ScriptError("slider '" + o->Path() + "' is not active");
        if (!slider->interactable) throw ScriptError("slider '" + o->Path() + "' is not interactable");
        slider->SetValue(static_cast<float>(Number(a[1], "slider")));
    });
    AddCommand("key down", [](ScriptRunner&, const Args& a) {
        Expect(a, 1, "key down NAME");
        Input::SetButton(a[0], true);
    });
    AddCommand("key up", [](ScriptRunner&, const Args& a) {
        Expect(a, 1, "key up NAME");
        Input::SetButton(a[0], false);
    });
    AddCommand("focus", [](ScriptRunner&, const Args& a) {
        Expect(a, 1, "focus on|off");
        if (a[0] != "on" && a[0] != "off") throw ScriptError("usage: focus on|off");
        Engine::SetFocus(a[0] == "on");
    });
    AddCommand("quit", [](ScriptRunner& r, const Args& a) {
        Expect(a, 0, "quit");
        r.RequestQuit();
    });
    AddCommand("print scene", [](ScriptRunner& r, const Args& a) {
        Expect(a, 0, "print scene");
        json active = json::array();
        for (GameObject* o : AllObjects())
            if (o->activeInHierarchy()) active.push_back(o->Path());
        json line = {{"scene", SceneManager::GetActiveSceneName()},
                     {"timeScale", Float(Time::timeScale)},
                     {"active", active}};
        r.PrintLine(line.dump());
    });
    AddCommand("print object", [](ScriptRunner& r, const Args& a) {
        Expect(a, 1, "print object PATH");
        GameObject* o = FindByPath(a[0]);
        json line = {
            {"path", o->Path()}, {"active", o->activeInHierarchy()}, {"activeSelf", o->activeSelf()}};
        if (auto* t = o->GetComponent<Text>()) line["text"] = t->text;
        if (auto* i = o->GetComponent<Image>()) line["fill"] = Float(i->fillAmount());
        if (auto* b = o->GetComponent<Button>())
            line["interactable"] = b->interactable;
        else if (auto* s = o->GetComponent<Slider>()) {
            line["interactable"] = s->interactable;
            line["value"] = Float(s->value());
        }
        if (auto* sound = o->GetComponent<AudioSource>())
            line["audio"] = {{"clip", sound->clip}, {"playing", sound->isPlaying()}, {"plays", sound->playCount()}};
        const Vec3& p = o->transform.position;
        line["position"] = json::array({Float(p.x), Float(p.y), Float(p.z)});
        r.PrintLine(line.dump());
    });
    AddCommand("print prefs", [](ScriptRunner& r, const Args& a) {
        Expect(a, 0, "print prefs");
        r.PrintLine(Prefs::ToJsonText());
    });
    AddCommand("print log", [](ScriptRunner& r, const Args& a) {
        Expect(a, 0, "print log");
        json lines = json::array();
        for (const LogLine& l : Log::TakeLines()) lines.push_back(l.text);
        r.PrintLine(lines.dump());
    });
}
