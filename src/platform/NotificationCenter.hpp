#pragma once
// The notification centre: observers register for a name; Post calls every observer of
// that name synchronously, in registration order, with the notification record. A name
// nobody registered reaches nobody; observers whose component was destroyed are dropped.
#include "platform/Object.hpp"

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lb {

class Component;

struct Notification {
    Component* sender = nullptr;
    std::string_view name; // the name posted; valid while the post lasts (copy it to keep it)
    const std::any& data;  // the payload posted, likewise: not copied, so a sender may reuse one
};

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    void AddObserver(Component& observer, std::string name, Handler handler);
    void RemoveObserver(const Component& observer, std::string_view name);
    void RemoveObserver(const Component& observer);
    void Post(Component* sender, std::string_view name, const std::any& data = std::any());
    size_t ObserverCount(std::string_view name) const;
    void Clear() { channels_.clear(); }

    // The running engine's centre.
    static NotificationCenter& Default();

private:
    struct Observer {
        const Component* component;
        std::weak_ptr<char> life;
        Handler handler;
        bool removed = false;
    };
    struct Channel {
        std::string name;
        std::vector<Observer> observers;
        int posting = 0;
    };
    Channel* Find(std::string_view name);
    const Channel* Find(std::string_view name) const;
    static void Prune(Channel& c);

    std::vector<Channel> channels_;
};

} // namespace lb
