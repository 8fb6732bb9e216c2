/*
 * Turns the contents of one file into an asset, chosen by the file's extension and then by the
 * JSON "kind". Templates and scenes take two passes: Node builds the object tree and sets names,
 * tags, layers and transforms, while component fields are queued in pending_; FillFields reads
 * those once the tree is complete. Push and Pop keep path_ in step with the JSON position, so that
 * Fail can name it. Errors gather in the result while reading goes on, and the asset is handed out
 * only if there were none.
 */
#include "engine/assets/AssetReader.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <typeindex>
#include <typeinfo>

namespace qe {

using nlohmann::json;

namespace {

// Only s is lowered, so tail must be given in lower case: "Icon.PNG" ends with ".png".
bool EndsWith(std::string_view s, std::string_view tail) {
    if (s.size() < tail.size()) return false;
    return std::equal(tail.begin(), tail.end(), s.end() - tail.size(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// Cuts at the first dot of the file name: "assets/ui/Toast.v2.json" gives "Toast".
std::string Stem(const std::string& shown) {
    size_t slash = shown.find_last_of('/');
    std::string name = slash == std::string::npos ? shown : shown.substr(slash + 1);
    size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// One read of one file: the context field readers report to, and the two passes over the object tree.
class Reading final : public FieldContext {
public:
    Reading(const TypeRegistry& types, const AssetReader::TemplateSource& templates, std::string shown,
            AssetReadResult& out)
        : types_(types), templates_(templates), shown_(std::move(shown)), out_(out) {}

    // Records the error and returns; callers must leave the bad value alone and carry on, so one
    // read can report several errors.
    void Fail(std::string_view message) override {
        out_.errors.push_back(shown_ + ": " + Pointer() + ": " + std::string(message));
    }

    Object* ResolvePath(std::string_view path) override {
        Object* found = nullptr;
        if (path.empty()) {
            Fail("empty path (use \".\" for the root)");
            return nullptr;
        }
        // In a template, root_ is null until Node has built the whole tree, so paths can be
        // resolved only in the second pass.
        if (!scene_) {
            found = path == "." ? root_ : root_->Find(path);
        } else {
            // "Car/Wheel" splits into the root name "Car" and "Wheel", which is looked up below
            // it. When two roots share a name, the first in the file is the one searched.
            size_t slash = path.find('/');
            std::string_view head = path.substr(0, slash);
            for (Object* r : sceneRoots_)
                if (r->Name() == head) {
                    found = slash == std::string_view::npos ? r : r->Find(path.substr(slash + 1));
                    break;
                }
        }
        if (!found) Fail(Format("no object at path \"{0}\"", path));
        return found;
    }

    void NoteAssetKey(const std::string& key) override { out_.assetKeys.push_back(key); }
    const TypeRegistry& Types() const override { return types_; }

    std::unique_ptr<Object> Template(const json& doc) {
        auto root = Node(doc, true, Stem(shown_));
        if (!root) return nullptr;
        // Borrowed for ResolvePath; returning the unique_ptr moves the ownership but not the
        // object.
        root_ = root.get();
        FillFields();
        return root;
    }

    std::vector<std::unique_ptr<Object>> Scene(const json& doc) {
        std::vector<std::unique_ptr<Object>> roots;
        // Set before FillFields so that ResolvePath searches sceneRoots_ and not root_, which a
        // scene leaves null.
        scene_ = true;
        for (auto& [key, value] : doc.items()) {
            if (key == "kind" || key == "objects") continue;
            Push(key);
            Fail(Format("unknown member \"{0}\" (a scene has kind and objects)", key));
            Pop();
        }
        auto it = doc.find("objects");
        if (it == doc.end()) return roots;
        Push("objects");
        if (!it->is_array()) {
            Fail("expected a list of objects");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                Push(i);
                // A node that fails is left out and the rest are still read, so their errors show
                // too.
                if (auto o = Node((*it)[i], false, "Object")) {
                    sceneRoots_.push_back(o.get());
                    roots.push_back(std::move(o));
                }
                Pop();
            }
        }
        Pop();
        FillFields();
        return roots;
    }

    /// A "material" or "sprite" file: its members are the fields of the record registered for T.
    template <class T>
    std::shared_ptr<T> Record(const json& doc) {
        auto asset = std::make_shared<T>();
        // The document is copied because "kind" has to go: it picks the asset type and is not one
        // of the record's fields.
        json fields = doc;
        fields.erase("kind");
        fields::ReadRecord(fields, typeid(T), asset.get(), *this);
        return asset;
    }

private:
    // A component's "fields" block waiting for the second pass. The pointers borrow from the
    // object tree and from the parsed document in Read, so both must outlive FillFields. The path
    // is a copy, because path_ has moved on by then.
    struct PendingFields {
        Component* component;
        const TypeInfo* type;
        const json* fields;
        std::vector<std::string> path;
    };

    std::unique_ptr<Object> Node(const json& j, bool isRoot, const std::string& defaultName) {
        if (!j.is_object()) {
            Fail("expected an object node");
            return nullptr;
        }
        std::unique_ptr<Object> o;
        // The template is cloned before the loop, since nlohmann::json visits members in key order
        // and "children" or "name" would otherwise come before "template" with no object to
        // change.
        auto tpl = j.find("template");
        if (tpl != j.end()) {
            Push("template");
            o = Instance(*tpl);
            Pop();
            // Failing before the members are read means pending_ never points into a tree that is
            // thrown away.
            if (!o) return nullptr;
        } else {
            o = std::make_unique<Object>(defaultName);
        }
        for (auto& [key, value] : j.items()) {
            Push(key);
            Member(*o, key, value, isRoot, tpl != j.end());
            Pop();
        }
        return o;
    }

    std::unique_ptr<Object> Instance(const json& keyValue) {
        if (!keyValue.is_string()) {
            Fail("expected a template key");
            return nullptr;
        }
        std::string key = keyValue.get<std::string>();
        std::string error;
        std::shared_ptr<const TemplateAsset> t = templates_ ? templates_(key, error) : nullptr;
        if (!t || !t->root) {
            Fail(error.empty() ? Format("template {0} cannot be loaded here", key) : error);
            return nullptr;
        }
        // A clone, as the template is shared and const, and this node's members will change the
        // copy.
        return t->root->CloneTree();
    }

    // Applies one member of a node. A value is set only when it was read without error, so a bad
    // one leaves the default or the template's value in place.
    void Member(Object& o, const std::string& key, const json& value, bool isRoot, bool isInstance) {
        if (key == "template") return;
        if (key == "kind" && isRoot) return;
        if (key == "name") {
            std::string name;
            if (fields::Read(value, name, *this)) o.SetName(std::move(name));
        } else if (key == "tag") {
            std::string tag;
            if (fields::Read(value, tag, *this)) o.SetTag(std::move(tag));
        } else if (key == "layer") {
            Layer(o, value);
        } else if (key == "active") {
            bool active = true;
            if (fields::Read(value, active, *this)) o.SetActive(active);
        } else if (key == "position") {
            Vec3 v;
            if (fields::Read(value, v, *this)) o.transform().SetLocalPosition(v);
        } else if (key == "rotation") {
            Vec3 v;
            if (fields::Read(value, v, *this)) o.transform().SetLocalEuler(v);
        } else if (key == "scale") {
            Vec3 v;
            if (fields::Read(value, v, *this)) o.transform().SetLocalScale(v);
        } else if (key == "components") {
            Components(o, value, isInstance);
        } else if (key == "children") {
            Children(o, value);
        } else {
            Fail(Format("unknown member \"{0}\"", key));
        }
    }

    // Takes a number from 0 to kCount - 1 or a name known to the type registry. A number out of
    // range falls through to the last message, which unknown names do not reach.
    void Layer(Object& o, const json& value) {
        if (value.is_number_integer()) {
            int layer = value.get<int>();
            if (layer >= 0 && layer < Layers::kCount) {
                o.SetLayer(layer);
                return;
            }
        } else if (value.is_string()) {
            int layer = types_.layers.NameToLayer(value.get<std::string>());
            if (layer >= 0) {
                o.SetLayer(layer);
                return;
            }
            Fail(Format("unknown layer \"{0}\"", value.get<std::string>()));
            return;
        }
        Fail("expected a layer name");
    }

    void Components(Object& o, const json& list, bool onInstance) {
        if (!list.is_array()) {
            Fail("expected a list of components");
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            Push(i);
            OneComponent(o, list[i], onInstance);
            Pop();
        }
    }

    // On a template instance an entry sets fields of the component of its type already there, if any.
    void OneComponent(Object& o, const json& entry, bool onInstance) {
        if (!entry.is_object()) {
            Fail("expected a component ({\"type\": ..., \"fields\": {...}})");
            return;
        }
        // Stays null when the type is bad. The loop over the members still runs then, to report
        // their errors, so c has to be tested before use.
        const TypeInfo* type = nullptr;
        auto t = entry.find("type");
        if (t == entry.end() || !t->is_string()) {
            Fail("a component needs a \"type\" name");
        } else {
            type = types_.Find(t->get<std::string>());
            if (!type || !type->make) {
                Push("type");
                Fail(Format("unknown component type \"{0}\"", t->get<std::string>()));
                Pop();
                type = nullptr;
            }
        }
        Component* c = nullptr;
        if (type && onInstance)
            for (auto& existing : o.Components()) {
                Component& e = *existing;
                // Compares exact dynamic types: a component of a derived type does not match, and
                // the first match wins.
                if (std::type_index(typeid(e)) == type->type) {
                    c = &e;
                    break;
                }
            }
        // On a plain object c is still null here, so two entries of one type add two components.
        if (type && !c) c = o.AddComponentInstance(type->make());
        for (auto& [key, value] : entry.items()) {
            Push(key);
            if (key == "enabled") {
                bool enabled = true;
                // Read comes before the test of c, so a bad value is reported even when there is
                // no component.
                if (fields::Read(value, enabled, *this) && c) c->SetEnabled(enabled);
            } else if (key == "fields") {
                if (!value.is_object())
                    Fail("expected an object of fields");
                else if (c)
                    pending_.push_back({c, type, &value, path_});
            } else if (key != "type") {
                Fail(Format("unknown member \"{0}\" (a component has type, enabled and fields)", key));
            }
            Pop();
        }
    }

    void Children(Object& o, const json& list) {
        if (!list.is_array()) {
            Fail("expected a list of children");
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            Push(i);
            if (auto child = Node(list[i], false, "Object")) o.AdoptChild(std::move(child));
            Pop();
        }
    }

    // Second pass, once every object exists, so references can point anywhere in the tree.
    void FillFields() {
        for (PendingFields& p : pending_) {
            // Restores the position saved in OneComponent, so an error reads like
            // /components/0/fields/duration and not as a bare /duration.
            path_ = p.path;
            void* self = p.type->self(*p.component);
            for (auto& [key, value] : p.fields->items()) {
                Push(key);
                if (const FieldInfo* f = p.type->FindField(key))
                    f->read(self, value, *this);
                else
                    Fail(Format("{0} has no field \"{1}\"", p.type->name, key));
                Pop();
            }
        }
        pending_.clear();
        path_.clear();
    }

    const TypeRegistry& types_;
    const AssetReader::TemplateSource& templates_;
    std::string shown_;
    AssetReadResult& out_;
    Object* root_ = nullptr;
    bool scene_ = false;
    std::vector<Object*> sceneRoots_;
    std::vector<PendingFields> pending_;
};

}  // namespace

bool IsImageFile(std::string_view name) {
    return EndsWith(name, ".png") || EndsWith(name, ".jpg") || EndsWith(name, ".jpeg");
}

AssetReader::AssetReader(const TypeRegistry& types, TemplateSource templates)
    : types_(types), templates_(std::move(templates)) {}

AssetReadResult AssetReader::ReadFile(const std::string& path, const std::string& key,
                                      const std::string& shown) const {
    std::ifstream in(path, std::ios::binary);
    // Tested for images too, so an unreadable one is an error although its bytes are never loaded
    // here.
    if (!in) {
        AssetReadResult r;
        r.errors.push_back(shown + ": cannot be read");
        return r;
    }
    if (IsImageFile(shown)) return Read({}, key, shown);
    std::ostringstream text;
    text << in.rdbuf();
    return Read(text.str(), key, shown);
}

AssetReadResult AssetReader::Read(const std::string& text, const std::string& key,
                                  const std::string& shown) const {
    AssetReadResult r;
    if (IsImageFile(shown)) {
        auto sprite = std::make_shared<SpriteAsset>();
        sprite->texture = key;
        sprite->key = key;
        r.asset = sprite;
        return r;
    }
    auto asText = [&] {
        auto t = std::make_shared<TextAsset>();
        t->key = key;
        t->text = text;
        r.asset = t;
        return r;
    };
    if (!EndsWith(shown, ".json")) return asText();

    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        r.errors.push_back(shown + ": not valid JSON (" + e.what() + ")");
        return r;
    }
    // JSON that is not an object, or has no "kind", is loaded as plain text and is no error.
    auto kind = doc.is_object() ? doc.find("kind") : doc.end();
    if (!doc.is_object() || kind == doc.end()) return asText();

    // Writes its errors and asset keys straight into r, and borrows doc until its work is done.
    Reading reading(types_, templates_, shown, r);
    std::shared_ptr<Asset> asset;
    std::string k = kind->is_string() ? kind->get<std::string>() : "";
    if (k == "template") {
        auto t = std::make_shared<TemplateAsset>();
        t->root = reading.Template(doc);
        asset = t;
    } else if (k == "scene") {
        auto s = std::make_shared<SceneAsset>();
        s->roots = reading.Scene(doc);
        asset = s;
    } else if (k == "material") {
        asset = reading.Record<MaterialAsset>(doc);
    } else if (k == "sprite") {
        asset = reading.Record<SpriteAsset>(doc);
    } else {
        r.errors.push_back(shown + ": /kind: expected \"template\", \"scene\", \"material\" or \"sprite\"");
    }
    // Guards the lines below: asset is null only for an unknown kind, which has added an error,
    // and a null template root comes with one too. The asset keys found so far are still returned.
    if (!r.errors.empty()) return r;
    asset->key = key;
    r.asset = std::move(asset);
    return r;
}

}  // namespace qe
