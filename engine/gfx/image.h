#pragma once
// A picture in memory, RGBA8. Generated art is made of these; backends turn them into textures
// and keep them until the image changes (its version).
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/gfx/geometry.h"

namespace eng {

// Shared (ImagePtr) so that a drawer may keep one it is handed until it has drawn it.
class Image : public std::enable_shared_from_this<Image> {
public:
    Image() = default;
    Image(int w, int h, Color fill = {0, 0, 0, 0});

    int width() const { return w_; }
    int height() const { return h_; }
    bool empty() const { return w_ == 0 || h_ == 0; }

    Color at(int x, int y) const;
    void set(int x, int y, Color c);      // writes as is
    void blend(int x, int y, Color c);    // source-over
    // The whole picture, w×h. A compact image lends a copy kept per thread: it stays valid until
    // the same thread has asked four other compact images for theirs.
    const uint32_t* pixels() const;  // 0xAABBGGRR in memory order R,G,B,A
    uint32_t* pixels();              // for painting: a compact image becomes whole again

    // Sprite frames are mostly empty space around the creature. Keeps only the rectangle that
    // holds visible pixels, when that saves a quarter or more; the picture itself (at, pixels,
    // width, height) stays exactly the same.
    void compact();
    bool compacted() const { return compact_; }
    // Where the stored pixels sit, in the picture's own pixels; outside it all is transparent.
    struct Box {
        int x = 0, y = 0, w = 0, h = 0;
    };
    Box box() const { return compact_ ? box_ : Box{0, 0, w_, h_}; }
    const uint32_t* boxPixels() const { return px_.data(); }  // box().w × box().h, row by row
    size_t bytes() const { return px_.size() * sizeof(uint32_t); }

    // Pixel writes leave it alone (they come in bulk); whoever edits calls touch() when done, so a
    // texture cache knows to upload again.
    uint64_t version() const { return version_; }
    void touch() { version_ = nextVersion(); }
    uint64_t id() const { return id_; }

private:
    static uint64_t nextVersion();
    void makeWhole();
    int w_ = 0, h_ = 0;
    std::vector<uint32_t> px_;
    bool compact_ = false;
    Box box_;
    uint64_t id_ = nextVersion();
    uint64_t version_ = id_;
};

using ImagePtr = std::shared_ptr<const Image>;

// Named pictures shared by everything that draws them (an icon, a sprite frame), with a helper
// thread that makes pictures before they are asked for.
//
// Art depends on its name alone (it never draws from the game's random generator), so a picture
// made on the helper is the one the main thread would have made: a caller that finds nothing
// makes it itself, or first finish()es the job that would have made it. Jobs put with putNew, so
// a picture once handed out is never replaced by a twin.
//
// Memory is bounded: past the budget, the pictures that nothing else holds any more go first,
// least recently asked for first. A picture still shown stays, whatever the budget, and so does
// the one just put.
class ImageStore {
public:
    static constexpr size_t kDefaultBudget = size_t(16) << 20;

    ImageStore() = default;
    // A copy holds the same pictures (those made so far), budget and kept prefixes; no jobs.
    ImageStore(const ImageStore& other);
    ImageStore& operator=(const ImageStore& other);
    ~ImageStore();

    void put(const std::string& key, ImagePtr img);
    // The picture under key if there is one already, else img, now put.
    ImagePtr putNew(const std::string& key, ImagePtr img);
    // Pictures that only make sense together (the frames of one sprite) go and come back as one:
    // the budget drops a group whole or not at all, and getGroup() reads it whole, in put order.
    using Batch = std::vector<std::pair<std::string, ImagePtr>>;
    void putGroup(const std::string& group, const Batch& pictures);
    Batch getGroup(const std::string& group) const;
    ImagePtr get(const std::string& key) const;
    bool has(const std::string& key) const;
    size_t size() const;
    size_t bytes() const;  // pixel bytes held
    // How many pictures (or groups) were put by code outside a prepared job: those painted where
    // they were first needed, often inside a frame.
    uint64_t madeOutsideJobs() const;
    void setBudget(size_t bytes);
    size_t budget() const;
    // Pictures whose keys start with prefix are never dropped for the budget: a small, bounded set
    // any frame may need at once (icons), which a frame must not have to paint again.
    void keepAlways(std::string prefix);

    // Something made from a group's pictures (a sprite's frame set), remembered until the group
    // changes or the budget needs its pictures back; none otherwise.
    std::shared_ptr<const void> findMade(const std::string& group) const;
    void rememberMade(const std::string& group, std::shared_ptr<const void> made);

    // Runs job on the helper thread, unless a job of that name is queued or running already. The
    // job makes what frames will want, pictures it puts here (putNew, putGroup) or another
    // pure product kept by its caller (a music track); it must not touch game state.
    void prepare(const std::string& name, std::function<void(ImageStore&)> job);
    // The same for a job in steps, each a slice of its work, true once the job is done: the helper
    // and finish() run them all, runOne() one, so a thread that has frames to draw can spread a
    // large picture over the gaps between them. What a step makes shows only once it is put.
    void prepareSteps(const std::string& name, std::function<bool(ImageStore&)> step);
    // The job of that name has run when this returns: one still queued runs here and now, one
    // running is waited for; any other name returns at once, and so does the job's own name
    // inside the job (what it asks for, it makes).
    void finish(const std::string& name);
    void finishAll();
    // Runs the oldest queued job here, or one step of it; false when none is queued. A program
    // without threads (the browser's) makes its pictures with this between frames, a few at a time.
    bool runOne();
    // Names queued or running.
    size_t pending() const;

private:
    struct Entry {
        ImagePtr img;
        uint64_t used = 0;
        std::string group;  // empty: on its own
    };
    struct Job {
        std::string name;
        std::function<bool(ImageStore&)> step;  // true: done
    };
    void putLocked(const std::string& key, ImagePtr img);
    void eraseLocked(const std::string& key);
    void evictLocked(const std::string& spare);  // spare: the key or group just put
    bool keptLocked(const std::string& key) const;
    void helperLoop();
    // The whole job, or (oneStep) one step of it, put back first in the queue if more remain.
    void runJob(Job& job, std::unique_lock<std::mutex>& lock, bool oneStep = false);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::unordered_map<std::string, Entry> images_;
    std::unordered_map<std::string, std::vector<std::string>> groups_;  // group: its keys in put order
    mutable uint64_t clock_ = 0;
    size_t bytes_ = 0;
    uint64_t madeOutsideJobs_ = 0;
    size_t budget_ = kDefaultBudget;
    std::vector<std::string> kept_;  // prefixes never dropped
    struct Made {
        std::shared_ptr<const void> made;
        uint64_t generation = 0;  // the group's when it was made
    };
    std::unordered_map<std::string, Made> made_;
    std::unordered_map<std::string, uint64_t> generations_;  // group: moves when it changes

    std::deque<Job> queue_;
    std::unordered_map<std::string, bool> jobs_;  // names prepared: true while queued or running
    bool stopping_ = false;
    std::thread helper_;
};

}  // namespace eng
