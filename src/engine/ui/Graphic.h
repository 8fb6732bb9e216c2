#pragma once
// Something a canvas draws and the UI ray cast can hit.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qe {

class RectTransform;

class Graphic : public Component {
public:
    Color color;
    /// Takes part in the UI ray cast (and so blocks what lies below it).
    bool raycastTarget = true;
    /// Material asset key for the front end; empty for the plain one (a grey one greys a disabled button
    /// out).
    std::string material;
    /// Colour a selectable puts on its target graphic for its state; white when none drives it.
    Color tint;
    /// Alpha a toggle or a cross-fade puts on top of the colour.
    float fadeAlpha = 1;

    /// False for surfaces that only take clicks.
    virtual bool Draws() const { return true; }
    RectTransform* rectTransform() const;
    /// Colour as drawn: colour × tint, alpha × fade.
    Color DrawColor() const;
};

/// Draws nothing and takes clicks: a full-rectangle hit area.
class ClickSurface : public Graphic {
public:
    bool Draws() const override { return false; }
};

}  // namespace qe
