#pragma once
// A balloon test effect: every child rises 150 units and fades to 0.2 over 3 s, then all are destroyed.
#include <queue>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class TestUI : public qe::Component {
public:
    static constexpr float balloonCostTime = 3.0f;
    static constexpr float balloonUpDis = 150.0f;
    static constexpr float kFadeTo = 0.2f;

    std::vector<qe::Ref<qe::Object>> baTra;
    /// Drawn when created; nothing reads them yet.
    std::queue<int> moveIndexs;

    void GetSonBalloon();
    void BalloonEffectMove();

    void OnCreate() override { GetSonBalloon(); }
    void OnStart() override { BalloonEffectMove(); }

private:
    qe::Routine DestroyAfterRise();
};
