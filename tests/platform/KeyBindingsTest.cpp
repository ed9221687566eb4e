/*
 * Checks how physical keys and pad buttons turn into the keys the game reads, and how players'
 * changes to that mapping are accepted, refused, saved and loaded. The game keeps reading each
 * action's default key, so a remapped physical key is expected to yield that default key. Most
 * tests drive a KeyBindings object directly and compare its translations as sorted lists. The last
 * one goes through Input, where a queued key takes effect at the next BeginFrame.
 */
#include "platform/Input.hpp"
#include "platform/KeyBindings.hpp"
#include "platform/Preferences.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace lb;

namespace {

// Copies only the entries Translate reports as written, then sorts them, so the order of
// translation does not matter but a key given twice would still fail the comparison.
std::vector<Key> Keys(const KeyBindings& b, Key physical) {
    Key out[3];
    const int n = b.Translate(physical, out);
    std::vector<Key> v(out, out + n);
    std::sort(v.begin(), v.end());
    return v;
}
// Lets the expectations list the physical key first and still match what Keys returns.
std::vector<Key> Sorted(std::vector<Key> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(KeyBindings, DefaultsKeepTheKeysEveryPlayerKnows) {
    const KeyBindings b;
    struct Case {
        Key physical;
        std::vector<Key> game;
    };
    const Case cases[] = {
        {Key::A, {Key::A}},           {Key::D, {Key::D}},
        {Key::Space, {Key::Space}},   {Key::J, {Key::J}},
        {Key::Escape, {Key::Escape}}, {Key::Left, {Key::Left, Key::A}},
        {Key::Right, {Key::Right, Key::D}}, {Key::Up, {Key::Up, Key::Space}},
        {Key::LeftCtrl, {Key::LeftCtrl, Key::J}}, {Key::Return, {Key::Return}},
        {Key::W, {Key::W}},           {Key::Q, {Key::Q}},
    };
    for (const Case& c : cases) EXPECT_EQ(Keys(b, c.physical), Sorted(c.game)) << KeyName(c.physical);
}

TEST(KeyBindings, ARemappedActionMovesToItsNewKeyAndLeavesTheOldOne) {
    KeyBindings b;
    ASSERT_EQ(b.BindKey(PlayerAction::Jump, Key::W), KeyBindings::Result::Bound);
    ASSERT_EQ(b.BindKey(PlayerAction::Left, Key::Q), KeyBindings::Result::Bound);
    ASSERT_EQ(b.BindKey(PlayerAction::Pause, Key::P), KeyBindings::Result::Bound);
    // W carries no action by default and passes as itself; bound to Jump it also yields Space, the
    // key the game reads for jumping.
    EXPECT_EQ(Keys(b, Key::W), Sorted({Key::W, Key::Space}));
    EXPECT_TRUE(Keys(b, Key::Space).empty()); // the old jump key no longer jumps
    EXPECT_EQ(Keys(b, Key::Q), Sorted({Key::Q, Key::A}));
    EXPECT_TRUE(Keys(b, Key::A).empty()); // nor does A move left
    EXPECT_EQ(Keys(b, Key::Left), Sorted({Key::Left, Key::A})); // the arrows stay
    EXPECT_EQ(Keys(b, Key::P), Sorted({Key::P, Key::Escape}));
    EXPECT_EQ(Keys(b, Key::Escape), Sorted({Key::Escape})); // still the back key
}

TEST(KeyBindings, ConflictsAreRefusedAndNameTheActionInTheWay) {
    struct Case {
        PlayerAction action;
        Key key;
        KeyBindings::Result result;
        // Count stands for no action in the way.
        PlayerAction conflict;
    };
    const Case cases[] = {
        {PlayerAction::Jump, Key::J, KeyBindings::Result::InUse, PlayerAction::Shoot},
        {PlayerAction::Jump, Key::Left, KeyBindings::Result::InUse, PlayerAction::Left}, // a fixed key
        {PlayerAction::Shoot, Key::Escape, KeyBindings::Result::InUse, PlayerAction::Pause},
        {PlayerAction::Jump, Key::Return, KeyBindings::Result::Reserved, PlayerAction::Count},
        {PlayerAction::Jump, Key::Backspace, KeyBindings::Result::Reserved, PlayerAction::Count},
        {PlayerAction::Jump, Key::Space, KeyBindings::Result::Bound, PlayerAction::Count}, // its own key
        {PlayerAction::Jump, Key::Up, KeyBindings::Result::Bound, PlayerAction::Count},    // its own fixed key
    };
    for (const Case& c : cases) {
        // Fresh bindings for each row, so one that succeeds cannot cause a conflict in the next.
        KeyBindings b;
        PlayerAction conflict = PlayerAction::Count;
        EXPECT_EQ(b.BindKey(c.action, c.key, &conflict), c.result) << KeyName(c.key);
        EXPECT_EQ(conflict, c.conflict) << KeyName(c.key);
        // A refused change must leave the action on the key it had.
        if (c.result != KeyBindings::Result::Bound) {
            EXPECT_EQ(b.key(c.action), KeyBindings::DefaultKey(c.action));
        }
    }
    KeyBindings b;
    PlayerAction conflict = PlayerAction::Count;
    EXPECT_EQ(b.BindButton(PlayerAction::Jump, PadButton::X, &conflict), KeyBindings::Result::InUse);
    EXPECT_EQ(conflict, PlayerAction::Shoot);
    EXPECT_EQ(b.BindButton(PlayerAction::Jump, PadButton::B), KeyBindings::Result::Bound);
    EXPECT_EQ(b.ActionOfButton(PadButton::B), PlayerAction::Jump);
    // Moving Jump to B leaves A with no action at all, so the lookup comes back empty.
    EXPECT_FALSE(b.ActionOfButton(PadButton::A));
    b.ResetToDefaults();
    EXPECT_EQ(b.ActionOfButton(PadButton::A), PlayerAction::Jump);
}

TEST(KeyBindings, SavedBindingsComeBackWholeAndABrokenSetGivesTheDefaults) {
    Preferences prefs;
    KeyBindings saved;
    // A swap needs a free key on the way, as a player would do it.
    ASSERT_EQ(saved.BindKey(PlayerAction::Jump, Key::K), KeyBindings::Result::Bound);
    ASSERT_EQ(saved.BindKey(PlayerAction::Shoot, Key::Space), KeyBindings::Result::Bound);
    // J is free only because Shoot has just moved to Space, which Jump gave up by going to K.
    ASSERT_EQ(saved.BindKey(PlayerAction::Jump, Key::J), KeyBindings::Result::Bound);
    saved.Save(prefs);
    KeyBindings loaded;
    loaded.Load(prefs);
    EXPECT_EQ(loaded.key(PlayerAction::Jump), Key::J);
    EXPECT_EQ(loaded.key(PlayerAction::Shoot), Key::Space);

    // Jump is already saved on J, so the whole set is dropped: Shoot also returns to its default,
    // although its own entry is valid.
    prefs.SetString("KeyLeft", "J"); // a hand edit that binds J twice
    loaded.Load(prefs);
    for (int i = 0; i < kPlayerActionCount; ++i)
        EXPECT_EQ(loaded.key(static_cast<PlayerAction>(i)), KeyBindings::DefaultKey(static_cast<PlayerAction>(i)));
    // The saved swap is still in the preferences. With Left back on A nothing clashes, so Jump
    // keeps J.
    prefs.SetString("KeyLeft", "NoSuchKey"); // unknown: that action keeps its default
    loaded.Load(prefs);
    EXPECT_EQ(loaded.key(PlayerAction::Left), Key::A);
    EXPECT_EQ(loaded.key(PlayerAction::Jump), Key::J);
}

TEST(KeyBindings, InputQueuesAScriptedKeyAsItsBindingsSay) {
    Input in;
    ASSERT_EQ(in.bindings().BindKey(PlayerAction::Jump, Key::W), KeyBindings::Result::Bound);
    in.QueuePhysicalKey(Key::W, true);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyDown(Key::Space));
    in.QueuePhysicalKey(Key::W, false);
    // Space has no action now, so pressing it adds nothing. If it still passed as itself, the
    // game's Space would end the frame held instead of released by W.
    in.QueuePhysicalKey(Key::Space, true);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyUp(Key::Space));
    EXPECT_FALSE(in.GetKey(Key::Space));
}

} // namespace
