#pragma once
// How a level was lost: a pedestrian was hit, the time ran out, or the steps ran out.
enum class FailType { KillMan = 0, NoTime = 1, NoWalk = 2 };
