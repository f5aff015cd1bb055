#pragma once
// A picture in memory, RGBA8. Generated art is made of these; backends turn them into textures
// and keep them until the image changes (its version).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/gfx/geometry.h"

namespace eng {

class Image {
public:
    Image() = default;
    Image(int w, int h, Color fill = {0, 0, 0, 0});

    int width() const { return w_; }
    int height() const { return h_; }
    bool empty() const { return w_ == 0 || h_ == 0; }

    Color at(int x, int y) const;
    void set(int x, int y, Color c);      // writes as is
    void blend(int x, int y, Color c);    // source-over
    const uint32_t* pixels() const { return px_.data(); }  // 0xAABBGGRR in memory order R,G,B,A
    uint32_t* pixels() { return px_.data(); }

    // Pixel writes leave it alone (they come in bulk); whoever edits calls touch() when done, so a
    // texture cache knows to upload again.
    uint64_t version() const { return version_; }
    void touch() { version_ = nextVersion(); }
    uint64_t id() const { return id_; }

private:
    static uint64_t nextVersion();
    int w_ = 0, h_ = 0;
    std::vector<uint32_t> px_;
    uint64_t id_ = nextVersion();
    uint64_t version_ = id_;
};

using ImagePtr = std::shared_ptr<const Image>;

// Named pictures shared by everything that draws them (an icon, a sprite frame).
class ImageStore {
public:
    void put(const std::string& key, ImagePtr img) { images_[key] = std::move(img); }
    ImagePtr get(const std::string& key) const {
        auto it = images_.find(key);
        return it == images_.end() ? nullptr : it->second;
    }
    bool has(const std::string& key) const { return images_.count(key) != 0; }
    size_t size() const { return images_.size(); }

private:
    std::unordered_map<std::string, ImagePtr> images_;
};

}  // namespace eng
