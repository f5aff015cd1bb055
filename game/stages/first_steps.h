#pragma once
// 新手提示: a new player's first steps, told one at a time where they happen: deploy a hero, go
// exploring, go to a newly opened stage, let the assist panel use the potions, temper a hero at
// its level cap (the order a new player meets them in). Each hint shows while its moment holds and goes once it has done its work (or,
// for those that only inform, after a while); it is then remembered in a file of our own, so no
// hint is ever shown twice, across scenes and launches. The file goes through the one writer with
// the state of the frame it changed in.
#include <memory>
#include <string>
#include <vector>

#include "game/ui/guide_plate.h"

namespace game {

struct GameState;
class SaveFolder;

inline constexpr const char* kGuideFile = "guide.cfg";  // section "guide", key "seen": ids in order

// One hint of the chain. It shows while `when` holds, no other hint is showing and it has not been
// seen; it has been seen once `done` holds or, with `seconds` > 0, after that long shown. When
// several could show, the earlier in the list does.
struct GuideStep {
    const char* id;
    std::string (*text)(const GameState&);
    bool (*when)(const GameState&);
    bool (*done)(const GameState&, const std::vector<std::string>& panelsOpened);
    eng::Rect box;  // canvas px
    GuidePlate::Point point;
    float pointX;
    double seconds;
};
const std::vector<GuideStep>& guideSteps();

class NewPlayerGuide : public GuidePlate {
public:
    // folder: where the seen hints are kept; nullptr: the tree's Auto's, else nowhere.
    explicit NewPlayerGuide(GameState& state, SaveFolder* folder = nullptr);

    const std::vector<std::string>& seen() const { return seen_; }  // ids in the order they went
    const std::string& current() const { return current_; }         // the id shown, or empty

    const char* typeName() const override { return "新手提示"; }
    void onEnter() override;
    void update(double dt) override;

protected:
    void describeFields() override;

private:
    void load();
    void remember(const std::string& id);
    bool isSeen(const std::string& id) const;

    GameState& state_;
    SaveFolder* folder_;
    std::vector<std::string> seen_;
    std::string current_;
    int shown_ = -1;  // its place in guideSteps()
    double shownFor_ = 0;
    static constexpr int kScanFrames = 6;
    int scanIn_ = 0;
    std::vector<std::string> panels_;  // panels opened while the current hint shows
};

std::unique_ptr<NewPlayerGuide> build新手提示(GameState& state);

}  // namespace game
