/*
 * Holds RGBA pictures, optionally cut down to their visible rectangle, and a keyed store that
 * shares them between threads under one mutex. Reading a compact picture whole expands it into a
 * small per-thread cache, while writing to it restores full storage first. In the store, a new
 * picture updates the byte total and then triggers eviction until the budget holds or nothing more
 * can go. Jobs wait in a queue for the helper or a calling thread, and run with the mutex released
 * so that they can put pictures themselves. Methods ending in Locked need the mutex already held.
 */
#include "engine/gfx/image.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace eng {

namespace {
thread_local const std::string* tRunningJob = nullptr;  // the job this thread is running
// Red lands in the lowest byte: r 0x11, g 0x22, b 0x33, a 0xFF gives 0xFF332211. The casts come
// before the shifts so that alpha never reaches the sign bit of an int.
uint32_t pack(Color c) {
    return uint32_t(c.r) | (uint32_t(c.g) << 8) | (uint32_t(c.b) << 16) | (uint32_t(c.a) << 24);
}

// Whole pictures of the compact images this thread asked for last: a few, so code comparing two
// pictures pixel by pixel does not expand one at every step.
struct Lent {
    // Only compared, never dereferenced, so it may outlive its image. The version beside it tells
    // apart a later image at the same address.
    const Image* image = nullptr;
    uint64_t version = 0;
    uint64_t used = 0;
    std::vector<uint32_t> px;
};
constexpr size_t kLent = 4;
thread_local Lent lent[kLent];
thread_local uint64_t lentClock = 0;

// Everything outside the box becomes 0, which is transparent. The box must lie within w×h, and out
// must not be the vector that box points into, since it is overwritten first.
void expand(const uint32_t* box, Image::Box b, int w, int h, std::vector<uint32_t>& out) {
    out.assign(size_t(w) * size_t(h), 0);
    for (int y = 0; y < b.h; ++y)
        std::copy_n(box + size_t(y) * b.w, b.w, out.begin() + std::ptrdiff_t(size_t(b.y + y) * w + b.x));
}
}  // namespace

// Ids and versions of all images draw on this one counter, which starts at 1, so touch() gives a
// version no other call has returned.
uint64_t Image::nextVersion() {
    static std::atomic<uint64_t> counter{1};
    return counter++;
}

Image::Image(int w, int h, Color fill) : w_(w > 0 ? w : 0), h_(h > 0 ? h : 0) {
    px_.assign(size_t(w_) * size_t(h_), pack(fill));
}

Color Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return {0, 0, 0, 0};
    const Box b = box();
    // From here x and y are relative to the box: with a box starting at 10, x = 12 reads column 2,
    // and x = 9 becomes -1 and is transparent.
    x -= b.x;
    y -= b.y;
    if (x < 0 || y < 0 || x >= b.w || y >= b.h) return {0, 0, 0, 0};
    uint32_t p = px_[size_t(y) * b.w + x];
    return {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24)};
}

void Image::set(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    // Must come before the write: the index below uses the full width as its row length, which a
    // compact buffer does not have.
    makeWhole();
    px_[size_t(y) * w_ + x] = pack(c);
}

void Image::blend(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || c.a == 0) return;
    if (c.a == 255) return set(x, y, c);
    Color d = at(x, y);
    float sa = c.a / 255.f, da = d.a / 255.f;
    // Colours are stored unmultiplied, so mix divides by the resulting alpha. Source 200 at alpha
    // 128 over an opaque 100 gives about 150.2, stored as 150; over a fully transparent pixel the
    // source colour comes out unchanged.
    float oa = sa + da * (1 - sa);
    auto mix = [&](uint8_t s, uint8_t t) {
        return uint8_t(oa > 0 ? (s * sa + t * da * (1 - sa)) / oa + 0.5f : 0);
    };
    set(x, y, {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), uint8_t(oa * 255 + 0.5f)});
}

const uint32_t* Image::pixels() const {
    if (!compact_) return px_.data();
    // While looking for a match, the loop also tracks the least recently used slot, to be
    // overwritten on a miss. Unused slots have used = 0 and so are filled first.
    Lent* slot = &lent[0];
    for (Lent& l : lent) {
        if (l.image == this && l.version == version_ && l.px.size() == size_t(w_) * size_t(h_)) {
            l.used = ++lentClock;
            return l.px.data();
        }
        if (l.used < slot->used) slot = &l;
    }
    expand(px_.data(), box_, w_, h_, slot->px);
    slot->image = this;
    slot->version = version_;
    slot->used = ++lentClock;
    return slot->px.data();
}

uint32_t* Image::pixels() {
    makeWhole();
    return px_.data();
}

void Image::makeWhole() {
    if (!compact_) return;
    std::vector<uint32_t> whole;
    expand(px_.data(), box_, w_, h_, whole);
    px_ = std::move(whole);
    compact_ = false;
    box_ = {};
    // Pixel writes do not change the version, so a copy left here could match again if the image
    // were edited and then compacted once more.
    for (Lent& l : lent)
        if (l.image == this) l.image = nullptr;
}

void Image::compact() {
    if (compact_ || empty()) return;
    int x0 = w_, y0 = h_, x1 = -1, y1 = -1;
    for (int y = 0; y < h_; ++y) {
        const uint32_t* row = px_.data() + size_t(y) * w_;
        int first = 0;
        while (first < w_ && (row[first] >> 24) == 0) ++first;
        // Skipping blank rows also guarantees that the backward search for last meets a visible
        // pixel before leaving the row.
        if (first == w_) continue;
        int last = w_ - 1;
        while ((row[last] >> 24) == 0) --last;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        y1 = y;
    }
    // With nothing visible x1 is still -1, and the picture is kept as an empty box with no stored
    // pixels.
    const Box b = x1 < 0 ? Box{0, 0, 0, 0} : Box{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    // Compares in quarters without fractions: for 100×100, a 75×100 box gives 30000 against 30000
    // and is kept, while 76×100 gives 30400 and leaves the picture whole.
    if (size_t(b.w) * size_t(b.h) * 4 > size_t(w_) * size_t(h_) * 3) return;  // not worth it
    std::vector<uint32_t> kept(size_t(b.w) * size_t(b.h));
    for (int y = 0; y < b.h; ++y)
        std::copy_n(px_.begin() + std::ptrdiff_t(size_t(b.y + y) * w_ + b.x), b.w, kept.begin() + std::ptrdiff_t(size_t(y) * b.w));
    px_ = std::move(kept);
    box_ = b;
    compact_ = true;
}

// --- ImageStore ------------------------------------------------------------------------------------

ImageStore::ImageStore(const ImageStore& other) { *this = other; }

ImageStore& ImageStore::operator=(const ImageStore& other) {
    if (this == &other) return *this;
    // Locks both mutexes together without deadlock, even if another thread assigns in the opposite
    // direction.
    std::scoped_lock both(mutex_, other.mutex_);
    images_ = other.images_;
    groups_ = other.groups_;
    bytes_ = other.bytes_;
    budget_ = other.budget_;
    kept_ = other.kept_;
    // Taking the larger clock keeps the next reading above every copied use time.
    clock_ = std::max(clock_, other.clock_);
    made_.clear();
    for (auto& [group, g] : generations_) ++g;
    return *this;
}

ImageStore::~ImageStore() {
    std::thread helper;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();  // pictures nobody will ask for now
        helper = std::move(helper_);
    }
    changed_.notify_all();
    // Joined with the mutex released, because the helper needs it to finish its current job and
    // then see stopping_. A job already running is completed, not cut short.
    if (helper.joinable()) helper.join();
}

void ImageStore::put(const std::string& key, ImagePtr img) {
    std::lock_guard lock(mutex_);
    if (!tRunningJob) ++madeOutsideJobs_;
    putLocked(key, std::move(img));
    evictLocked(key);
}

ImagePtr ImageStore::putNew(const std::string& key, ImagePtr img) {
    std::lock_guard lock(mutex_);
    auto it = images_.find(key);
    // An entry holding a null picture does not count as present and is replaced.
    if (it != images_.end() && it->second.img) {
        it->second.used = ++clock_;
        return it->second.img;
    }
    if (!tRunningJob) ++madeOutsideJobs_;
    putLocked(key, img);
    evictLocked(key);
    return img;
}

void ImageStore::putLocked(const std::string& key, ImagePtr img) {
    // Erasing first takes the old picture off the byte total and out of its group. The new entry
    // starts without a group; putGroup sets one afterwards.
    eraseLocked(key);
    Entry& e = images_[key];
    e.img = std::move(img);
    e.used = ++clock_;
    // Counted per entry, so a picture under two keys counts twice. eraseLocked subtracts the size
    // it finds then, so a stored picture must keep its size.
    if (e.img) bytes_ += e.img->bytes();
}

void ImageStore::eraseLocked(const std::string& key) {
    auto it = images_.find(key);
    if (it == images_.end()) return;
    if (it->second.img) bytes_ -= it->second.img->bytes();
    if (!it->second.group.empty()) {
        // Moving the generation makes findMade reject whatever was remembered from the group's
        // earlier pictures.
        ++generations_[it->second.group];
        auto g = groups_.find(it->second.group);
        if (g != groups_.end()) {
            std::erase(g->second, key);
            if (g->second.empty()) groups_.erase(g);
        }
    }
    images_.erase(it);
}

void ImageStore::putGroup(const std::string& group, const Batch& pictures) {
    std::lock_guard lock(mutex_);
    if (!tRunningJob) ++madeOutsideJobs_;
    ++generations_[group];
    // Walks a copy of the keys, because eraseLocked removes each from the list and drops the group
    // with its last one.
    if (auto g = groups_.find(group); g != groups_.end())
        for (const std::string& key : std::vector<std::string>(g->second)) eraseLocked(key);
    std::vector<std::string>& keys = groups_[group];
    for (const auto& [key, img] : pictures) {
        putLocked(key, img);
        images_[key].group = group;
        keys.push_back(key);
    }
    if (keys.empty()) groups_.erase(group);
    evictLocked(group);
}

ImageStore::Batch ImageStore::getGroup(const std::string& group) const {
    std::lock_guard lock(mutex_);
    Batch out;
    auto g = groups_.find(group);
    if (g == groups_.end()) return out;
    // One reading for the whole group, so its frames age together.
    const uint64_t now = ++clock_;
    for (const std::string& key : g->second) {
        auto it = images_.find(key);
        if (it == images_.end()) continue;
        const_cast<Entry&>(it->second).used = now;
        out.emplace_back(key, it->second.img);
    }
    return out;
}

void ImageStore::evictLocked(const std::string& spare) {
    // Each pass regroups all entries and drops one unit, or the remembered products, then checks
    // the total again.
    while (bytes_ > budget_) {
        // Only pictures that nothing else holds: dropping one that is shown frees nothing. A group
        // goes whole, when none of it is held.
        struct Unit {
            // Per picture: the store's own entries holding it, and all its holders. A frame that
            // repeats another is held twice by its own group; only holders outside count.
            std::unordered_map<const Image*, std::pair<long, long>> refs;
            uint64_t used = 0;
            bool free() const {
                return std::all_of(refs.begin(), refs.end(), [](const auto& r) { return r.second.first == r.second.second; });
            }
        };
        std::unordered_map<std::string, Unit> units;
        for (const auto& [key, e] : images_) {
            if (key == spare || (!e.group.empty() && e.group == spare)) continue;  // just put: it stays
            if (keptLocked(key)) continue;
            // The prefix keeps a lone picture's key apart from a group of the same name; it is
            // stripped again before erasing.
            Unit& u = units[e.group.empty() ? "\x01" + key : e.group];
            if (e.img) {
                // A picture filling two frames of a group counts 2 here; with a use count of 2 it
                // is free, with 3 something outside still holds it.
                auto& r = u.refs[e.img.get()];
                ++r.first;
                r.second = e.img.use_count();
            }
            u.used = std::max(u.used, e.used);
        }
        const std::string* victim = nullptr;
        uint64_t oldest = 0;
        for (const auto& [name, u] : units)
            if ((!victim || u.used < oldest) && u.free()) {
                victim = &name;
                oldest = u.used;
            }
        if (!victim) {
            // What was made from pictures is only remembered: when nothing else can go, it lets its
            // pictures go, unless something else holds it.
            const size_t before = made_.size();
            std::erase_if(made_, [](const auto& m) { return m.second.made.use_count() == 1; });
            // Nothing was released, so another pass would find the same: the store stays over
            // budget.
            if (made_.size() == before) return;
            continue;
        }
        if (victim->starts_with("\x01")) {
            eraseLocked(victim->substr(1));
        } else {
            std::vector<std::string> keys;
            for (const auto& [key, e] : images_)
                if (e.group == *victim) keys.push_back(key);
            for (const std::string& key : keys) eraseLocked(key);
        }
    }
}

ImagePtr ImageStore::get(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = images_.find(key);
    if (it == images_.end()) return nullptr;
    const_cast<Entry&>(it->second).used = ++clock_;
    return it->second.img;
}

bool ImageStore::has(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return images_.count(key) != 0;
}

uint64_t ImageStore::madeOutsideJobs() const {
    std::lock_guard lock(mutex_);
    return madeOutsideJobs_;
}

size_t ImageStore::size() const {
    std::lock_guard lock(mutex_);
    return images_.size();
}

size_t ImageStore::bytes() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

void ImageStore::setBudget(size_t bytes) {
    std::lock_guard lock(mutex_);
    budget_ = bytes;
    evictLocked({});
}

std::shared_ptr<const void> ImageStore::findMade(const std::string& group) const {
    std::lock_guard lock(mutex_);
    auto it = made_.find(group);
    if (it == made_.end()) return nullptr;
    auto g = generations_.find(group);
    // A product whose group has changed since is treated as missing, though it stays in made_.
    if (g == generations_.end() || g->second != it->second.generation) return nullptr;
    return it->second.made;
}

void ImageStore::rememberMade(const std::string& group, std::shared_ptr<const void> made) {
    std::lock_guard lock(mutex_);
    made_[group] = Made{std::move(made), generations_[group]};
}

bool ImageStore::keptLocked(const std::string& key) const {
    return std::any_of(kept_.begin(), kept_.end(), [&](const std::string& k) { return key.starts_with(k); });
}

void ImageStore::keepAlways(std::string prefix) {
    std::lock_guard lock(mutex_);
    // Repeats are skipped, as eviction tests every prefix against each key. Kept pictures still
    // count towards the byte total.
    if (std::find(kept_.begin(), kept_.end(), prefix) == kept_.end()) kept_.push_back(std::move(prefix));
}

size_t ImageStore::budget() const {
    std::lock_guard lock(mutex_);
    return budget_;
}

void ImageStore::prepare(const std::string& name, std::function<void(ImageStore&)> job) {
    // Checked here because the wrapper below is never empty itself, so prepareSteps could not
    // notice a missing job.
    if (!job) return;
    prepareSteps(name, [job = std::move(job)](ImageStore& s) {
        job(s);
        return true;
    });
}

void ImageStore::prepareSteps(const std::string& name, std::function<bool(ImageStore&)> step) {
    {
        std::lock_guard lock(mutex_);
        auto known = jobs_.find(name);
        // A finished name stays in jobs_ as false, so it can be prepared again.
        if (stopping_ || !step || (known != jobs_.end() && known->second)) return;
        jobs_[name] = true;
        queue_.push_back({name, std::move(step)});
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
        if (!helper_.joinable()) helper_ = std::thread([this] { helperLoop(); });
#endif
        // Without threads (a browser build) the job waits for finish(), or the picture is made
        // where it is first needed, as it was before there was a helper.
    }
    changed_.notify_all();
}

// Entered and left with the lock held, but released around the steps, which call back into the
// store.
void ImageStore::runJob(Job& job, std::unique_lock<std::mutex>& lock, bool oneStep) {
    lock.unlock();
    // The previous name is restored afterwards, since a job may finish() another one and so run it
    // nested on this thread.
    const std::string* outer = std::exchange(tRunningJob, &job.name);
    bool done = job.step(*this);
    while (!done && !oneStep) done = job.step(*this);
    tRunningJob = outer;
    lock.lock();
    if (done) jobs_[job.name] = false;
    else queue_.push_front(std::move(job));  // still its name's: finish() takes it from here
    changed_.notify_all();
}

void ImageStore::helperLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        runJob(job, lock);
    }
}

void ImageStore::finish(const std::string& name) {
    if (tRunningJob && *tRunningJob == name) return;  // the job itself: its pictures are its own
    std::unique_lock lock(mutex_);
    // Looks everything up again after each wake-up: a job that was running may be done, or back in
    // the queue between two steps, and then this thread takes it over.
    for (;;) {
        auto it = jobs_.find(name);
        if (it == jobs_.end() || !it->second) return;
        // Queued (or between two steps): this thread makes it rather than waiting behind the others.
        auto q = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.name == name; });
        if (q != queue_.end()) {
            Job job = std::move(*q);
            queue_.erase(q);
            runJob(job, lock);
            return;
        }
        changed_.wait(lock);
    }
}

void ImageStore::finishAll() {
    std::unique_lock lock(mutex_);
    while (!queue_.empty()) {
        Job job = std::move(queue_.front());
        queue_.pop_front();
        runJob(job, lock);
    }
    // An empty queue is not enough, as another thread may still be inside a job; its name stays
    // true until the last step.
    changed_.wait(lock, [&] {
        return std::none_of(jobs_.begin(), jobs_.end(), [](const auto& j) { return j.second; });
    });
}

bool ImageStore::runOne() {
    std::unique_lock lock(mutex_);
    if (queue_.empty()) return false;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    // True means a step ran, not that the job is done: a three-step job run only from here takes
    // three calls.
    runJob(job, lock, /*oneStep=*/true);
    return true;
}

size_t ImageStore::pending() const {
    std::lock_guard lock(mutex_);
    // Finished names remain in the map as false, so its size would be too high.
    return size_t(std::count_if(jobs_.begin(), jobs_.end(), [](const auto& j) { return j.second; }));
}

}  // namespace eng
