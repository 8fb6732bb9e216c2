#pragma once
// The four layers of a scene's UI canvas, drawn in this order (later on top).
enum class UIType { Deep = 0, Main = 1, Panel = 2, Pop = 3 };
