#include "world/MoveAbleManager.h"

#include <cstdlib>
#include <string>

#include "engine/base/Array.h"
#include "engine/scene/Node.h"
#include "model/Building.h"
#include "model/Player.h"
#include "model/SystemConfig.h"
#include "platform/HelperFunctions.h"
#include "state/GameData.h"
#include "world/GameMapUtil.h"

namespace {

constexpr int kOrderBoardId = 1009;
// The cart stands beside its order board.
const engine::Point kCartHomeOffset(2, 1);

// Each ";" entry of a settings text split at ":" into decimal numbers; entries with fewer than
// `fields` parts are skipped.
std::vector<std::vector<float>> numberEntries(const std::string& text, std::size_t fields) {
    std::vector<std::vector<float>> out;
    for (const std::string& entry : velquorn_split(text, ";")) {
        std::vector<std::string> parts = velquorn_split(entry, ":");
        if (parts.size() < fields)
            continue;
        std::vector<float> numbers;
        for (std::size_t i = 0; i < fields; ++i)
            numbers.push_back(static_cast<float>(std::strtod(parts[i].c_str(), nullptr)));
        out.push_back(std::move(numbers));
    }
    return out;
}

}  // namespace

MoveAbleManager::MoveAbleManager() = default;
MoveAbleManager::~MoveAbleManager() = default;

void MoveAbleManager::addMoveAnimal(engine::Node* node) {
    if (!movers_)
        movers_ = engine::Array::create();
    movers_->addObject(node);
}

void MoveAbleManager::removeMoveAnimal(engine::Node* node) {
    if (movers_)
        movers_->removeObject(node);
}

void MoveAbleManager::removeAllMoveAnimal() {
    if (!movers_)
        return;
    movers_->removeAllObjects();
    movers_ = nullptr;
}

engine::Point MoveAbleManager::getCarInitPosition() const {
    mox::Player* host = GameData::exists() ? GameData::getInstance()->getPlayer() : nullptr;
    Building* board = host ? host->getBuildByCid(kOrderBoardId) : nullptr;
    if (!board)
        return GameMapUtil::getTheCenterTilePoint();
    return engine::Point(static_cast<float>(board->tx), static_cast<float>(board->ty)) + kCartHomeOffset;
}

void MoveAbleManager::initRoadInfo() {
    if (!roads_.empty())
        return;
    SystemConfig* settings = GameData::getSystemConfig();
    if (!settings)
        return;
    constexpr std::size_t kRoadFields = 4;
    for (const std::vector<float>& road : numberEntries(settings->initRoadInfo, kRoadFields))
        roads_.emplace_back(road[0], road[1], road[2], road[3]);
}

bool MoveAbleManager::checkInRoad(const engine::Rect& rect) {
    initRoadInfo();
    for (const engine::Rect& road : roads_) {
        if (intersectsRect(road, rect))
            return true;
    }
    return false;
}

bool MoveAbleManager::checkInRoad(int x, int y, int w, int h) {
    return checkInRoad(engine::Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                                    static_cast<float>(h)));
}

bool MoveAbleManager::checkIsInSpecialArea(const engine::Rect& rect) {
    if (noBuildPoints_.empty()) {
        if (SystemConfig* settings = GameData::getSystemConfig()) {
            constexpr std::size_t kPointFields = 2;
            for (const std::vector<float>& point : numberEntries(settings->unplaceInfo, kPointFields))
                noBuildPoints_.emplace_back(point[0], point[1]);
        }
    }
    for (const engine::Point& point : noBuildPoints_) {
        if (rect.getMinX() <= point.x && point.x <= rect.getMaxX() && rect.getMinY() <= point.y &&
            point.y <= rect.getMaxY())
            return true;
    }
    return false;
}

bool MoveAbleManager::intersectsRect(const engine::Rect& a, const engine::Rect& b) {
    return a.overlapsStrictly(b);
}
