// Mesa's software rasterizer allocates from its JIT-compiled code and never frees some of it; the leak
// checker cannot tell those blocks from ours, so this binary (the only one that loads a GL driver) skips it.
// Address and undefined-behaviour checks stay on.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}
