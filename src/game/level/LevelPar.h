#pragma once
// Par of a level (the fewest swipes the solver found) and the stars a win earns against it.

class LevelPar {
public:
    static constexpr int kMaxStars = 3;
    static constexpr const char* kSolutionsFile = "levels/solutions.json";

    /// Three at par or better, two within half the slack the step budget leaves above par, one otherwise;
    /// 0 when the par is unknown (`par` <= 0).
    static int Stars(int steps, int par, int budget);
};
