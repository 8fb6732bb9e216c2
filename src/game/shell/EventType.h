#pragma once
// Names of the events on the game's event bus; each value equals its name.

struct EventType {
    static constexpr const char* WinPanlResetEvent = "WinPanlResetEvent";
    static constexpr const char* AllChipHideEvent = "AllChipHideEvent";
    static constexpr const char* AllChipShowEvent = "AllChipShowEvent";
    /// A car's smoke emitter listens to this name followed by the car's id.
    static constexpr const char* ShowSmokeEvent = "ShowSmokeEvent";
    static constexpr const char* ShowNewGuideEvent = "ShowNewGuideEvent";
    static constexpr const char* RefreshBuildMainCoinEvent = "RefreshBuildMainCoinEvent";
    static constexpr const char* RefreshControlCameraEvent = "RefreshControlCameraEvent";
};
