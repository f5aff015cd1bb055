// Compact pictures and the picture store: what is shown never changes, the budget drops only what
// nothing holds, and a job made on the helper is the one a caller gets.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/gfx/image.h"

namespace {

using eng::Color;
using eng::Image;
using eng::ImagePtr;
using eng::ImageStore;

// A w×h picture, transparent but for a filled rectangle whose pixels all differ.
Image withBlob(int w, int h, int x0, int y0, int bw, int bh) {
    Image img(w, h);
    // With a zero width or height the loops don't run and the picture stays fully transparent.
    // Alpha is 1 plus a remainder below 255, so it is at least 1 and each blob pixel counts as
    // showing: at (63,47), 63 * 47 = 2961, the remainder is 156 and alpha is 157.
    for (int y = y0; y < y0 + bh; ++y)
        for (int x = x0; x < x0 + bw; ++x) img.set(x, y, {uint8_t(x * 7), uint8_t(y * 5), uint8_t(x + y), uint8_t(1 + (x * y) % 255)});
    return img;
}

// Compares through both ways of reading a picture, the flat pixels() array and at(). The sizes
// must match first, because n comes from a alone and is then used to read b. A failed ASSERT here
// leaves only this helper, so the calling test goes on.
void expectSamePicture(const Image& a, const Image& b, const std::string& what) {
    ASSERT_EQ(a.width(), b.width()) << what;
    ASSERT_EQ(a.height(), b.height()) << what;
    const size_t n = size_t(a.width()) * size_t(a.height());
    EXPECT_TRUE(std::equal(a.pixels(), a.pixels() + n, b.pixels())) << what << ": pixels()";
    // Runs from -1 to the size itself, one pixel past each edge, so reads outside the picture must
    // agree as well.
    for (int y = -1; y <= a.height(); ++y)
        for (int x = -1; x <= a.width(); ++x)
            if (!(a.at(x, y) == b.at(x, y))) {
                // Stops at the first difference, so one broken picture gives one message instead
                // of thousands.
                ADD_FAILURE() << what << ": at(" << x << "," << y << ")";
                return;
            }
}

TEST(CompactImage, KeepsThePictureAndStoresOnlyWhatShows) {
    struct Case {
        const char* name;
        int x, y, w, h;    // the blob in a 64×48 picture
        bool compacts;     // worth keeping only the blob
    };
    // The 62×46 blob covers 2852 of 3072 pixels, about 93%, so cropping would save next to nothing
    // and the picture is expected to stay whole. The 30×20 one covers 600, about a fifth, and is
    // cropped.
    const Case cases[] = {
        {"small blob inside", 20, 10, 12, 9, true},
        {"one pixel in a corner", 63, 47, 1, 1, true},
        {"touching the left and top edges", 0, 0, 30, 20, true},
        {"nearly everything", 1, 1, 62, 46, false},
        {"nothing at all", 0, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        // Never compacted, so it stays the reference that both later comparisons are made against.
        const Image whole = withBlob(64, 48, c.x, c.y, c.w, c.h);
        Image img = whole;
        img.compact();
        EXPECT_EQ(img.compacted(), c.compacts) << c.name;
        if (c.compacts) {
            // Four bytes for each kept pixel: the 12×9 blob costs 432 bytes where the whole 64×48
            // picture costs 12288. The empty blob costs 0.
            EXPECT_EQ(img.bytes(), size_t(c.w) * size_t(c.h) * 4) << c.name;
            EXPECT_EQ(img.box().x, c.w ? c.x : 0) << c.name;
            EXPECT_EQ(img.box().w, c.w) << c.name;
        }
        expectSamePicture(img, whole, c.name);
        img.compact();  // twice is once
        expectSamePicture(img, whole, std::string(c.name) + ", compacted twice");
    }
}

TEST(CompactImage, PaintingOnItMakesItWholeAgain) {
    Image whole = withBlob(40, 40, 10, 10, 5, 5);
    Image img = whole;
    img.compact();
    ASSERT_TRUE(img.compacted());
    // The kept 5×5 box has no room for (0,39), so the write has to bring back the full 40×40
    // picture first. The same write goes to whole, which keeps it usable as the reference.
    img.set(0, 39, {1, 2, 3, 255});  // outside the kept box
    whole.set(0, 39, {1, 2, 3, 255});
    EXPECT_FALSE(img.compacted());
    expectSamePicture(img, whole, "after set");

    img.compact();
    // After the write at (0,39), what shows spans x 0 to 14 and y 10 to 39. Index 0 is the top
    // left corner, again outside it, so the write must land in a full-size picture.
    img.pixels()[0] = 0xff0000ffu;  // writing through the pixels
    whole.pixels()[0] = 0xff0000ffu;
    expectSamePicture(img, whole, "after a write through pixels()");
}

// Code comparing pictures side by side reads several compact ones in turn: each read gives its
// own picture, however they interleave.
TEST(CompactImage, SeveralReadInTurnEachGiveTheirOwn) {
    std::vector<Image> wholes, compacts;
    // Each blob has its own place and width, from 4×3 at (0,0) to 9×3 at (5,10), so pixels taken
    // from the wrong image can be told apart.
    for (int i = 0; i < 6; ++i) {
        wholes.push_back(withBlob(32, 32, i, 2 * i, 4 + i, 3));
        compacts.push_back(wholes.back());
        compacts.back().compact();
        ASSERT_TRUE(compacts.back().compacted());
    }
    // The image index runs innermost, so successive reads go to different images. Steps of 37 over
    // rows of 32 shift the column each time: p = 333 is (13,10), which lies in the blob of image 5
    // and in no other.
    for (int round = 0; round < 3; ++round)
        for (size_t p = 0; p < 32 * 32; p += 37)
            for (size_t i = 0; i < compacts.size(); ++i)
                ASSERT_EQ(compacts[i].pixels()[p], wholes[i].pixels()[p]) << "image " << i << " pixel " << p;
}

// Costs side * side * 4 bytes, 400 for a side of 10. Passed straight into put, the picture has no
// owner left but the store, which is what makes it droppable.
ImagePtr square(int side) { return std::make_shared<Image>(side, side, Color{9, 9, 9, 255}); }

TEST(ImageStore, BudgetDropsOnlyWhatNothingHoldsOldestFirst) {
    ImageStore store;
    // Set before the puts, so the fourth picture is the first to go past it.
    store.setBudget(3 * 10 * 10 * 4);  // three 10×10 pictures
    ImagePtr held = square(10);
    // The local pointer stays a second owner, so this picture can't be dropped although it becomes
    // the least recently used.
    store.put("held", held);
    store.put("old", square(10));
    store.put("young", square(10));
    // The returned pointer is thrown away at once: the call renews the picture's age without
    // holding it.
    store.get("old");  // asked for again: younger than "young" now
    // Makes 1600 bytes against a budget of 1200. By age the order is now held, young, old, fourth;
    // the first has an outside owner, so young goes and 1200 bytes remain.
    store.put("fourth", square(10));
    EXPECT_TRUE(store.has("held")) << "shown: it stays";
    EXPECT_FALSE(store.has("young")) << "the least recently asked for goes";
    EXPECT_TRUE(store.has("old"));
    EXPECT_TRUE(store.has("fourth"));
    EXPECT_EQ(store.bytes(), size_t(3 * 10 * 10 * 4));

    // Past the budget with everything held: nothing can go, and nothing breaks.
    std::vector<ImagePtr> keep{store.get("old"), store.get("fourth")};
    // The store now goes to 1600 bytes over its budget of 1200, since the other three are held.
    // The new picture must also survive its own put, or the get below would have nothing to hold.
    store.put("fifth", square(10));
    keep.push_back(store.get("fifth"));
    EXPECT_TRUE(store.has("held") && store.has("old") && store.has("fourth") && store.has("fifth"));
}

TEST(ImageStore, KeptPrefixesOutliveTheBudgetAndCopies) {
    ImageStore store;
    // Room for two squares, which the two icons fill, so each later put goes past the budget.
    store.setBudget(2 * 10 * 10 * 4);
    store.keepAlways("icon/");
    store.put("icon/a", square(10));
    store.put("icon/b", square(10));
    store.put("looks/x", square(10));  // over the budget: only the unkept picture can go
    store.put("looks/y", square(10));
    EXPECT_TRUE(store.has("icon/a") && store.has("icon/b"));
    EXPECT_FALSE(store.has("looks/x")) << "older and not kept";
    EXPECT_TRUE(store.has("looks/y")) << "just put";
    EXPECT_FALSE(ImageStore().has("icon/a"));

    // The copy must take over the budget and the kept prefix. Only icon/c proves the prefix, since
    // icon/a and icon/b are also held by the first store; iconic being dropped when looks/z
    // arrives proves the budget.
    ImageStore copy(store);
    copy.put("icon/c", square(10));
    copy.put("iconic", square(10));  // a prefix is a key's start, not a folder's
    copy.put("looks/z", square(10));
    EXPECT_TRUE(copy.has("icon/a") && copy.has("icon/b") && copy.has("icon/c"));
    EXPECT_FALSE(copy.has("iconic"));
}

TEST(ImageStore, WhatIsMadeFromAGroupIsRememberedUntilItChangesOrTheBudgetNeedsIt) {
    ImageStore store;
    const size_t one = 4 * 4 * 4;
    store.putGroup("sprite/a", {{"sprite/a/0", square(4)}});
    auto made = std::make_shared<const std::vector<ImagePtr>>(1, store.get("sprite/a/0"));  // holds it
    store.rememberMade("sprite/a", made);
    // From here the set is owned by the store alone, and the picture in it by the set and the
    // store.
    made.reset();
    EXPECT_NE(store.findMade("sprite/a"), nullptr) << "remembered with nothing else holding it";
    EXPECT_EQ(store.findMade("sprite/b"), nullptr);
    ImagePtr other = square(4);  // held: the budget cannot take it
    store.put("other", other);
    store.putGroup("sprite/b", {{"sprite/b/0", square(4)}});
    EXPECT_NE(store.findMade("sprite/a"), nullptr) << "other pictures are not its group";

    // A remembered set is built from the group's old pictures, so replacing the group has to
    // forget it even when the keys are the same.
    store.putGroup("sprite/a", {{"sprite/a/0", square(4)}});
    EXPECT_EQ(store.findMade("sprite/a"), nullptr) << "its group was put again";

    // Past the budget, a remembered set nothing else holds lets its pictures go.
    store.rememberMade("sprite/a", std::make_shared<const std::vector<ImagePtr>>(1, store.get("sprite/a/0")));
    auto heldB = std::make_shared<const std::vector<ImagePtr>>(1, store.get("sprite/b/0"));
    store.rememberMade("sprite/b", heldB);
    // Three pictures of 64 bytes stand against a budget of 128. other and sprite/b/0 have owners
    // in this test, while sprite/a/0 is held only through its remembered set, so the set must go
    // for the picture to go. Lowering the budget drops it at once, with no put needed.
    store.setBudget(2 * one);
    EXPECT_FALSE(store.has("sprite/a/0"));
    EXPECT_EQ(store.findMade("sprite/a"), nullptr);
    EXPECT_EQ(store.findMade("sprite/b"), heldB) << "held elsewhere: it stays";
    EXPECT_TRUE(store.has("sprite/b/0"));

    ImageStore copy;
    // Gives the target an entry of its own, so the assignment has to clear what was there as well
    // as leave out what the source remembers.
    copy.rememberMade("sprite/b", heldB);
    copy = store;
    EXPECT_EQ(copy.findMade("sprite/b"), nullptr) << "a copy starts with nothing remembered";
}

TEST(ImageStore, GroupsGoWholeOrNotAtAll) {
    ImageStore store;
    const size_t one = 10 * 10 * 4;
    store.setBudget(4 * one);
    store.putGroup("sprite/a", {{"sprite/a/0", square(10)}, {"sprite/a/1", square(10)}});
    store.putGroup("sprite/b", {{"sprite/b/0", square(10)}, {"sprite/b/1", square(10)}});
    // Holding one frame pins the whole group: a is older than b, yet b is the one that must go.
    // Dropping b takes five pictures down to three.
    ImagePtr shownFrameOfA = store.get("sprite/a/1");
    store.put("more", square(10));  // one over: something must go, and only b can go whole
    EXPECT_EQ(store.getGroup("sprite/a").size(), 2u);
    EXPECT_TRUE(store.getGroup("sprite/b").empty());
    EXPECT_FALSE(store.has("sprite/b/0"));
    EXPECT_FALSE(store.has("sprite/b/1"));

    const ImageStore::Batch a = store.getGroup("sprite/a");
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].first, "sprite/a/0") << "in put order";
    EXPECT_EQ(a[1].second, shownFrameOfA);

    // Putting a group again replaces it whole.
    store.putGroup("sprite/a", {{"sprite/a/0", square(10)}});
    EXPECT_EQ(store.getGroup("sprite/a").size(), 1u);
    // Gone from the store although this test still holds the picture: replacing a group does not
    // wait for outside owners, and their pointers stay valid.
    EXPECT_FALSE(store.has("sprite/a/1"));
}

TEST(ImageStore, PutNewKeepsThePictureAlreadyHandedOut) {
    ImageStore store;
    ImagePtr first = square(4);
    EXPECT_EQ(store.putNew("k", first), first);
    // The name is taken, so the new square is discarded and the caller gets the stored one. Two
    // makers of the same picture thus end up sharing one.
    EXPECT_EQ(store.putNew("k", square(4)), first);
    EXPECT_EQ(store.get("k"), first);
}

TEST(ImageStore, FinishRunsAQueuedJobHereAndWaitsForARunningOne) {
    ImageStore store;
    // Keeps the helper busy until released, so the second job stays queued.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> started;
    store.prepare("busy", [&, released](ImageStore& s) {
        started.set_value();
        released.wait();
        s.putNew("busy", square(2));
    });
    // Without this wait the busy job might still be queued, and a runOne() below could take it on
    // this thread, which would then block on a release that comes only later.
    started.get_future().wait();
    std::thread::id ranOn;
    store.prepare("queued", [&](ImageStore& s) {
        ranOn = std::this_thread::get_id();
        s.putNew("queued", square(2));
    });
    store.prepare("queued", [](ImageStore&) { ADD_FAILURE() << "a name queued already is not queued twice"; });
    // Runs the job on this thread, so ranOn can be read right after without a lock.
    store.finish("queued");
    EXPECT_EQ(ranOn, std::this_thread::get_id()) << "not left waiting behind the busy job";
    EXPECT_TRUE(store.has("queued"));
    EXPECT_FALSE(store.has("busy"));

    // One at a time, oldest first, here: what a page without threads does between frames.
    std::vector<std::string> order;
    for (const char* name : {"first", "second"})
        store.prepare(name, [&order, name](ImageStore& s) {
            order.push_back(name);
            s.putNew(name, square(2));
        });
    EXPECT_TRUE(store.runOne());
    EXPECT_EQ(order, std::vector<std::string>{"first"});
    EXPECT_TRUE(store.runOne());
    EXPECT_FALSE(store.runOne()) << "the running job is not a queued one";
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));

    // Released from another thread, so that finish() may really find the job running and has to
    // wait for it.
    std::thread releaser([&] { release.set_value(); });
    store.finish("busy");
    EXPECT_TRUE(store.has("busy")) << "finish returns once the running job is done";
    releaser.join();
    EXPECT_EQ(store.pending(), 0u);
    store.finish("never prepared");  // returns at once
}

TEST(ImageStore, AJobInStepsRunsAStepAtATimeBetweenFramesAndWholeWhenFinished) {
    ImageStore store;
    std::promise<void> release, started;
    std::shared_future<void> released = release.get_future().share();
    store.prepare("busy", [&, released](ImageStore&) {
        started.set_value();
        released.wait();
    });
    started.get_future().wait();  // the helper is held: what follows stays queued
    auto stepped = [&store](const std::string& name, int steps, std::vector<std::string>& log) {
        // A step returns false while more remain and true after the last. The count lives in the
        // job itself, hence mutable, so it carries over from one turn to the next.
        store.prepareSteps(name, [name, steps, &log, done = 0](ImageStore& s) mutable {
            log.push_back(name + std::to_string(++done));
            if (done < steps) return false;
            s.putNew(name, square(2));
            return true;
        });
    };
    std::vector<std::string> log;
    stepped("bands", 3, log);
    stepped("other", 2, log);
    stepped("bands", 9, log);  // queued already, between its steps too
    EXPECT_TRUE(store.runOne());
    EXPECT_TRUE(store.runOne());
    EXPECT_EQ(log, (std::vector<std::string>{"bands1", "bands2"})) << "one step a turn, the started job first";
    EXPECT_FALSE(store.has("bands")) << "nothing shows before the last step";
    // Between two steps the name still counts as queued. Had this 9-step job been accepted,
    // finish() would log more than bands3.
    stepped("bands", 9, log);
    store.finish("bands");
    EXPECT_EQ(log, (std::vector<std::string>{"bands1", "bands2", "bands3"}));
    EXPECT_TRUE(store.has("bands"));
    // With bands done this runs other1, which leaves one step for finish().
    EXPECT_TRUE(store.runOne());
    store.finish("other");  // between its steps: the rest runs here
    EXPECT_TRUE(store.has("other"));
    EXPECT_EQ(log.back(), "other2");
    EXPECT_FALSE(store.runOne());
    release.set_value();
    // Needs the release above: the busy job is still running on the helper, and finishAll() waits
    // for it.
    store.finishAll();
    EXPECT_EQ(store.pending(), 0u);
}

TEST(ImageStore, ManyJobsAllLandAndACopyTakesOnlyThePictures) {
    ImageStore store;
    for (int i = 0; i < 50; ++i)
        store.prepare("job" + std::to_string(i), [i](ImageStore& s) { s.putNew("p" + std::to_string(i), square(3)); });
    store.finishAll();
    EXPECT_EQ(store.size(), 50u);
    EXPECT_EQ(store.pending(), 0u);

    store.putGroup("g", {{"g/0", square(3)}, {"g/1", square(3)}});

    ImageStore copy = store;
    EXPECT_EQ(copy.size(), 52u);
    EXPECT_EQ(copy.get("p7"), store.get("p7")) << "the same pictures, not copies of them";
    EXPECT_EQ(copy.getGroup("g").size(), 2u) << "groups come along";
    EXPECT_EQ(copy.pending(), 0u);
    // Drops this store's references. While it held them, each picture would have an outside owner
    // and a budget of 0 could not empty the copy.
    store = ImageStore();  // the copy alone holds them now
    copy.setBudget(0);
    EXPECT_EQ(copy.size(), 0u) << "held by nothing else, all of it goes, groups included";
}

TEST(ImageStore, GoingAwayDropsQueuedJobs) {
    // Declared outside the block because jobs still add to it while the store is being destroyed.
    std::atomic<int> ran{0};
    {
        ImageStore store;
        std::promise<void> release;
        auto released = release.get_future().share();
        std::promise<void> started;
        store.prepare("busy", [&, released](ImageStore&) {
            started.set_value();
            released.wait();
            ++ran;
        });
        started.get_future().wait();
        for (int i = 0; i < 5; ++i) store.prepare("q" + std::to_string(i), [&](ImageStore&) { ++ran; });
        // Must come before the store goes away, because its destructor waits for the running job
        // and that job waits for this.
        release.set_value();
    }  // waits for the running job, drops the rest
    // The busy job has started, so it counts for certain. The helper may take some of the five
    // queued jobs before the store is destroyed, which makes any total from 1 to 6 right.
    EXPECT_GE(ran.load(), 1);
    EXPECT_LE(ran.load(), 6);
}

}  // namespace
