#pragma once
// Fills the lot of a model map with walls, obstacles and cars pushed in through the wall openings, and writes
// each full enough lot as a new map file.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

class ProduceCarMap {
public:
    enum class ProduceType { SmallDown = 0, SmallRight, MiddleDown, MiddleRight, BigDown, BigRight };
    enum class PointUseType { UpToDown = 0, DownToUp, LeftToRight, RightToLeft };

    /// An opening of the wall: row `x`, column `y`; `limitValue` is the nearest obstacle's row or column in
    /// the lane seen from the opening, -1 when there is none.
    struct Point {
        int x = 0;
        int y = 0;
        PointUseType useType = PointUseType::UpToDown;
        int limitValue = -1;
    };

    static constexpr int kEmpty = 0;
    static constexpr int kHorWall = 40;
    static constexpr int kVerWall = 41;
    static constexpr int kObstacle = 49;
    static constexpr int kCarBase = 33;
    static constexpr int kCovered = -1;
    static constexpr int kLotTop = 41;
    static constexpr int kLotLeft = 10;
    static constexpr const char* saveTail = ".tmx";
    /// Walks in a row that end without a failure before the filling gives up.
    static constexpr int kMaxIdleWalks = 10000;

    int needMapNums = 10;
    int crowedRate = 80;
    int wrongProduceTimes = 500;
    int produceSmallSet = 70;
    int produceMiddleSet = 20;
    int produceBigSet = 10;
    int produceObstacleMinSet = 0;
    int produceObstacleMaxSet = 0;
    std::string levelFileName;
    int levelFileStartIndex = 0;
    int levelPeopleNums = 0;
    int emptyWall = 70;
    int minNeedCar = 50;
    int inWidth = 32;
    int inLength = 20;
    int outWidth = 90;
    int outLength = 40;
    int startPeopleIndex = 999;

    /// Folder that holds "DevRes/Data/"; the inputs are read and the maps written below it.
    std::string dataFolder = ".";
    uint32_t seed = 1;
    /// Pauses of the run in seconds (before the first map, between attempts); 0 skips them.
    double startWait = 0.02;
    double attemptWait = 0.01;
    /// Attempts after which the run gives up; 0 tries for ever.
    int maxAttempts = 0;

    /// Builds the paths and the grids; call after the settings are set.
    void Awake();
    /// The whole run: check the settings, read the inputs, write `needMapNums` maps. False when nothing could
    /// run.
    bool Start();

    bool CheckSet();
    /// Reads the model and the pedestrian layer; false when the model is unusable.
    bool ReadInputs();
    /// Takes the model text apart; false when it has no usable car layer.
    bool ParseModel();
    /// One map: true when it held enough cars and was written.
    bool ProduceAll();
    void ProduceWall();
    bool CanGetEmpty(int x, int y, bool hor);
    void ProduceObcatle();
    void ProduceCar();
    std::vector<Point> GetCanEnterPos() const;
    void TryProduce(const std::vector<Point>& points);
    bool CheckCanProduceCar(ProduceType type, int x, int y) const;
    void SetTypeCar(ProduceType type, int x, int y);
    void SaveFile();

    /// Draws uniformly from [a, b).
    int Random(int a, int b);
    static int CarLength(ProduceType type);
    static bool AlongRows(ProduceType type);

    std::vector<std::vector<int>> allState;
    std::vector<std::vector<int>> mapState;
    std::string path, peoplePath, savePath;
    std::string modelStr, contentStr, peopleStr, peopleContentStr;
    int saveIndex = 0;
    bool mustEmpty = false;
    int produceSmall = 0, produceMiddle = 0, produceBig = 100;
    int produceCarNums = 0;
    /// Names of the files written by this run.
    std::vector<std::string> written;

private:
    std::mt19937 rng_;
};
