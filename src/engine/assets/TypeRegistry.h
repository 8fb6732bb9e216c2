#pragma once
// Component, record and enum types known by name, so templates and scenes can create and fill them.
//
//   auto& types = qe::TypeRegistry::Global();
//   types.RegisterEnum<CarScale>("CarScale", {{"Big", CarScale::Big}, {"Mid", CarScale::Mid}});
//   types.RegisterComponent<Car>("Car")
//       .Field("id", &Car::id)                 // bool, integers, float, double, string
//       .Field("carScale", &Car::carScale)     // a registered enum, written by name
//       .Field("m_Body", &Car::m_Body)         // Ref<Object> or Ref<SomeComponent>: a path in the template
//       .Field("m_Points", &Car::m_Points)     // std::vector of any of these, or of a registered record
//       .Asset("m_Skin", &Car::m_Skin)         // a string holding an "Assets/..." key
//       .LayerMask("m_Mask", &Car::m_Mask);    // uint32_t mask from a list of layer names
//   types.RegisterComponent<RectTransform>("RectTransform")
//       .Field("anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin);  // getter, setter
//
// Registering a name again replaces its fields, so registration functions may run more than once.
// Reference fields of components in the global registry are remapped generically whenever a tree is cloned,
// before the component's own RemapReferences runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace qe {

class TypeRegistry;

/// The state of one template read, as field readers see it: where they are, and how to report and resolve.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    /// Records an error at the current JSON path.
    virtual void Fail(std::string_view message) = 0;
    /// The object a path names (from the template root, "." for the root); nullptr and an error when none.
    virtual Object* ResolvePath(std::string_view path) = 0;
    /// Notes an asset key a field names, for the content check.
    virtual void NoteAssetKey(const std::string& key) = 0;
    virtual const TypeRegistry& Types() const = 0;

    void Push(std::string key) { path_.push_back(std::move(key)); }
    void Push(size_t index) { path_.push_back(std::to_string(index)); }
    void Pop() { path_.pop_back(); }
    /// The current place as a JSON pointer ("/children/2/components/0/fields/color").
    std::string Pointer() const;

protected:
    std::vector<std::string> path_;
};

/// One named field of a registered type; `self` points at the registered type itself.
struct FieldInfo {
    std::string name;
    std::function<void(void* self, const nlohmann::json& value, FieldContext& ctx)> read;
    /// Empty when the field can hold no reference.
    std::function<void(void* self, const CloneMap& map)> remap;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<FieldInfo> fields;
    /// Components only: a new default instance, ready to add to an object.
    std::function<std::unique_ptr<Component>()> make;
    /// Components only: the component as a pointer to the registered type.
    void* (*self)(Component&) = nullptr;

    const FieldInfo* FindField(std::string_view field) const;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int64_t>> values;
};

namespace fields {
// Readers of plain values; each reports its own error through the context and returns false.
bool Read(const nlohmann::json& j, bool& out, FieldContext& ctx);
bool Read(const nlohmann::json& j, int64_t& out, FieldContext& ctx);
bool Read(const nlohmann::json& j, double& out, FieldContext& ctx);
bool Read(const nlohmann::json& j, float& out, FieldContext& ctx);
bool Read(const nlohmann::json& j, std::string& out, FieldContext& ctx);
bool Read(const nlohmann::json& j, Vec2& out, FieldContext& ctx);
bool Read(const nlohmann::json& j, Vec3& out, FieldContext& ctx);
bool Read(const nlohmann::json& j, Vec4& out, FieldContext& ctx);
bool Read(const nlohmann::json& j, Color& out, FieldContext& ctx);
bool ReadEnum(const nlohmann::json& j, std::type_index type, int64_t& out, FieldContext& ctx);
/// A path string or null (no reference).
bool ReadObject(const nlohmann::json& j, Object*& out, FieldContext& ctx);
/// A component on the object a path names: the first one `matches` accepts.
bool ReadComponent(const nlohmann::json& j, bool (*matches)(Component&), std::type_index type,
                   Component*& out, FieldContext& ctx);
bool ReadRecord(const nlohmann::json& j, std::type_index type, void* self, FieldContext& ctx);
bool ReadAssetKey(const nlohmann::json& j, std::string& out, FieldContext& ctx);
bool ReadLayerMask(const nlohmann::json& j, uint32_t& out, FieldContext& ctx);
/// Element count of a JSON array; false with an error when it is not one.
bool ListSize(const nlohmann::json& j, size_t& size, FieldContext& ctx);
const nlohmann::json& ListItem(const nlohmann::json& j, size_t i);
void RemapRecord(std::type_index type, void* self, const CloneMap& map);

template <class V>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class V>
struct IsList : std::false_type {};
template <class E, class A>
struct IsList<std::vector<E, A>> : std::true_type {
    using Element = E;
};
template <class V>
constexpr bool kIsPlain =
    std::is_same_v<V, bool> || std::is_arithmetic_v<V> || std::is_same_v<V, std::string> ||
    std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3> || std::is_same_v<V, Vec4> ||
    std::is_same_v<V, Color> || std::is_enum_v<V>;

/// False only for values that can never hold a reference.
template <class V>
constexpr bool MayHoldRefs() {
    if constexpr (IsRef<V>::value)
        return true;
    else if constexpr (IsList<V>::value)
        return MayHoldRefs<typename IsList<V>::Element>();
    else
        return !kIsPlain<V>;
}

template <class V>
bool ReadValue(const nlohmann::json& j, V& out, FieldContext& ctx) {
    if constexpr (std::is_same_v<V, bool>) {
        return Read(j, out, ctx);
    } else if constexpr (std::is_enum_v<V>) {
        int64_t v = 0;
        if (!ReadEnum(j, typeid(V), v, ctx)) return false;
        out = static_cast<V>(v);
        return true;
    } else if constexpr (std::is_integral_v<V>) {
        int64_t v = 0;
        if (!Read(j, v, ctx)) return false;
        if (!std::in_range<V>(v)) {
            ctx.Fail("integer out of range");
            return false;
        }
        out = static_cast<V>(v);
        return true;
    } else if constexpr (std::is_floating_point_v<V> || std::is_same_v<V, std::string> ||
                         std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3> || std::is_same_v<V, Vec4> ||
                         std::is_same_v<V, Color>) {
        return Read(j, out, ctx);
    } else if constexpr (IsRef<V>::value) {
        using T = typename IsRef<V>::Target;
        if constexpr (std::is_same_v<T, Object>) {
            Object* o = nullptr;
            if (!ReadObject(j, o, ctx)) return false;
            out = Ref<Object>(o);
        } else {
            static_assert(std::is_base_of_v<Component, T>, "Ref fields point at objects or components");
            Component* c = nullptr;
            auto matches = +[](Component& any) { return dynamic_cast<T*>(&any) != nullptr; };
            if (!ReadComponent(j, matches, typeid(T), c, ctx)) return false;
            out = Ref<T>(c ? dynamic_cast<T*>(c) : nullptr);
        }
        return true;
    } else if constexpr (IsList<V>::value) {
        size_t n = 0;
        if (!ListSize(j, n, ctx)) return false;
        V list(n);
        bool ok = true;
        for (size_t i = 0; i < n; ++i) {
            ctx.Push(i);
            ok = ReadValue(ListItem(j, i), list[i], ctx) && ok;
            ctx.Pop();
        }
        if (ok) out = std::move(list);
        return ok;
    } else {
        static_assert(std::is_class_v<V>, "unsupported field type");
        return ReadRecord(j, typeid(V), &out, ctx);
    }
}

template <class V>
void RemapValue(V& v, const CloneMap& map) {
    if constexpr (IsRef<V>::value) {
        map.Remap(v);
    } else if constexpr (IsList<V>::value) {
        for (auto& e : v) RemapValue(e, map);
    } else if constexpr (MayHoldRefs<V>()) {
        RemapRecord(typeid(V), &v, map);
    }
}

template <class F>
struct SetterArg;
template <class C, class R, class A>
struct SetterArg<R (C::*)(A)> {
    using Type = std::decay_t<A>;
};
}  // namespace fields

/// Adds fields to one registered type.
template <class T>
class TypeBuilder {
public:
    TypeBuilder(const TypeRegistry& registry, TypeInfo& info) : registry_(registry), info_(info) {}

    template <class V>
    TypeBuilder& Field(std::string name, V T::*member) {
        FieldInfo f{std::move(name), {}, {}};
        f.read = [member](void* self, const nlohmann::json& j, FieldContext& ctx) {
            fields::ReadValue(j, static_cast<T*>(self)->*member, ctx);
        };
        if constexpr (fields::MayHoldRefs<V>())
            f.remap = [member](void* self, const CloneMap& map) {
                fields::RemapValue(static_cast<T*>(self)->*member, map);
            };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    /// A field behind a getter and a setter; the setter is called only when the value reads well.
    template <class G, class S>
    TypeBuilder& Field(std::string name, G getter, S setter) {
        using V = typename fields::SetterArg<S>::Type;
        FieldInfo f{std::move(name), {}, {}};
        f.read = [setter](void* self, const nlohmann::json& j, FieldContext& ctx) {
            V v{};
            if (fields::ReadValue(j, v, ctx)) (static_cast<T*>(self)->*setter)(std::move(v));
        };
        if constexpr (fields::MayHoldRefs<V>())
            f.remap = [getter, setter](void* self, const CloneMap& map) {
                T* t = static_cast<T*>(self);
                V v = (t->*getter)();
                fields::RemapValue(v, map);
                (t->*setter)(std::move(v));
            };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    /// An "Assets/..." key (or a list of them); empty means none.
    template <class V>
    requires std::is_same_v<V, std::string> || std::is_same_v<V, std::vector<std::string>> TypeBuilder& Asset(
        std::string name, V T::*member) {
        FieldInfo f{std::move(name), {}, {}};
        f.read = [member](void* self, const nlohmann::json& j, FieldContext& ctx) {
            V& out = static_cast<T*>(self)->*member;
            if constexpr (std::is_same_v<V, std::string>) {
                fields::ReadAssetKey(j, out, ctx);
            } else {
                size_t n = 0;
                if (!fields::ListSize(j, n, ctx)) return;
                V keys(n);
                bool ok = true;
                for (size_t i = 0; i < n; ++i) {
                    ctx.Push(i);
                    ok = fields::ReadAssetKey(fields::ListItem(j, i), keys[i], ctx) && ok;
                    ctx.Pop();
                }
                if (ok) out = std::move(keys);
            }
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    /// A layer mask written as a list of layer names.
    TypeBuilder& LayerMask(std::string name, uint32_t T::*member) {
        FieldInfo f{std::move(name), {}, {}};
        f.read = [member](void* self, const nlohmann::json& j, FieldContext& ctx) {
            fields::ReadLayerMask(j, static_cast<T*>(self)->*member, ctx);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    /// Takes over the fields registered so far for base class B.
    template <class B>
    requires std::is_base_of_v<B, T> TypeBuilder& Base();

private:
    const TypeRegistry& registry_;
    TypeInfo& info_;
};

class TypeRegistry {
public:
    /// The registry templates, scenes and clones use; engine types are registered on first use.
    static TypeRegistry& Global();

    /// Layer names that templates may use ("layer": "Car"); a world's own names are filled from these.
    Layers layers;

    /// A component type T (default-constructible). Only copyable ones can live in templates, which
    /// instantiation copies; the rest (the persistent object, say) belong in scenes.
    template <class T>
    TypeBuilder<T> RegisterComponent(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        static_assert(std::is_default_constructible_v<T>,
                      "templates create components by default construction");
        TypeInfo& info = Add(std::move(name), typeid(T));
        info.make = [] {
            auto c = std::make_unique<T>();
            c->SetCallbacks(CallbackMaskOf<T>(), &CloneComponent<T>);
            return std::unique_ptr<Component>(std::move(c));
        };
        info.self = [](Component& c) -> void* { return static_cast<T*>(&c); };
        return TypeBuilder<T>(*this, info);
    }

    /// A plain record type used inside fields (written as a JSON object).
    template <class T>
    TypeBuilder<T> RegisterRecord(std::string name) {
        return TypeBuilder<T>(*this, Add(std::move(name), typeid(T)));
    }

    template <class E>
    void RegisterEnum(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
        static_assert(std::is_enum_v<E>);
        EnumInfo info{std::move(name), {}};
        for (auto& [n, v] : values) info.values.emplace_back(n, static_cast<int64_t>(v));
        enums_[typeid(E)] = std::move(info);
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(typeid(T));
    }
    const EnumInfo* FindEnum(std::type_index type) const;

    /// Points every registered reference field of `c` (by its dynamic type) at the copies in `map`.
    void Remap(Component& c, const CloneMap& map) const;

private:
    TypeInfo& Add(std::string name, std::type_index type);

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::unordered_map<std::type_index, EnumInfo> enums_;
};

template <class T>
template <class B>
requires std::is_base_of_v<B, T> TypeBuilder<T>
&TypeBuilder<T>::Base() {
    if (const TypeInfo* base = registry_.template Find<B>()) {
        for (const FieldInfo& bf : base->fields) {
            FieldInfo f{bf.name, {}, {}};
            auto up = [](void* self) -> void* { return static_cast<B*>(static_cast<T*>(self)); };
            f.read = [read = bf.read, up](void* self, const nlohmann::json& j, FieldContext& ctx) {
                read(up(self), j, ctx);
            };
            if (bf.remap)
                f.remap = [remap = bf.remap, up](void* self, const CloneMap& map) { remap(up(self), map); };
            info_.fields.push_back(std::move(f));
        }
    } else {
        Log::Error(Format("type {0}: its base is not registered yet", info_.name));
    }
    return *this;
}

}  // namespace qe
