/*
 * Start checks the settings, splits the model into a grid of cells and a text with placeholders,
 * then repeats attempts until enough maps are made or the attempt limit is hit. Each attempt works
 * on mapState in a fixed order: walls with openings, obstacles, then cars that walk in from the
 * openings. A lot with enough cars is copied into allState and written through the placeholders,
 * and mapState is cleared for the next attempt. Awake must run first, as it sizes both grids and
 * seeds the one random generator, whose order of draws decides the maps.
 */
#include "tools/mapgen/ProduceCarMap.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"

namespace {

// Goes out at the Info level like Warning; only the colour differs. Start also uses it for the
// closing message of a successful run.
void Error(const std::string& text) {
    qe::Log::Info("<color=#FF4100>" + text + "</color>");
}
void Warning(const std::string& text) {
    qe::Log::Info("<color=#FEFF00>" + text + "</color>");
}

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// expanded again. An empty `from` must return early: it would match at each position and the loop
// would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Binary mode keeps the line ends as they are in the file, which matters because kEmptyPeopleLayer
// is matched with its \r\n. On failure `text` is left untouched.
bool ReadText(const std::string& file, std::string& text, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The text of an element the way a DOM's inner text reads it: every non-blank text node below it, in order.
std::string InnerText(const pugi::xml_node& node) {
    std::string out;
    for (pugi::xml_node n : node.children()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            std::string v = n.value();
            if (!Trim(v).empty()) out += v;
        } else if (n.type() == pugi::node_element) {
            out += InnerText(n);
        }
    }
    return out;
}

void Wait(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// The model's empty pedestrian layer, which the generated layers replace.
const char* kEmptyPeopleLayer =
    "<layer id=\"InsteadId\" name=\"people\" width=\"40\" height=\"90\">\r\n  <data encoding=\"csv\">\r\n  "
    "</data>\r\n </layer>";
// The model has to hold exactly this text. Otherwise nothing is replaced and SaveFile finds no
// placeholder for the car count.
const char* kStepProperty = "<property name=\"step\" type=\"int\" value=\"58\"/>";
const char* kStepPlaceholder = "<property name=\"step\" type=\"int\" value=\"--\"/>";

}  // namespace

// The upper end is excluded: Random(1, 5) gives 1 to 4. An empty or reversed range returns `a`
// without drawing, so it does not shift the later draws.
int ProduceCarMap::Random(int a, int b) {
    if (b <= a) return a;
    // Plain modulo keeps the draws the same on every standard library.
    return a + int(rng_() % uint32_t(b - a));
}

int ProduceCarMap::CarLength(ProduceType type) {
    switch (type) {
        case ProduceType::SmallDown:
        case ProduceType::SmallRight:
            return 3;
        case ProduceType::MiddleDown:
        case ProduceType::MiddleRight:
            return 4;
        default:
            return 5;
    }
}

// Relies on the enum alternating Down and Right, with Down on the even values. TryProduce builds
// types by the same rule, so a new size must be added as such a pair.
bool ProduceCarMap::AlongRows(ProduceType type) {
    return int(type) % 2 == 0;
}

// The "Width" settings count rows and the "Length" settings count columns. The grids get their
// size here, so changing those settings afterwards would leave them out of step.
void ProduceCarMap::Awake() {
    std::string data = dataFolder + "/DevRes/Data/";
    path = data + "LevelModel.tmx";
    peoplePath = data + "PeopleModel.txt";
    savePath = data + "NewMaps/";
    allState.assign(size_t(outWidth), std::vector<int>(size_t(outLength), 0));
    mapState.assign(size_t(inWidth), std::vector<int>(size_t(inLength), 0));
    saveIndex = levelFileStartIndex;
    rng_.seed(seed);
}

// Both checks run before the result is returned, so one start reports both mistakes. A sum below
// 100 is allowed: the remainder goes to the big cars.
bool ProduceCarMap::CheckSet() {
    bool ok = true;
    if (crowedRate > 100) {
        Error("车辆拥挤度不可过百");
        ok = false;
    }
    if (produceSmallSet + produceMiddleSet + produceBigSet > 100) {
        Error("生成车的概率总和大于100请重新设置");
        ok = false;
    }
    if (!ok) Error("配置有误生成失败，请重新设置配置后再启动");
    return ok;
}

bool ProduceCarMap::ReadInputs() {
    std::string error;
    if (!ReadText(path, modelStr, error)) {
        Error("读取模板文件失败:" + error);
        modelStr.clear();
    }
    if (!ReadText(peoplePath, peopleStr, error)) {
        Error("读取人模板文件失败:" + error);
        peopleStr.clear();
    }
    // Only the model is essential. Without the pedestrian file the run goes on with an empty
    // template, and SaveFile then puts nothing in place of the empty pedestrian layer.
    return !modelStr.empty();
}

bool ProduceCarMap::ParseModel() {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(modelStr.data(), modelStr.size());
    if (!parsed) {
        Error("模型地图无法解析:" + std::string(parsed.description()));
        return false;
    }
    contentStr.clear();
    for (pugi::xml_node child : doc.child("map").children()) {
        if (std::string(child.attribute("name").value()) != "cars") continue;
        contentStr = InnerText(child);
        // "++" marks the place where SaveFile puts the new grid, so the model must not use it
        // elsewhere. The same holds for the "--" of the step property.
        modelStr = ReplaceAll(modelStr, contentStr, "++");
    }
    contentStr = Trim(contentStr);
    modelStr = ReplaceAll(modelStr, kStepProperty, kStepPlaceholder);

    std::vector<int> values;
    std::stringstream in(contentStr);
    // Rows are separated by a line break after the comma, so an item may start with one; Trim
    // removes it before the conversion.
    for (std::string item; std::getline(in, item, ',');) {
        try {
            values.push_back(std::stoi(Trim(item)));
        } catch (const std::exception&) {
            Error("模型地图的车辆层有非数字的格子:" + item);
            return false;
        }
    }
    // With the default sizes this is 90 * 40 = 3600 cells. The copy below indexes by row and
    // column and needs exactly that many.
    if (values.size() != size_t(outWidth * outLength)) {
        Error("模型地图的车辆层应有" + std::to_string(outWidth * outLength) + "个格子,实有" +
              std::to_string(values.size()));
        return false;
    }
    // The cells come row by row: with 40 columns, the lot's first cell [41][10] is value 41 * 40 +
    // 10 = 1650.
    for (int r = 0; r < outWidth; ++r)
        for (int c = 0; c < outLength; ++c)
            allState[size_t(r)][size_t(c)] = values[size_t(r * outLength + c)];
    // Only the surroundings of the lot are kept from the model. The lot has to fit in the outer
    // grid: by default it takes rows 41 to 72 and columns 10 to 29.
    for (int r = kLotTop; r < kLotTop + inWidth; ++r)
        for (int c = kLotLeft; c < kLotLeft + inLength; ++c) allState[size_t(r)][size_t(c)] = kEmpty;
    return true;
}

bool ProduceCarMap::Start() {
    auto started = std::chrono::steady_clock::now();
    produceCarNums = 0;
    if (!CheckSet()) return false;
    // Running limits for one draw from 0 to 99: shares of 70, 20 and 10 make 0 to 69 small, 70 to
    // 89 middle and the rest big.
    produceSmall = produceSmallSet;
    produceMiddle = produceSmallSet + produceMiddleSet;
    produceBig = 100;
    if (!ReadInputs() || !ParseModel()) return false;
    Wait(startWait);
    int made = 0;
    for (int attempt = 1; made < needMapNums; ++attempt) {
        // Attempts count whether or not they gave a map. The false returned here can follow maps
        // that are already on disk and listed in `written`.
        if (maxAttempts > 0 && attempt > maxAttempts) {
            Error("尝试" + std::to_string(maxAttempts) + "次后仍未生成足够的关卡");
            return false;
        }
        if (ProduceAll()) ++made;
        if (made < needMapNums) Wait(attemptWait);
    }
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    Error("生成完成,耗时:" + qe::ToText(double(ms.count()) / 1000.0) + "秒");
    return true;
}

// Obstacles must be in place before the cars, because the openings record the nearest obstacle of
// their lane. The grid is cleared after a rejected lot as well, or its obstacles and cars would
// stay in the next one.
bool ProduceCarMap::ProduceAll() {
    ProduceWall();
    ProduceObcatle();
    ProduceCar();
    bool enough = produceCarNums >= minNeedCar;
    if (enough) SaveFile();
    for (auto& row : mapState) std::fill(row.begin(), row.end(), kEmpty);
    return enough;
}

void ProduceCarMap::ProduceWall() {
    int last = inLength - 1, bottom = inWidth - 1;
    // The corners are set before the sides, since CanGetEmpty looks at the previous cell and the
    // first cell of each side has a corner there.
    mapState[0][0] = mapState[0][size_t(last)] = kHorWall;
    mapState[size_t(bottom)][0] = mapState[size_t(bottom)][size_t(last)] = kHorWall;
    for (int row : {0, bottom})
        for (int c = 1; c < last; ++c)
            mapState[size_t(row)][size_t(c)] = CanGetEmpty(row, c, true) ? kEmpty : kHorWall;
    for (int col : {0, last})
        for (int r = 1; r < bottom; ++r)
            mapState[size_t(r)][size_t(col)] = CanGetEmpty(r, col, false) ? kEmpty : kVerWall;
}

// Decides the wall cells in rising order and keeps openings at least two cells wide, the width of
// a car. Starting an opening sets mustEmpty, which makes the next call open its cell without a
// draw. As no opening starts on a side's last cell, the flag is used up before the next side
// begins.
bool ProduceCarMap::CanGetEmpty(int x, int y, bool hor) {
    if (mustEmpty) {
        mustEmpty = false;
        return true;
    }
    // The comparison lets the limit itself through: with 70, the draws 0 to 70 open the cell and
    // 71 to 99 keep the wall.
    if (Random(0, 100) > emptyWall) return false;
    int prev = hor ? mapState[size_t(x)][size_t(y - 1)] : mapState[size_t(x - 1)][size_t(y)];
    bool secondToLast = hor ? y == inLength - 2 : x == inWidth - 2;
    // An opening never starts on the last cell before a corner: it could not be two cells wide.
    if (secondToLast && prev != kEmpty) return false;
    if (prev != kEmpty) mustEmpty = true;
    return true;
}

void ProduceCarMap::ProduceObcatle() {
    // The + 1 makes the maximum inclusive. Two draws may hit the same cell, so the lot can end up
    // with fewer than n obstacles.
    int n = Random(produceObstacleMinSet, produceObstacleMaxSet + 1);
    for (int i = 0; i < n; ++i) {
        int r = Random(1, inWidth - 1), c = Random(1, inLength - 1);
        mapState[size_t(r)][size_t(c)] = kObstacle;
    }
}

// Lists each pair of neighbouring open wall cells as a lane two cells wide, so an opening of three
// cells gives two overlapping lanes. A lane is named by its left column or its lower row, which
// matches the anchor cell of the cars. The order top, bottom, left, right matters, because
// TryProduce leaves out the first entry.
std::vector<ProduceCarMap::Point> ProduceCarMap::GetCanEnterPos() const {
    std::vector<Point> points;
    int rows = inWidth, cols = inLength;
    auto at = [&](int r, int c) { return mapState[size_t(r)][size_t(c)]; };
    // Scans inwards from the opening's side over both columns of the lane, so the first hit is the
    // obstacle that a car would meet first.
    auto obstacleInRows = [&](int c, bool fromTop) {
        for (int k = 1; k <= rows - 2; ++k) {
            int r = fromTop ? k : rows - 1 - k;
            if (at(r, c) == kObstacle || at(r, c + 1) == kObstacle) return r;
        }
        return -1;
    };
    auto obstacleInColumns = [&](int r, bool fromLeft) {
        for (int k = 1; k <= cols - 2; ++k) {
            int c = fromLeft ? k : cols - 1 - k;
            if (at(r - 1, c) == kObstacle || at(r, c) == kObstacle) return c;
        }
        return -1;
    };
    for (int c = 1; c <= cols - 3; ++c)
        if (at(0, c) == kEmpty && at(0, c + 1) == kEmpty)
            points.push_back({0, c, PointUseType::UpToDown, obstacleInRows(c, true)});
    for (int c = 1; c <= cols - 3; ++c)
        if (at(rows - 1, c) == kEmpty && at(rows - 1, c + 1) == kEmpty)
            points.push_back({rows - 1, c, PointUseType::DownToUp, obstacleInRows(c, false)});
    // Starts at 2 because the lane also covers row r - 1, and row 0 is the wall.
    for (int r = 2; r <= rows - 2; ++r)
        if (at(r - 1, 0) == kEmpty && at(r, 0) == kEmpty)
            points.push_back({r, 0, PointUseType::LeftToRight, obstacleInColumns(r, true)});
    for (int r = 2; r <= rows - 2; ++r)
        if (at(r - 1, cols - 1) == kEmpty && at(r, cols - 1) == kEmpty)
            points.push_back({r, cols - 1, PointUseType::RightToLeft, obstacleInColumns(r, false)});
    return points;
}

// While filling, kCovered keeps cars from overlapping. Afterwards it turns back into kEmpty, so
// the map holds one tile per car, at its anchor.
void ProduceCarMap::ProduceCar() {
    TryProduce(GetCanEnterPos());
    for (auto& row : mapState)
        for (int& v : row)
            if (v == kCovered) v = kEmpty;
}

// Each walk picks an opening and steps inwards, remembering the last position where the drawn car
// fitted. The first misfit ends the walk and places the remembered car, so cars stop against a
// wall, an obstacle or another car. A walk that gets through without a misfit places nothing. Each
// misfit counts as a failure, even when it places a car, and wrongProduceTimes limits their
// number.
void ProduceCarMap::TryProduce(const std::vector<Point>& points) {
    produceCarNums = 0;
    int failures = 0, idleWalks = 0;
    // The first opening is never drawn, so a lot with a single opening gets no cars.
    while (points.size() > 1 && failures < wrongProduceTimes) {
        // Lanes that run clear through the lot never fail; without this the filling would never end.
        if (idleWalks > kMaxIdleWalks) break;
        const Point& p = points[size_t(Random(1, int(points.size())))];
        bool vertical = p.useType == PointUseType::UpToDown || p.useType == PointUseType::DownToUp;
        // `to` is included in the walk: it is the obstacle's row or column, or the opposite wall
        // line when the lane has no obstacle.
        int from = 0, to = 0, step = 1;
        switch (p.useType) {
            case PointUseType::UpToDown:
                from = 1, to = p.limitValue == -1 ? inWidth - 1 : p.limitValue;
                break;
            case PointUseType::DownToUp:
                from = inWidth - 2, to = p.limitValue == -1 ? 0 : p.limitValue, step = -1;
                break;
            case PointUseType::LeftToRight:
                from = 1, to = p.limitValue == -1 ? inLength - 1 : p.limitValue;
                break;
            case PointUseType::RightToLeft:
                from = inLength - 2, to = p.limitValue == -1 ? 0 : p.limitValue, step = -1;
                break;
        }
        bool remembered = false;
        ProduceType keptType = ProduceType::SmallDown;
        int keptX = 0, keptY = 0;
        for (int pos = from; step > 0 ? pos <= to : pos >= to; pos += step) {
            // Size and crowding are drawn anew at each step, also when the step is then skipped. A
            // draw of 75 with limits 70 and 90 gives length 1, hence type 2 (MiddleDown) in a
            // vertical lane and 3 (MiddleRight) in a horizontal one.
            int d = Random(0, 100);
            int length = d < produceSmall ? 0 : (d < produceMiddle ? 1 : 2);
            auto type = ProduceType(length * 2 + (vertical ? 0 : 1));
            int f = Random(0, 100);
            // A skipped step neither tests nor fails, so the walk can pass a cell unchecked. A
            // rate of 80 skips the draws 81 to 99.
            if (f > crowedRate) continue;
            int x = vertical ? pos : p.x, y = vertical ? p.y : pos;
            if (CheckCanProduceCar(type, x, y)) {
                remembered = true;
                keptType = type, keptX = x, keptY = y;
                continue;
            }
            ++failures;
            if (remembered) SetTypeCar(keptType, keptX, keptY);
            // The increment after the loop turns this into 0, so only walks in a row without a
            // misfit add up.
            idleWalks = -1;
            break;
        }
        ++idleWalks;
    }
}

// (x, y) is the car's lowest row and leftmost column. A Down car of length 3 at (5, 4) covers rows
// 3 to 5 and columns 4 and 5; a Right car there covers rows 4 and 5 and columns 4 to 6. The range
// tests must come before the cells are read. They keep cars out of row 0, while open cells of the
// other wall lines may be covered.
bool ProduceCarMap::CheckCanProduceCar(ProduceType type, int x, int y) const {
    int len = CarLength(type);
    int top = 0, left = y, height = 2, width = 2;
    if (AlongRows(type)) {
        if (!(y + 1 < inLength && x - (len - 1) >= 1)) return false;
        top = x - (len - 1), height = len;
    } else {
        if (!(y + len - 1 < inLength && x - 1 >= 1)) return false;
        top = x - 1, width = len;
    }
    if (x >= inWidth || y < 0) return false;
    for (int r = top; r < top + height; ++r)
        for (int c = left; c < left + width; ++c)
            if (mapState[size_t(r)][size_t(c)] != kEmpty) return false;
    return true;
}

// Tests nothing itself: the same type and position must have passed CheckCanProduceCar with the
// grid unchanged since.
void ProduceCarMap::SetTypeCar(ProduceType type, int x, int y) {
    int len = CarLength(type);
    int top = AlongRows(type) ? x - (len - 1) : x - 1;
    int height = AlongRows(type) ? len : 2, width = AlongRows(type) ? 2 : len;
    for (int r = top; r < top + height; ++r)
        for (int c = y; c < y + width; ++c) mapState[size_t(r)][size_t(c)] = kCovered;
    // Written after the fill, which covers the anchor too. The tile carries the type: MiddleRight
    // is 33 + 3 = 36.
    mapState[size_t(x)][size_t(y)] = kCarBase + int(type);
    ++produceCarNums;
}

void ProduceCarMap::SaveFile() {
    std::string file = savePath + levelFileName + std::to_string(saveIndex) + saveTail;
    for (int r = 0; r < inWidth; ++r)
        for (int c = 0; c < inLength; ++c)
            allState[size_t(kLotTop + r)][size_t(kLotLeft + c)] = mapState[size_t(r)][size_t(c)];
    std::string cells;
    for (const auto& row : allState)
        for (int v : row) {
            if (!cells.empty()) cells += ',';
            cells += std::to_string(v);
        }
    std::string text = ReplaceAll(modelStr, "++", cells);
    text = ReplaceAll(text, "--", std::to_string(produceCarNums));
    // startPeopleIndex runs on from map to map, so the layers of one run get different ids. With
    // no pedestrians the empty layer is replaced by nothing.
    peopleContentStr.clear();
    for (int i = 0; i < levelPeopleNums; ++i)
        peopleContentStr += ReplaceAll(peopleStr, "InsteadId", std::to_string(startPeopleIndex++));
    text = ReplaceAll(text, kEmptyPeopleLayer, peopleContentStr);
    // The error code only keeps create_directories from throwing; a folder that could not be made
    // shows up as a failed stream below.
    std::error_code ec;
    std::filesystem::create_directories(savePath, ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        // saveIndex stays as it is, so the next map takes the same number.
        Error("写入关卡失败:" + file);
        return;
    }
    written.push_back(file);
    Warning("已生成关卡:" + std::to_string(saveIndex));
    ++saveIndex;
}
