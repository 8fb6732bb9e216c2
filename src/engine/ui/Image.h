#pragma once
// Sprite and texture images.
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"

namespace qe {

struct Texture;

/// Sliced keeps the sprite's border unstretched (nine pieces); Filled shows a part of the image.
enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

/// A sprite (by asset key) tinted by its colour; a filled image shows only `fillAmount` of itself.
class Image : public Graphic {
public:
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Where filling starts: 0 left / bottom (radial: bottom, then clockwise through the sides).
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    /// Rounds the corners of a simple image by this many canvas units (0: square).
    float cornerRadius = 0;

    float FillAmount() const { return fillAmount_; }
    /// Clamped to 0..1.
    void SetFillAmount(float v) { fillAmount_ = Clamp01(v); }

private:
    float fillAmount_ = 1;
};

/// A texture shown through a UV rectangle (0..1, origin bottom-left).
class RawImage : public Graphic {
public:
    std::string texture;
    /// A texture made at run time (a download); drawn instead of `texture` while set.
    std::shared_ptr<Texture> liveTexture;
    Vec4 uvRect{0, 0, 1, 1};  ///< x, y, width, height
};

}  // namespace qe
