#pragma once
// Turns asset files into assets. JSON files carry a "kind":
//
//   {"kind": "template", "name": "Toast", "layer": "UI", "active": true,
//    "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"type": "Toast", "enabled": true, "fields": {"m_Text": "Bg/Text", "duration": 1.5}}],
//    "children": [{"name": "Bg", "children": [{"name": "Text"}]},
//                 {"template": "Assets/ui/Icon.json", "name": "Icon", "position": [10, 0, 0]}]}
//   {"kind": "scene", "objects": [ ...object nodes as above... ]}
//   {"kind": "material", "color": "#ff8000", "texture": "Assets/tex/car.png", "transparent": false, "shader":
//   "grey"}
//   {"kind": "sprite", "texture": "Assets/ui/atlas.png", "rect": [0, 0, 64, 64], "pivot": [0.5, 0.5],
//   "border": [4, 4, 4, 4]}
//
// An object node is either a plain node or a "template" instance: another template's tree, whose root the
// other members then change; there a component entry sets the fields of the root's component of that type
// (added when missing), and children are added after the template's. References are paths from the template's
// root
// ("Bg/Text", "." for the root itself); in a scene a path begins with a root object's name. Image files load
// as whole-image sprites; any other file (a JSON file without "kind" included) is text.
//
// Errors name the file and the JSON path: "assets/ui/Toast.json: /children/2/components/0/fields/color:
// expected a colour". A read with errors yields no asset; every error of the file is reported.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"

namespace qe {

struct AssetReadResult {
    std::shared_ptr<Asset> asset;        ///< null when there are errors
    std::vector<std::string> errors;     ///< "<file>: <json path>: <what>"
    std::vector<std::string> assetKeys;  ///< the keys its fields name
};

class AssetReader {
public:
    /// Where templates named inside a template come from; null and `error` set when one cannot be had.
    using TemplateSource =
        std::function<std::shared_ptr<const TemplateAsset>(const std::string& key, std::string& error)>;

    explicit AssetReader(const TypeRegistry& types = TypeRegistry::Global(), TemplateSource templates = {});

    /// Reads the file at `path`; `shown` names it in messages ("assets/ui/Toast.json").
    AssetReadResult ReadFile(const std::string& path, const std::string& key, const std::string& shown) const;
    /// Reads `text` as the contents of a file called `shown` (its extension decides how).
    AssetReadResult Read(const std::string& text, const std::string& key, const std::string& shown) const;

private:
    const TypeRegistry& types_;
    TemplateSource templates_;
};

/// True for file names the reader turns into sprites (".png", ".jpg", ".jpeg").
bool IsImageFile(std::string_view name);

}  // namespace qe
