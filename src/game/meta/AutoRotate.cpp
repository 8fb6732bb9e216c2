/*
 * Adds a fixed step per frame, wrapping the angle at -360.
 */
#include "game/meta/AutoRotate.h"

#include "engine/core/Object.h"

void AutoRotate::Update() {
    m_euler.z += kStep;
    if (m_euler.z <= -360) m_euler.z += 360;
    transform().SetLocalEuler({0, 0, m_euler.z});
}
