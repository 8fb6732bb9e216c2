/*
 * Declares an enum, a record and two components that cover the field kinds templates can hold, and
 * registers them under the type and field names used in the test JSON. RegisterTestTypes has to
 * run before a template naming these types is loaded. The field names passed there are the keys
 * the files use, so renaming one means changing the JSON as well.
 */
#pragma once
// Component and record types the asset tests register, with every kind of field.
#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"

namespace assets_test {

enum class Mood { Calm, Angry };

struct Waypoint {
    qe::Ref<qe::Object> at;
    float wait = 0;
};

struct Part : qe::Component {
    int number = 0;
};

struct Holder : qe::Component {
    qe::Ref<qe::Object> target;
    qe::Ref<Part> part;
    std::vector<qe::Ref<qe::Object>> list;
    Mood mood = Mood::Calm;
    Waypoint point;
    std::vector<Waypoint> path;
    std::string skin;
    qe::Color color;
    qe::Vec3 offset{0, 0, 0};
    uint32_t mask = 0;
    bool flag = false;
    std::string label;

    qe::Vec2 Size() const { return size_; }
    void SetSize(qe::Vec2 s) { size_ = s; }
    qe::Ref<qe::Object> Anchor() const { return anchor_; }
    void SetAnchor(qe::Ref<qe::Object> a) { anchor_ = a; }

private:
    // Private on purpose for the tests: these two can be reached only through the getter and
    // setter pairs, which is how they are registered.
    qe::Vec2 size_{0, 0};
    qe::Ref<qe::Object> anchor_;
};

inline void RegisterTestTypes() {
    // The registry is global while the fixture calls this before every test, so the same names are
    // registered repeatedly within one process.
    auto& types = qe::TypeRegistry::Global();
    types.RegisterEnum<Mood>("TestMood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
    types.RegisterRecord<Waypoint>("TestWaypoint").Field("at", &Waypoint::at).Field("wait", &Waypoint::wait);
    types.RegisterComponent<Part>("TestPart").Field("number", &Part::number);
    // Asset and LayerMask mark fields whose C++ type says too little: skin is a plain string
    // holding an asset key, and mask a plain integer that files write as a list of layer names.
    types.RegisterComponent<Holder>("TestHolder")
        .Field("target", &Holder::target)
        .Field("part", &Holder::part)
        .Field("list", &Holder::list)
        .Field("mood", &Holder::mood)
        .Field("point", &Holder::point)
        .Field("path", &Holder::path)
        .Asset("skin", &Holder::skin)
        .Field("color", &Holder::color)
        .Field("offset", &Holder::offset)
        .LayerMask("mask", &Holder::mask)
        .Field("flag", &Holder::flag)
        .Field("label", &Holder::label)
        .Field("size", &Holder::Size, &Holder::SetSize)
        .Field("anchor", &Holder::Anchor, &Holder::SetAnchor);
}

}  // namespace assets_test
