#include "world/MoveAbleManager.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/base/Array.h"
#include "engine/scene/Node.h"
#include "model/Building.h"
#include "model/FeedAnimalConfig.h"
#include "model/GameConfig.h"
#include "model/Player.h"
#include "model/SystemConfig.h"
#include "platform/HelperFunctions.h"
#include "state/GameData.h"
#include "world/GameMapUtil.h"
#include "world/MapFigure.h"

namespace {

constexpr int kOrderBoardId = 1009;
// Move modes: walking, running.
constexpr int kWalkMode = 1;
constexpr int kRunMode = 2;
constexpr int kPoultry = 1;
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
    if (movers_) {
        movers_->removeObject(node);
        ++removals_;
    }
}

void MoveAbleManager::removeAllMoveAnimal() {
    if (!movers_)
        return;
    movers_->removeAllObjects();
    movers_ = nullptr;
    ++removals_;
}

std::vector<engine::RefPtr<engine::Node>> MoveAbleManager::snapshot() const {
    std::vector<engine::RefPtr<engine::Node>> nodes;
    if (!movers_)
        return nodes;
    nodes.reserve(movers_->count());
    for (std::size_t i = 0; i < movers_->count(); ++i) {
        if (auto* node = dynamic_cast<engine::Node*>(movers_->objectAtIndex(i)))
            nodes.emplace_back(node);
    }
    return nodes;
}

bool MoveAbleManager::stillListed(engine::Node* node, unsigned removalsBefore) const {
    if (removals_ == removalsBefore)
        return true;
    return movers_ && movers_->containsObject(node);
}

void MoveAbleManager::tick(float seconds) {
    if (GameData::getInstance()->isSwitchingFarms)
        return;
    // The visitor step and the wild animals' spawns come with the movers.
    const unsigned removals = removals_;
    for (const engine::RefPtr<engine::Node>& node : snapshot()) {
        // A figure's step may remove figures (a pet going with its house): those are not ticked.
        if (!stillListed(node.get(), removals))
            continue;
        if (auto* figure = dynamic_cast<MapFigure*>(node.get()))
            figure->tickFigure(seconds);
    }
}

bool MoveAbleManager::click(const engine::Point& screen) {
    if (!movers_)
        return false;
    const engine::Point map = GameMapUtil::screenPositionToMapLocation(screen);
    const bool visiting = GameData::getInstance()->isInVisit();
    const unsigned removals = removals_;
    for (const engine::RefPtr<engine::Node>& node : snapshot()) {
        if (!stillListed(node.get(), removals) || !node->boundingBox().containsPoint(map))
            continue;
        auto* figure = dynamic_cast<MapFigure*>(node.get());
        if (figure && figure->clickFigure(visiting))
            return true;
    }
    return false;
}

float MoveAbleManager::needTimeToMove(int kind, const engine::Point& from, const engine::Point& to,
                                      int mode) {
    const double dx = static_cast<double>(to.x) - static_cast<double>(from.x);
    const double dy = static_cast<double>(to.y) - static_cast<double>(from.y);
    const double distance = std::sqrt(dx * dx + dy * dy);
    double base = 0;
    if (mode == kWalkMode)
        base = distance * (1.0 / 128);
    else if (mode == kRunMode)
        base = distance * (1.0 / 64) * 0.5;
    else
        base = distance * (1.0 / 64) * 0.2;
    FeedAnimalConfig* row = GameConfig::getRow<FeedAnimalConfig>(kind);
    const double factor = row && row->type != kPoultry ? 0.5 : 1.0;
    return static_cast<float>((base + base) * factor);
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
