#pragma once
// The game-services client's own views, drawn over the current scene: the leaderboard as a
// ranked table (the current player's row picked out) and the achievements with their
// localised names, progress and unlocked state. The close button or the back key closes
// it. The object is named "VistaMarcadores" or "VistaLogros".
#include "platform/Behaviour.hpp"

#include <string>
#include <vector>

namespace lb {

class LocalGameServices;

class ServicesView final : public Behaviour {
public:
    // An empty leaderboard identifier opens the achievements.
    static ServicesView* Open(LocalGameServices& services, const std::string& leaderboard);
    // The open view of the active scene, or null.
    static ServicesView* Find();

    std::string_view TypeName() const override { return "ServicesView"; }
    void Update() override;
    void Close();

    bool isLeaderboard() const { return leaderboard_; }
    // The rows as shown, one string per row with its cells joined by " | " (tests read them).
    const std::vector<std::string>& rows() const { return rows_; }

    // What the view calls an achievement constant in the device language.
    static std::string AchievementTitle(const std::string& constantName);

private:
    bool leaderboard_ = false;
    bool closing_ = false;
    std::vector<std::string> rows_;
};

} // namespace lb
