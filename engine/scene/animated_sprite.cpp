#include "engine/scene/animated_sprite.h"

#include <typeinfo>

#include "engine/gfx/renderer.h"

namespace eng {

AnimatedSprite::AnimatedSprite(std::string name, SpriteFramesPtr f) : Node(std::move(name)), frames(std::move(f)) {}

const Animation* AnimatedSprite::current() const {
    const SpriteFrames* f = frames.get();
    if (!f) return nullptr;
    if (anim_ && animFrames_.get() == f) return anim_;
    // Only a found animation is kept: one added to the set later is still found.
    auto it = f->animations.find(current_);
    anim_ = it == f->animations.end() ? nullptr : &it->second;
    animFrames_ = frames;
    return anim_;
}

void AnimatedSprite::play(const std::string& name) {
    if (name == current_ && playing_) return;
    if (name != current_) {
        current_ = name;
        anim_ = nullptr;
        frame_ = 0;
        elapsed_ = 0;
    } else if (const Animation* a = current()) {
        // Replaying a finished one-shot animation starts it over.
        if (!a->loop && frame_ >= int(a->frames.size()) - 1) {
            frame_ = 0;
            elapsed_ = 0;
        }
    }
    playing_ = true;
    setHasWork(kUpdateWork, true);
}

void AnimatedSprite::stop() { playing_ = false; }

void AnimatedSprite::update(double dt) {
    if (!playing_) {
        // A plain sprite that is not playing has nothing to do until play(); a kind that adds its
        // own update keeps being called.
        if (typeid(*this) == typeid(AnimatedSprite)) setHasWork(kUpdateWork, false);
        return;
    }
    const Animation* found = current();
    if (!found || found->frames.empty() || found->fps <= 0) return;
    const Animation& a = *found;
    elapsed_ += dt * speedScale;
    double frameTime = 1.0 / a.fps;
    while (elapsed_ >= frameTime && playing_) {
        elapsed_ -= frameTime;
        if (frame_ + 1 < int(a.frames.size())) {
            ++frame_;
        } else if (a.loop) {
            frame_ = 0;
        } else {
            playing_ = false;
            elapsed_ = 0;
            animationFinished.emit();
        }
    }
}

Rect AnimatedSprite::globalBounds() const {
    Vec2 g = globalPosition();
    const Animation* a = current();
    if (!a || a->frames.empty()) return {g.x, g.y, 0, 0};
    const ImagePtr& img = a->frames[std::min<size_t>(frame_, a->frames.size() - 1)];
    float w = img->width() * scale, h = img->height() * scale;
    return {g.x - w / 2, g.y - h / 2, w, h};
}

void AnimatedSprite::draw(Renderer& r) {
    const Animation* a = current();
    if (!a || a->frames.empty()) return;
    const ImagePtr& img = a->frames[std::min<size_t>(frame_, a->frames.size() - 1)];
    if (img) r.drawImage(*img, globalBounds(), modulate, flipH);
}

}  // namespace eng
