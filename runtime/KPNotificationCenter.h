#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The particle node's notifier: per name, a list of typed callbacks. A post reaches the callbacks of
// the name whose value type is the posted one.
class KPNotificationCenter {
public:
    template <typename T>
    using Callback = std::function<void(int id, T value)>;

    // Appends the callback; its id is its index in the name's list.
    template <typename T>
    int addObserver(const std::string& name, Callback<T> callback) {
        std::vector<std::any>& list = observers_[name];
        list.emplace_back(std::move(callback));
        return static_cast<int>(list.size()) - 1;
    }

    // Collects the matching callbacks first, then calls each with its id and the value.
    template <typename T>
    void postNotification(const std::string& name, T value) {
        auto it = observers_.find(name);
        if (it == observers_.end())
            return;
        std::vector<std::pair<int, Callback<T>>> due;
        for (std::size_t i = 0; i < it->second.size(); ++i) {
            if (const auto* callback = std::any_cast<Callback<T>>(&it->second[i]))
                due.emplace_back(static_cast<int>(i), *callback);
        }
        for (auto& [id, callback] : due)
            callback(id, value);
    }

    void removeObserver(const std::string& name) { observers_.erase(name); }
    // Ids above it shift down by one.
    void removeObserver(const std::string& name, int id);
    std::size_t getObserverCount(const std::string& name) const;

private:
    std::map<std::string, std::vector<std::any>> observers_;
};
