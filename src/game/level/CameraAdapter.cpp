#include "game/level/CameraAdapter.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "game/level/LevelMgr.h"

void CameraAdapter::OnStart() {
    if (auto* cam = GetComponent<qe::Camera>()) {
        cam->fieldOfView = kFovy;
        cam->nearClip = kNear;
        cam->farClip = kFar;
    }
}

void CameraAdapter::Init(qe::Object* tCenter, qe::Object* tRightTop, qe::Object* tLeftBottom) {
    center_ = tCenter;
    rightTop_ = tRightTop;
    leftBottom_ = tLeftBottom;
    done_ = false;
    found_ = false;
    search_.Stop();
    search_ = StartRoutine(Search());
}

qe::Routine CameraAdapter::Search() {
    co_await qe::NextFrame();
    auto* cam = GetComponent<qe::Camera>();
    for (float dist = kStartDist; cam && center_ && rightTop_; dist -= 1) {
        if (dist < 0) {
            qe::Log::Error(kNotFound);
            break;
        }
        transform().SetRotation(LevelMgr::kFixedRotation());
        transform().SetPosition(center_->transform().Position() - dist * transform().Forward());
        float x = cam->WorldToViewport(rightTop_->transform().Position()).x;
        if (x >= kVPX && x <= kVPXMax) {
            FineTurn();
            found_ = true;
            break;
        }
        co_await qe::NextFrame();
    }
    done_ = true;
}

void CameraAdapter::FineTurn() {
    auto* cam = GetComponent<qe::Camera>();
    float a = cam->WorldToViewport(rightTop_->transform().Position()).x;
    float b = leftBottom_ ? cam->WorldToViewport(leftBottom_->transform().Position()).x : 0;
    transform().Translate({a > 1 - b ? kFineStep : -kFineStep, 0, 0});
}
