#include "engine/scene/animated_sprite.h"

#include "engine/gfx/renderer.h"

namespace eng {

AnimatedSprite::AnimatedSprite(std::string name, SpriteFramesPtr f) : Node(std::move(name)), frames(std::move(f)) {}

void AnimatedSprite::play(const std::string& name) {
    if (name == current_ && playing_) return;
    if (name != current_) {
        current_ = name;
        frame_ = 0;
        elapsed_ = 0;
    } else if (frames && frames->has(name)) {
        // Replaying a finished one-shot animation starts it over.
        const Animation& a = frames->animations.at(name);
        if (!a.loop && frame_ >= int(a.frames.size()) - 1) {
            frame_ = 0;
            elapsed_ = 0;
        }
    }
    playing_ = true;
}

void AnimatedSprite::update(double dt) {
    if (!playing_ || !frames) return;
    auto it = frames->animations.find(current_);
    if (it == frames->animations.end() || it->second.frames.empty() || it->second.fps <= 0) return;
    const Animation& a = it->second;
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
    if (!frames) return {g.x, g.y, 0, 0};
    auto it = frames->animations.find(current_);
    if (it == frames->animations.end() || it->second.frames.empty()) return {g.x, g.y, 0, 0};
    const ImagePtr& img = it->second.frames[std::min<size_t>(frame_, it->second.frames.size() - 1)];
    float w = img->width() * scale, h = img->height() * scale;
    return {g.x - w / 2, g.y - h / 2, w, h};
}

void AnimatedSprite::draw(Renderer& r) {
    if (!frames) return;
    auto it = frames->animations.find(current_);
    if (it == frames->animations.end() || it->second.frames.empty()) return;
    const ImagePtr& img = it->second.frames[std::min<size_t>(frame_, it->second.frames.size() - 1)];
    if (img) r.drawImage(*img, globalBounds(), modulate, flipH);
}

}  // namespace eng
