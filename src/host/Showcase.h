#pragma once
// A small scene that shows what the front end draws (quillon --showcase):
// a ground, boxes throwing shadows, a puff of particles and a UI panel with Chinese text and a button.
namespace qe {
class World;
class Object;
}  // namespace qe

namespace showcase {

/// Builds the showcase into `world` (camera, light, ground, boxes, UI); returns its root.
qe::Object* Build(qe::World& world);

/// The heavier scene the frame-time benchmark draws: 60 car-sized boxes, 200 walls and a full-screen UI.
qe::Object* BuildBusy(qe::World& world);

}  // namespace showcase
