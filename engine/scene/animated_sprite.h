#pragma once
// A sprite that plays named frame animations, centred on its position.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/gfx/image.h"

namespace eng {

struct Animation {
    std::vector<ImagePtr> frames;
    double fps = 8;
    bool loop = true;
};

struct SpriteFrames {
    std::map<std::string, Animation> animations;
    bool has(const std::string& name) const { return animations.count(name) != 0; }
};
using SpriteFramesPtr = std::shared_ptr<const SpriteFrames>;

class AnimatedSprite : public Node {
public:
    explicit AnimatedSprite(std::string name = "AnimatedSprite", SpriteFramesPtr frames = nullptr);

    SpriteFramesPtr frames;
    float scale = 1;
    bool flipH = false;
    Color modulate;
    double speedScale = 1;

    // Asking for the animation that is already playing lets it run on.
    void play(const std::string& name);
    void stop();
    bool isPlaying() const { return playing_; }
    const std::string& animation() const { return current_; }
    int frame() const { return frame_; }
    // A non-looping animation reports once when its last frame has shown its time.
    Signal<> animationFinished;

    const char* typeName() const override { return "AnimatedSprite"; }
    void update(double dt) override;
    void draw(Renderer& r) override;
    Rect globalBounds() const;

private:
    // The playing animation, found once per name and frame set rather than by name every frame.
    const Animation* current() const;

    mutable const Animation* anim_ = nullptr;
    mutable SpriteFramesPtr animFrames_;  // held, so a new set can never reuse its address
    std::string current_;
    int frame_ = 0;
    double elapsed_ = 0;
    bool playing_ = false;
};

}  // namespace eng
