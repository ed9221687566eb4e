#pragma once
// The on-screen house advert: a full-screen card over everything. An interstitial offers
// its close button after a few seconds; a rewarded video counts down and grants the reward
// only when the countdown runs to the end. Cards live in the persistent scene so a scene
// load right after Show does not cut them.
#include "platform/Behaviour.hpp"

#include <functional>
#include <string>

namespace lb {

class Text;
class GameObject;

class AdCard final : public Behaviour {
public:
    enum class Kind { Interstitial, Rewarded };
    static AdCard* Open(Kind kind, std::function<void()> onFinished, std::function<void()> onClosedEarly);

    void Update() override;
    // Like a phone's full-screen advert, the card holds the game under it: no game time
    // passes and nothing sounds until it goes.
    void OnDestroy() override;
    void Close();
    float remaining() const { return remaining_; }

private:
    Kind kind_ = Kind::Interstitial;
    float remaining_ = 0;
    bool finished_ = false;
    bool holding_ = false;
    std::function<void()> onFinished_, onClosedEarly_;
    Text* countdown_ = nullptr;
    GameObject* closeButton_ = nullptr;
};

} // namespace lb
