/*
 * Keeps one channel per name, each with its observers and a count of the posts now running on it.
 * Removing an observer only marks its entry, and entries are erased by a later sweep that holds
 * off while that channel is posting. This lets handlers add, remove or post again from inside a
 * post without shifting the entries it is walking.
 */
#include "platform/NotificationCenter.hpp"

#include "platform/Component.hpp"
#include "platform/Engine.hpp"

#include <algorithm>

namespace lb {

NotificationCenter& NotificationCenter::Default() { return Engine::Current().notifications(); }

NotificationCenter::Channel* NotificationCenter::Find(std::string_view name) {
    for (auto& c : channels_)
        if (c.name == name) return &c;
    return nullptr;
}

const NotificationCenter::Channel* NotificationCenter::Find(std::string_view name) const {
    for (const auto& c : channels_)
        if (c.name == name) return &c;
    return nullptr;
}

// Erasing moves later observers down, so a running Post would skip some; its own call here, once
// the count is back to 0, does the sweep.
void NotificationCenter::Prune(Channel& c) {
    if (c.posting > 0) return;
    c.observers.erase(std::remove_if(c.observers.begin(), c.observers.end(),
                                     [](const Observer& o) { return o.removed || o.life.expired(); }),
                      c.observers.end());
}

void NotificationCenter::AddObserver(Component& observer, std::string name, Handler handler) {
    Channel* c = Find(name);
    if (!c) {
        channels_.push_back(Channel{std::move(name), {}, 0});
        c = &channels_.back();
    }
    // Duplicates are not checked: a component added twice under one name is called twice per post.
    c->observers.push_back(Observer{&observer, observer.LifeToken(), std::move(handler)});
}

void NotificationCenter::RemoveObserver(const Component& observer, std::string_view name) {
    if (Channel* c = Find(name)) {
        for (auto& o : c->observers)
            if (o.component == &observer) o.removed = true;
        Prune(*c);
    }
}

void NotificationCenter::RemoveObserver(const Component& observer) {
    // Emptied channels stay in the list, so the index a running Post holds still fits.
    for (auto& c : channels_) {
        for (auto& o : c.observers)
            if (o.component == &observer) o.removed = true;
        Prune(c);
    }
}

void NotificationCenter::Post(Component* sender, std::string_view name, const std::any& data) {
    // Look the channel up by index: an observer may register new names while we post.
    size_t index = channels_.size();
    for (size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].name == name) index = i;
    if (index == channels_.size()) return;
    const Notification n{sender, name, data};
    // A count, not a flag: a handler posting the same name takes it to 2, and the inner post's
    // return to 1 still blocks erasing.
    ++channels_[index].posting;
    // Observers added during the post are not called by it.
    const size_t count = channels_[index].observers.size();
    for (size_t i = 0; i < count; ++i) {
        Observer& o = channels_[index].observers[i];
        if (o.removed || o.life.expired()) continue;
        Handler h = o.handler; // the vector may grow while the handler runs
        h(n);
    }
    --channels_[index].posting;
    Prune(channels_[index]);
}

size_t NotificationCenter::ObserverCount(std::string_view name) const {
    const Channel* c = Find(name);
    if (!c) return 0;
    // Dead entries can linger until the next sweep, so the vector's size could be too high.
    return static_cast<size_t>(std::count_if(c->observers.begin(), c->observers.end(),
                                              [](const Observer& o) { return !o.removed && !o.life.expired(); }));
}

} // namespace lb
