#pragma once
// The UI's component types and their template fields.
namespace qe {

class TypeRegistry;

/// Canvas, RectTransform, images, text, controls, groups and the scroll view, by their type names.
void RegisterUITypes(TypeRegistry& types);

}  // namespace qe
