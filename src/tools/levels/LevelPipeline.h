#pragma once
// Every shipped level from fixed seeds: generate the map, draw pedestrians, compile, solve, write.
#include <string>

struct MakeOptions {
    std::string modelDir;  ///< folder of LevelModel.tmx, PeopleModel.txt, Tutorial.tmx and the tile set
    std::string outDir;    ///< receives lv_<n>.json and solutions.json
    std::string workDir;   ///< scratch folder for the generated maps
    int from = 1, to = 500;
    int jobs = 1;
    bool progress = true;
};

struct CheckOptions {
    std::string dir;  ///< holds lv_1.json ... and solutions.json
    int from = 1, to = 500;
};

class LevelPipeline {
public:
    /// Writes the levels from..to; false (with messages on stderr) when a level could not be made.
    static bool Make(const MakeOptions& options);
    /// Checks the levels from..to; returns the number of faulty files, printing each fault.
    static int Check(const CheckOptions& options);
    static constexpr const char* kSolutionsFile = "solutions.json";
};
