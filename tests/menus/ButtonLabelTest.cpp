// The labels of the skinned buttons in every scene, measured with the game's own font: each fits its
// button on one line and keeps clear of the button's icon, so no label crowds its picture.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/backend/gl/FontAtlas.h"
#include "engine/io/File.h"
#include "engine/platform/Assets.h"

namespace {

// A UIRect's value: member `key`, element `i`, or `fallback` when the rect leaves it out.
float Field(const nlohmann::json& fields, const char* key, int i, float fallback) {
    return fields.contains(key) && fields[key].is_array() ? fields[key][i].get<float>() : fallback;
}

struct Span {
    float x0 = 0, x1 = 0;
};

// A child's left and right edge inside a parent `width` wide, from its UIRect (none: the whole parent).
Span Within(const nlohmann::json& object, float width) {
    for (const auto& comp : object.value("components", nlohmann::json::array()))
        if (comp["type"] == "UIRect") {
            const auto f = comp.value("fields", nlohmann::json::object());
            return {Field(f, "anchorMin", 0, 0) * width + Field(f, "offsetMin", 0, 0),
                    Field(f, "anchorMax", 0, 1) * width + Field(f, "offsetMax", 0, 0)};
        }
    return {0, width};
}

const nlohmann::json* ComponentOfType(const nlohmann::json& object, const char* type) {
    if (!object.contains("components")) return nullptr;
    for (const auto& comp : object["components"])
        if (comp["type"] == type) return &comp;
    return nullptr;
}

TEST(ButtonLabelTest, EveryLabelFitsItsButtonOnOneLineAndKeepsClearOfItsIcon) {
    FontAtlas font(FontAtlas::DefaultFontPath());
    if (std::string bold = FontAtlas::DefaultBoldFontPath(); !bold.empty()) font.LoadBold(bold);
    int measured = 0;
    for (const char* scene : {"scenes/MainMenu.scene.json", "scenes/GamePlay.scene.json"}) {
        SCOPED_TRACE(scene);
        const auto doc = nlohmann::json::parse(File::ReadAllText(Assets::PathOf(scene)));
        std::map<std::string, std::vector<const nlohmann::json*>> children;
        for (const auto& o : doc["objects"])
            if (o.contains("parent")) children[o["parent"]].push_back(&o);
        for (const auto& button : doc["objects"]) {
            const nlohmann::json* rect = ComponentOfType(button, "UIRect");
            if (!ComponentOfType(button, "Button") || !rect) continue;
            const auto f = rect->value("fields", nlohmann::json::object());
            if (Field(f, "anchorMin", 0, 0) != Field(f, "anchorMax", 0, 1) ||
                Field(f, "anchorMin", 1, 0) != Field(f, "anchorMax", 1, 1))
                continue;  // stretched with its parent: no fixed size
            const float width = Field(f, "offsetMax", 0, 0) - Field(f, "offsetMin", 0, 0);
            const float height = Field(f, "offsetMax", 1, 0) - Field(f, "offsetMin", 1, 0);
            const nlohmann::json *icon = nullptr, *label = &button;
            for (const nlohmann::json* c : children[button["id"]]) {
                if ((*c)["name"] == "Icon") icon = c;
                if ((*c)["name"] == "Label" && ComponentOfType(*c, "Text")) label = c;
            }
            const nlohmann::json* text = ComponentOfType(*label, "Text");
            if (!text) continue;
            const auto t = text->value("fields", nlohmann::json::object());
            const std::string words = t.value("text", "");
            if (words.empty()) continue;
            SCOPED_TRACE(button["name"].get<std::string>() + " \"" + words + "\"");
            const float size = t.value("fontSize", 32.0f);
            const float w =
                font.MeasureLine(FontAtlas::Decode(words), static_cast<int>(size), t.value("bold", false));
            const Span area = label == &button ? Span{0, width} : Within(*label, width);
            EXPECT_LE(w, area.x1 - area.x0) << "the label breaks onto a second line";
            const float left = (area.x0 + area.x1) / 2 - w / 2;  // centred, as labels are
            EXPECT_LE(left + w, width - 0.15f * height) << "the label runs to the button's edge";
            if (icon) {
                const Span picture = Within(*icon, width);
                EXPECT_GE(left - picture.x1, 0.25f * height) << "the label crowds its icon";
            } else {
                EXPECT_GE(left, 0.15f * height) << "the label runs to the button's edge";
            }
            ++measured;
        }
    }
    EXPECT_GT(measured, 20);
}

}  // namespace
