/*
 * Turns JSON values from scene and template files into field values, checking their shape first
 * and reporting bad input through ctx.Fail. The code relies on Fail not returning, because the
 * lines after a failed check use the value as if it had passed. Object references and authored
 * calls are resolved while reading, so a wrong id, component or operation shows up at load and not
 * when the event is raised.
 */
#include "engine/scene/FieldCodec.h"

#include <cstdlib>

#include "engine/scene/Registry.h"

using json = nlohmann::ordered_json;

namespace fieldcodec {

GameObject* ResolveReference(const json& v, LoadContext& ctx, std::string* type) {
    if (v.is_null()) return nullptr;
    if (!v.is_string()) ctx.Fail("expected a reference \"@id\"");
    std::string ref = v.get<std::string>();
    if (ref.empty() || ref[0] != '@') ctx.Fail("a reference starts with '@': \"" + ref + "\"");
    std::string id = ref.substr(1);
    // "@door/Collider" gives the id "door" and the type "Collider". A null `type` means the caller
    // wants the object itself, so the longer form is refused.
    if (auto slash = id.find('/'); slash != std::string::npos) {
        if (!type) ctx.Fail("an object reference takes no component type: \"" + ref + "\"");
        *type = id.substr(slash + 1);
        id.erase(slash);
    }
    GameObject* o = ctx.findObject ? ctx.findObject(id) : nullptr;
    if (!o) ctx.Fail("unknown object id '" + id + "'");
    // Looks among the components already attached, so an object needs its components before a
    // reference naming one of them is read.
    if (type && !type->empty() && !o->GetComponent(*type)) ctx.Fail("object '" + id + "' has no " + *type);
    return o;
}

float Number(const json& v, LoadContext& ctx) {
    if (!v.is_number()) ctx.Fail("expected a number");
    return v.get<float>();
}

}  // namespace fieldcodec

namespace {
// `out` must have room for `max` floats. Elements beyond the array's size keep the caller's
// values, which is how a colour of three numbers keeps its alpha of 1.
void ReadFloats(const json& v, LoadContext& ctx, float* out, size_t min, size_t max) {
    if (!v.is_array() || v.size() < min || v.size() > max)
        ctx.Fail("expected an array of " + std::to_string(min) +
                 (min == max ? "" : " to " + std::to_string(max)) + " numbers");
    for (size_t i = 0; i < v.size(); ++i) out[i] = fieldcodec::Number(v[i], ctx);
}
}  // namespace

void FieldCodec<Vec2>::Read(Vec2& out, const json& v, LoadContext& ctx) {
    float f[2];
    ReadFloats(v, ctx, f, 2, 2);
    out = {f[0], f[1]};
}

void FieldCodec<Vec3>::Read(Vec3& out, const json& v, LoadContext& ctx) {
    float f[3];
    ReadFloats(v, ctx, f, 3, 3);
    out = {f[0], f[1], f[2]};
}

void FieldCodec<Color>::Read(Color& out, const json& v, LoadContext& ctx) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        // "#ff8000" gives 255/255 = 1, 128/255 = about 0.5 and 0, with alpha 1 because the string
        // has only 7 characters.
        auto byte = [&](size_t at) { return std::strtol(s.substr(at, 2).c_str(), nullptr, 16) / 255.0f; };
        out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return;
    }
    float f[4] = {1, 1, 1, 1};
    ReadFloats(v, ctx, f, 3, 4);
    out = {f[0], f[1], f[2], f[3]};
}

void FieldCodec<AuthoredEvent>::Read(AuthoredEvent& out, const json& v, LoadContext& ctx) {
    if (!v.is_array()) ctx.Fail("expected an array of calls");
    // Filled aside so that `out` changes only once the whole array has been read.
    AuthoredEvent event;
    for (const json& call : v) {
        if (!call.is_object() || !call.contains("target") || !call.contains("call") ||
            !call["call"].is_string())
            ctx.Fail("a call needs \"target\" and \"call\"");
        AuthoredEvent::Call c;
        c.target = Handle<GameObject>(fieldcodec::ResolveReference(call["target"], ctx, nullptr));
        std::string what = call["call"].get<std::string>();
        // Splits at the first dot, so "Door.Open.Now" would look for an operation "Open.Now" on
        // "Door". A dot at either end would leave one name empty.
        auto dot = what.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == what.size())
            ctx.Fail("a call is written \"Component.Operation\": \"" + what + "\"");
        c.component = what.substr(0, dot);
        c.operation = what.substr(dot + 1);
        const TypeInfo* info = Registry::Find(c.component);
        if (!info) ctx.Fail("unknown component type '" + c.component + "' in call");
        const OperationInfo* op = info->FindOperation(c.operation);
        if (!op) ctx.Fail(c.component + " has no operation '" + c.operation + "'");
        // A null target is accepted here, as "target" may be a JSON null; AuthoredEvent::Invoke
        // skips such a call.
        if (c.target.Get() && !c.target.Get()->GetComponent(c.component))
            ctx.Fail("call target has no " + c.component);
        if (call.contains("arg")) {
            if (!op->takesArgument) ctx.Fail(what + " takes no argument");
            // An explicit "arg": null still makes a non-null pointer, so it counts as fixed and
            // wins over the dynamic argument.
            c.argument = std::make_shared<const json>(call["arg"]);
        }
        event.calls.push_back(std::move(c));
    }
    out = std::move(event);
}
