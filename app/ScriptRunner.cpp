/*
 * Runs a script by turning each line into a call of a function held in a map from command name to
 * code. Run reads the lines, and Execute drops the comment, splits the words and looks the command
 * up. The commands registered by the constructor advance frames, work buttons and sliders, or
 * print a line of JSON. They report failure by throwing, and Run turns the exception into the
 * error line and status 2. The quit flag and the stop check are read through Stopped by the line
 * loop and the frame loops alike, so a quit during a long wait also ends the script.
 */
#include "app/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/CommandLine.h"
#include "app/ObjectPath.h"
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
#include "engine/time/GameHold.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using json = nlohmann::ordered_json;

namespace {

// Words are separated by any run of whitespace and there is no quoting, so one argument cannot
// hold a space. A blank line gives an empty list.
std::vector<std::string> Split(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

double Number(const std::string& text, const std::string& what) {
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so "1.5x" leaves end on the x and is
    // refused. Empty text leaves end on the terminator and needs its own test. "inf", "nan" and an
    // overflow such as 1e999 are read to the end, and isfinite refuses them.
    if (text.empty() || *end != '\0' || !std::isfinite(v))
        throw ScriptError(what + ": not a number: '" + text + "'");
    return v;
}

// A line of the script as the error message quotes it: control characters and bytes that are not
// UTF-8 escaped as \xNN, cut after 80 bytes so a huge line does not flood the terminal.
std::string Quoted(const std::string& text) {
    constexpr size_t shown = 80;
    const std::string part = text.substr(0, shown);
    std::string out = "'";
    for (size_t i = 0; i < part.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(part[i]);
        // The high bits of the first byte give the length of a UTF-8 character: 0xC3 shifted right
        // by 5 is 6, so two bytes. A continuation byte standing alone, 0x80 to 0xBF, gives 0 and
        // is escaped.
        size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
        // The cut at 80 bytes can split a character; its remaining bytes then fail this test and
        // are escaped one by one.
        bool valid = length > 0 && i + length <= part.size();
        for (size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(part[i + k]) & 0xc0) == 0x80;
        if (valid && (length > 1 || (c >= 0x20 && c != 0x7f))) {
            out.append(part, i, length);
            // The loop's own increment steps over the last byte of the character.
            i += length - 1;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    if (text.size() > shown) return out + "...' (" + std::to_string(text.size()) + " bytes)";
    return out + "'";
}

// The count must match exactly, so a surplus word fails just as a missing one does.
void Expect(const ScriptRunner::Args& a, size_t n, const std::string& usage) {
    if (a.size() != n) throw ScriptError("usage: " + usage);
}

// Floats as the shortest text that reads back as the same single-precision value (the JSON binding's
// writer, which also keeps a non-finite value from turning into a made-up number).
json Float(float f) {
    return JsonScalar::ShortestFloat(f);
}

}  // namespace

// Both streams are kept by reference and must outlive the runner. A backend that is already set
// stays in place, so it has to be set before the runner is built.
ScriptRunner::ScriptRunner(float dt, std::ostream& out, std::ostream& err) : dt_(dt), out_(out), err_(err) {
    // Frames go through the current backend (a window when the application set one up).
    if (!Platform::HasBackend()) Platform::SetBackend(std::make_unique<HeadlessBackend>(dt_));
    RegisterBuiltins();
}

// A name is one word, or two joined by a single space; Execute looks up nothing longer. The
// built-ins are registered in the constructor, so a later call with the same name overrides one of
// them.
void ScriptRunner::AddCommand(std::string name, Command command) {
    commands_[std::move(name)] = std::move(command);
}
bool ScriptRunner::HasCommand(const std::string& name) const {
    return commands_.count(name) > 0;
}

int ScriptRunner::RunFile(const std::string& path) {
    if (path == "-") return Run(std::cin);
    std::error_code ec;
    // On Linux a folder can be opened as a stream and then gives no lines, which would pass for an
    // empty script with status 0. The error_code overload keeps a failed query from throwing.
    if (std::filesystem::is_directory(path, ec)) {
        err_ << path << ": is a folder, not a script" << std::endl;
        return 2;
    }
    std::ifstream in(path);
    if (!in) {
        err_ << path << ": cannot open the script" << std::endl;
        return 2;
    }
    return Run(in);
}

int ScriptRunner::Run(std::istream& in) {
    std::string line;
    // Stopped is asked before getline, so nothing more is read from the input after a quit. Blank
    // and comment lines are counted too, which keeps the number equal to the line in the file.
    for (long number = 1; !Stopped() && std::getline(in, line); ++number) {
        try {
            Execute(line);
        } catch (const std::exception& e) {
            // What the command printed before it failed goes out ahead of the error message.
            out_.flush();
            err_ << "script:" << number << ": " << e.what() << std::endl;
            return 2;
        }
        out_.flush();
    }
    return 0;
}

void ScriptRunner::Execute(const std::string& raw) {
    // Without a '#', find returns npos and the whole line is kept. A '#' inside a word also starts
    // a comment, so an argument cannot contain one.
    std::string line = raw.substr(0, raw.find('#'));
    Args words = Split(line);
    if (words.empty()) return;
    // Two-word commands ("print scene", "key down", "ad fill") are looked up whole first.
    if (words.size() >= 2) {
        // "key down Jump" finds "key down" and passes on {"Jump"}. "wait 2" finds no command
        // called "wait 2" and falls through to "wait" with {"2"}.
        auto it = commands_.find(words[0] + " " + words[1]);
        if (it != commands_.end()) {
            it->second(*this, Args(words.begin() + 2, words.end()));
            return;
        }
    }
    auto it = commands_.find(words[0]);
    if (it == commands_.end())
        throw ScriptError("unknown command " + Quoted(line.substr(0, line.find_last_not_of(" \t\r") + 1)));
    it->second(*this, Args(words.begin() + 1, words.end()));
}

void ScriptRunner::RunFrames(long count) {
    for (long i = 0; i < count && !Stopped(); ++i) {
        Engine::RunFrame();
        // A quit asked for by the game itself is copied into the flag, so it ends the script as
        // the quit command does.
        if (Engine::QuitRequested()) quit_ = true;
    }
}

void ScriptRunner::RunSeconds(double seconds) {
    // The count serves only the range check; Platform::Run gets the seconds. The small slack
    // absorbs rounding in the float step: 0.1 s over 0.02f is about 5.0000001, which would
    // otherwise round up to 6 frames instead of 5.
    double frames = std::ceil(seconds / dt_ - 1e-6);
    // Written as a negation so that NaN, as from 0 seconds over a zero step, is refused too.
    if (!(frames >= 0 && frames <= CommandLine::maxFrames))
        throw ScriptError("wait: " + std::to_string(seconds) +
                          " s is more than 10^12 frames of the time step");
    if (!Stopped()) Platform::Run(seconds, [this] { return Stopped(); });
    if (Engine::QuitRequested()) quit_ = true;
}

bool ScriptRunner::Stopped() const {
    // An empty std::function throws when called, so stop_ is tested first.
    return quit_ || (stop_ && stop_());
}

void ScriptRunner::PrintLine(const std::string& line) {
    // No flush here: Run flushes once after each command.
    out_ << line << '\n';
}

GameObject* ScriptRunner::FindByPath(const std::string& path) {
    return ObjectPath::Find(path);
}

void ScriptRunner::RegisterBuiltins() {
    AddCommand("wait", [](ScriptRunner& r, const Args& a) {
        Expect(a, 1, "wait SECONDS");
        double s = Number(a[0], "wait");
        // RunSeconds still needs its own limit on frames: 100000000 s at a step of 0.00001 s would
        // be 10^13 of them.
        if (s < 0 || s > CommandLine::maxSeconds)
            throw ScriptError("wait: expected seconds from 0 to 100000000");
        r.RunSeconds(s);
    });
    AddCommand("frames", [](ScriptRunner& r, const Args& a) {
        Expect(a, 1, "frames N");
        double n = Number(a[0], "frames");
        // 2.5 differs from its floor, 2, and is refused instead of being cut short by the cast.
        if (n < 0 || n > CommandLine::maxFrames || n != std::floor(n))
            throw ScriptError("frames: expected a whole number of frames from 0 to 1000000000000");
        r.RunFrames(static_cast<long>(n));
    });
    AddCommand("click", [](ScriptRunner&, const Args& a) {
        Expect(a, 1, "click PATH");
        // FindByPath throws unless the path names exactly one object, so the pointer is used
        // without a null test.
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
        const double value = Number(a[1], "slider");
        // Narrowing a double beyond a float's range is undefined.
        if (std::fabs(value) > std::numeric_limits<float>::max())
            throw ScriptError("slider: " + a[1] + " is out of a float's range");
        slider->SetValue(static_cast<float>(value));
    });
    AddCommand("key down", [](ScriptRunner&, const Args& a) {
        Expect(a, 1, "key down NAME");
        // No frame runs here. To hold a button for a while, a script puts "wait" or "frames"
        // between "key down" and "key up".
        Input::SetButton(a[0], true);
    });
    AddCommand("key up", [](ScriptRunner&, const Args& a) {
        Expect(a, 1, "key up NAME");
        Input::SetButton(a[0], false);
    });
    AddCommand("focus", [](ScriptRunner&, const Args& a) {
        Expect(a, 1, "focus on|off");
        // Without this test the comparison below would take any other word, such as "On", for off.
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
        // ordered_json prints the keys in the order written here, so reordering them changes the
        // text of the line.
        json line = {{"scene", SceneManager::GetActiveSceneName()},
                     {"timeScale", Float(Time::timeScale)},
                     {"held", GameHold::IsHeld()},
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
        // Button is tested first: an object with both a button and a slider prints the button's
        // state and no value.
        if (auto* b = o->GetComponent<Button>())
            line["interactable"] = b->interactable;
        else if (auto* s = o->GetComponent<Slider>()) {
            line["interactable"] = s->interactable;
            line["value"] = Float(s->value());
        }
        if (auto* sound = o->GetComponent<AudioSource>())
            line["audio"] = {
                {"clip", sound->clip}, {"playing", sound->isPlaying()}, {"plays", sound->playCount()}};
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
        // A line may hold any bytes (a server's body); each one that is not UTF-8 becomes U+FFFD.
        r.PrintLine(lines.dump(-1, ' ', false, json::error_handler_t::replace));
    });
}
