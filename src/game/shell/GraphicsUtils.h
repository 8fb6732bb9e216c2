#pragma once
// Fixed render choices.

class GraphicsUtils {
public:
    static bool ShouldCloseShadow() { return false; }
    static bool ShouldAA() { return true; }
};
