/*
 * Removes a single observer by its position in the name's list and counts observers; an unknown
 * name or an id out of range changes nothing.
 */
#include "runtime/KPNotificationCenter.h"

void KPNotificationCenter::removeObserver(const std::string& name, int id) {
    auto it = observers_.find(name);
    if (it == observers_.end() || id < 0 || static_cast<std::size_t>(id) >= it->second.size())
        return;
    it->second.erase(it->second.begin() + id);
}

std::size_t KPNotificationCenter::getObserverCount(const std::string& name) const {
    auto it = observers_.find(name);
    return it == observers_.end() ? 0 : it->second.size();
}
