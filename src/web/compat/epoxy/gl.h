// The desktop's GL loader header, answered in the browser by WebGL 2 through the GLES 3 headers.
#pragma once
#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() {
    return false;
}
