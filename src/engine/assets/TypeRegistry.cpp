/*
 * Turns JSON values into C++ members, using tables that describe each type and are found by name
 * or by std::type_index. The readers that TypeBuilder stores in those tables call into the fields
 * functions here, which report problems through the FieldContext and return false. Records and
 * lists push a key or index around each inner read, so an error carries the place where it arose.
 * The same tables serve cloning: creating the global registry installs a hook that walks a
 * component's fields and remaps its references.
 */
#include "engine/assets/TypeRegistry.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/assets/EngineTypes.h"

namespace qe {

using nlohmann::json;

// Escapes each part as JSON pointers require, since '/' separates parts and '~' starts an escape:
// the key "a/b" comes out as "/a~1b".
std::string FieldContext::Pointer() const {
    std::string out;
    for (const std::string& part : path_) {
        out += '/';
        for (char ch : part) {
            if (ch == '~')
                out += "~0";
            else if (ch == '/')
                out += "~1";
            else
                out += ch;
        }
    }
    return out.empty() ? "/" : out;
}

// Names are not checked for duplicates and the first match wins, so a field added before Base()
// hides a base field of the same name.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const FieldInfo& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

namespace {
void RemapThroughGlobal(Component& c, const CloneMap& map) {
    TypeRegistry::Global().Remap(c, map);
}
}  // namespace

// Built on first use and never deleted, so it stays usable while other statics are destroyed at
// exit. Engine types are registered on `r` directly because `registry` is not yet initialised at
// that point.
TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry* registry = [] {
        auto* r = new TypeRegistry();
        RegisterEngineTypes(*r);
        SetReferenceRemapper(&RemapThroughGlobal);
        return r;
    }();
    return *registry;
}

// The C++ type is the identity, not the name. Registering a type again reuses its TypeInfo, so
// pointers handed out by Find stay valid; the old name is dropped first, so a renamed type is no
// longer found under it.
TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
    if (auto it = byType_.find(type); it != byType_.end()) {
        TypeInfo& info = *it->second;
        byName_.erase(info.name);
        info.name = name;
        info.fields.clear();
        byName_[std::move(name)] = &info;
        return info;
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    // Points at the heap object, so it survives both the move of the unique_ptr and later growth
    // of types_.
    TypeInfo& ref = *info;
    types_.push_back(std::move(info));
    byName_[std::move(name)] = &ref;
    byType_[type] = &ref;
    return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second;
}

void TypeRegistry::Remap(Component& c, const CloneMap& map) const {
    // typeid gives the exact dynamic type, so a component whose own class is not registered is
    // skipped even when its base class is.
    const TypeInfo* info = Find(std::type_index(typeid(c)));
    if (!info || !info->self) return;
    // The field functions cast from void* straight to the registered type, so the pointer must
    // first be converted from Component by `self`; the two addresses can differ.
    void* self = info->self(c);
    for (const FieldInfo& f : info->fields)
        if (f.remap) f.remap(self, map);
}

namespace fields {
namespace {
// Needs exactly `n` numbers. Callers pass the address of `x`, so the vector's members must be
// adjacent floats in x, y, z, w order.
bool Floats(const json& j, float* out, size_t n, const char* what, FieldContext& ctx) {
    if (!j.is_array() || j.size() != n) {
        ctx.Fail(what);
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) {
            ctx.Fail(what);
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes "#rrggbb" or "#rrggbbaa" in either letter case; without the last pair alpha stays 1.
// "#ff8000" gives 1, 128/255 (about 0.5), 0, 1. `out` is written only once every digit has parsed,
// so the caller can still try another form.
bool HexColor(const std::string& s, Color& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        ch[i] = float(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}
}  // namespace

bool Read(const json& j, bool& out, FieldContext& ctx) {
    if (!j.is_boolean()) {
        ctx.Fail("expected true or false");
        return false;
    }
    out = j.get<bool>();
    return true;
}

bool Read(const json& j, int64_t& out, FieldContext& ctx) {
    // Checked before the signed read below, which would otherwise turn a value above INT64_MAX
    // into a wrong signed one.
    if (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(INT64_MAX)) {
        ctx.Fail("integer out of range");
        return false;
    }
    if (j.is_number_integer()) {
        out = j.get<int64_t>();
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // Whole floats count as integers, so 3.0 reads as 3 and 2.5 fails. The limit lies just
        // under 2^53 (about 9.007e15), below which a double holds every integer exactly; it also
        // rules out infinity.
        if (std::floor(d) == d && std::abs(d) < 9e15) {
            out = int64_t(d);
            return true;
        }
    }
    ctx.Fail("expected an integer");
    return false;
}

bool Read(const json& j, double& out, FieldContext& ctx) {
    if (!j.is_number()) {
        ctx.Fail("expected a number");
        return false;
    }
    out = j.get<double>();
    return true;
}

bool Read(const json& j, float& out, FieldContext& ctx) {
    double d = 0;
    if (!Read(j, d, ctx)) return false;
    out = float(d);
    return true;
}

bool Read(const json& j, std::string& out, FieldContext& ctx) {
    if (!j.is_string()) {
        ctx.Fail("expected a string");
        return false;
    }
    out = j.get<std::string>();
    return true;
}

bool Read(const json& j, Vec2& out, FieldContext& ctx) {
    return Floats(j, &out.x, 2, "expected [x, y]", ctx);
}
bool Read(const json& j, Vec3& out, FieldContext& ctx) {
    return Floats(j, &out.x, 3, "expected [x, y, z]", ctx);
}
bool Read(const json& j, Vec4& out, FieldContext& ctx) {
    return Floats(j, &out.x, 4, "expected [x, y, z, w]", ctx);
}

// Array channels are stored as given, neither scaled nor clamped, so [255, 0, 0] keeps 255, while
// hex pairs are divided by 255. Three channels leave alpha at 1. A malformed hex string falls
// through to the error at the end.
bool Read(const json& j, Color& out, FieldContext& ctx) {
    if (j.is_string() && HexColor(j.get<std::string>(), out)) return true;
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float ch[4] = {1, 1, 1, 1};
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            ok = ok && j[i].is_number();
            if (ok) ch[i] = j[i].get<float>();
        }
        if (ok) {
            out = {ch[0], ch[1], ch[2], ch[3]};
            return true;
        }
    }
    ctx.Fail("expected a colour ([r, g, b], [r, g, b, a] or \"#rrggbb[aa]\")");
    return false;
}

bool ReadEnum(const json& j, std::type_index type, int64_t& out, FieldContext& ctx) {
    const EnumInfo* info = ctx.Types().FindEnum(type);
    if (!info) {
        ctx.Fail(Format("enum type {0} is not registered", type.name()));
        return false;
    }
    // The accepted names, in registration order, go into both messages below so the writer of the
    // data sees the valid choices.
    std::string names;
    for (auto& [name, value] : info->values) names += (names.empty() ? "" : ", ") + name;
    if (!j.is_string()) {
        ctx.Fail(Format("expected a {0} name (one of {1})", info->name, names));
        return false;
    }
    const std::string& s = j.get_ref<const std::string&>();
    for (auto& [name, value] : info->values)
        if (name == s) {
            out = value;
            return true;
        }
    ctx.Fail(Format("unknown {0} value \"{1}\" (one of {2})", info->name, s, names));
    return false;
}

// True with a null `out` means the data asked for no reference. A path that resolves to nothing
// returns false, and ResolvePath has already reported it, so no second error is added here.
bool ReadObject(const json& j, Object*& out, FieldContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string()) {
        ctx.Fail("expected a path (\"Child/Grandchild\", \".\" for the root) or null");
        return false;
    }
    out = ctx.ResolvePath(j.get_ref<const std::string&>());
    return out != nullptr;
}

// `matches` is a dynamic_cast test, so a reference to a base class accepts a derived component. If
// several fit, the first in the object's component order is taken.
bool ReadComponent(const json& j, bool (*matches)(Component&), std::type_index type, Component*& out,
                   FieldContext& ctx) {
    Object* o = nullptr;
    if (!ReadObject(j, o, ctx)) return false;
    out = nullptr;
    if (!o) return true;
    for (auto& c : o->Components())
        if (matches(*c)) {
            out = c.get();
            return true;
        }
    // The lookup serves only the message: an unregistered component type can still be matched
    // above, and is then named by type.name().
    const TypeInfo* info = ctx.Types().Find(type);
    ctx.Fail(Format("{0} has no {1} component", j.get<std::string>(), info ? info->name : type.name()));
    return false;
}

// Fills `self` in place, so members whose key is absent keep their current values. An unknown key
// is reported without stopping the remaining keys.
bool ReadRecord(const json& j, std::type_index type, void* self, FieldContext& ctx) {
    const TypeInfo* info = ctx.Types().Find(type);
    if (!info) {
        ctx.Fail(Format("record type {0} is not registered", type.name()));
        return false;
    }
    if (!j.is_object()) {
        ctx.Fail(Format("expected a {0} record (an object)", info->name));
        return false;
    }
    bool ok = true;
    for (auto& [key, value] : j.items()) {
        // Pushed before the lookup, so that an unknown key also appears in the error's path; it
        // must be matched by the Pop below.
        ctx.Push(key);
        if (const FieldInfo* f = info->FindField(key))
            f->read(self, value, ctx);
        else {
            ctx.Fail(Format("{0} has no field {1}", info->name, key));
            ok = false;
        }
        ctx.Pop();
    }
    return ok;
}

// Null and the empty string both mean no asset and are not noted for the content check. Other keys
// must start with exactly "Assets/".
bool ReadAssetKey(const json& j, std::string& out, FieldContext& ctx) {
    if (j.is_null()) {
        out.clear();
        return true;
    }
    if (!j.is_string()) {
        ctx.Fail("expected an asset key (\"Assets/...\") or null");
        return false;
    }
    const std::string& s = j.get_ref<const std::string&>();
    if (!s.empty() && !s.starts_with("Assets/")) {
        ctx.Fail(Format("asset key \"{0}\" does not start with Assets/", s));
        return false;
    }
    if (!s.empty()) ctx.NoteAssetKey(s);
    out = s;
    return true;
}

// Each name sets one bit, so layers 3 and 5 give 8 | 32 = 40; a repeated name changes nothing and
// an empty list gives 0. Bad entries are each reported, and `out` is assigned only if there were
// none.
bool ReadLayerMask(const json& j, uint32_t& out, FieldContext& ctx) {
    size_t n = 0;
    if (!ListSize(j, n, ctx)) return false;
    uint32_t mask = 0;
    bool ok = true;
    for (size_t i = 0; i < n; ++i) {
        ctx.Push(i);
        int layer = j[i].is_string() ? ctx.Types().layers.NameToLayer(j[i].get<std::string>()) : -1;
        if (layer < 0) {
            ctx.Fail(j[i].is_string() ? Format("unknown layer \"{0}\"", j[i].get<std::string>())
                                      : std::string("expected a layer name"));
            ok = false;
        } else {
            mask |= 1u << layer;
        }
        ctx.Pop();
    }
    if (ok) out = mask;
    return ok;
}

// Together with ListItem this lets the header's templates walk arrays while including only the
// forward declarations of the JSON library.
bool ListSize(const json& j, size_t& size, FieldContext& ctx) {
    if (!j.is_array()) {
        ctx.Fail("expected a list");
        return false;
    }
    size = j.size();
    return true;
}

// `i` must be below the count from ListSize, as indexing a const JSON array does no bounds check.
const json& ListItem(const json& j, size_t i) {
    return j[i];
}

// Remaps a record held inside a field. Nested records come back here through their own `remap`,
// and an unregistered type is left alone.
void RemapRecord(std::type_index type, void* self, const CloneMap& map) {
    const TypeInfo* info = TypeRegistry::Global().Find(type);
    if (!info) return;
    for (const FieldInfo& f : info->fields)
        if (f.remap) f.remap(self, map);
}
}  // namespace fields

}  // namespace qe
