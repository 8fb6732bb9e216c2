#pragma once
// The city's short loading screen: it covers the map while the ground and buildings arrive, then opens
// the city HUD and goes.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class BuildLoadingPanel : public qe::Component {
public:
    static constexpr float baseTime = 0.5f;
    static constexpr const char* kMainPanel = "BuildMainPanel";

    void OnStart() override;

private:
    qe::Routine Show();
};
