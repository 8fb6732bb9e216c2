#pragma once
// A smoke emitter at one end of a car: it puffs when the car's smoke event names its end.
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/shell/EventMgr.h"

class Car;

class SmokeControl : public qe::Component {
public:
    static constexpr float kDelay = 0.05f;
    /// A puff's instance goes once its smoke has cleared.
    static constexpr float kPuffLife = 1.5f;
    static constexpr const char* kSmokeRes = "SmokeEffect";

    qe::Ref<Car> car;
    /// The end this emitter sits at (set in the template): the head when true.
    bool head = false;
    qe::RoutineHandle cor;
    std::shared_ptr<const qe::TemplateAsset> SmokeRes;

    void OnStart() override;
    void OnDestroy() override;

private:
    void BeginSmoke();
    qe::Routine LateSmoke();
    Car* FindCar() const;

    std::string eventKey_;
    EventMgr::allEvent listener_;
};
