#pragma once
// Typed signals: receivers run inside emit(), in connection order. A receiver tied to a node (or
// any life token) is skipped once that owner is gone.
#include <functional>
#include <memory>
#include <vector>

namespace eng {

// A token whose lifetime marks an owner as alive; nodes hold one.
using LifeToken = std::shared_ptr<const void>;
using WeakLife = std::weak_ptr<const void>;

template <class... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;

    // Unowned receiver: called for as long as the signal lives.
    int connect(Fn fn) { return add(std::move(fn), WeakLife{}, false); }

    // Owned receiver: skipped once the owner's token has expired.
    int connect(const LifeToken& owner, Fn fn) { return add(std::move(fn), owner, true); }

    void disconnect(int id) {
        for (auto& s : slots_)
            if (s.id == id) {
                // A receiver may disconnect itself: inside an emit its function is only marked,
                // and goes when the emit ends.
                if (depth_ > 0)
                    s.gone = true;
                else
                    s.fn = nullptr;
            }
        for (auto& s : added_)
            if (s.id == id) s.fn = nullptr;
    }

    void emit(Args... args) {
        // Receivers connected during emit wait for the next emit, in added_: slots_ neither grows
        // nor shrinks until the outermost emit ends, so a receiver runs where it is stored
        // (copying each std::function to call it was dear, in the browser's build above all).
        const size_t n = slots_.size();
        Depth d{*this};  // a receiver that throws still ends the emit
        for (size_t i = 0; i < n; ++i) {
            Slot& s = slots_[i];
            if (s.gone || !s.fn) continue;
            if (s.owned && s.owner.expired()) continue;
            s.fn(args...);
        }
    }

    size_t receiverCount() const {
        size_t c = 0;
        for (const auto* list : {&slots_, &added_})
            for (auto& s : *list)
                if (s.fn && !s.gone && !(s.owned && s.owner.expired())) ++c;
        return c;
    }

private:
    struct Slot {
        int id;
        Fn fn;
        WeakLife owner;
        bool owned;
        bool gone = false;  // disconnected during an emit
    };
    struct Depth {
        Signal& s;
        explicit Depth(Signal& sig) : s(sig) { ++s.depth_; }
        ~Depth() {
            if (--s.depth_ == 0) s.compact();
        }
    };
    int add(Fn fn, WeakLife owner, bool owned) {
        (depth_ > 0 ? added_ : slots_).push_back(Slot{++nextId_, std::move(fn), std::move(owner), owned});
        return nextId_;
    }
    void compact() {
        std::erase_if(slots_, [](const Slot& s) { return s.gone || !s.fn || (s.owned && s.owner.expired()); });
        if (added_.empty()) return;
        for (Slot& s : added_) slots_.push_back(std::move(s));
        added_.clear();
    }
    std::vector<Slot> slots_;
    std::vector<Slot> added_;  // connected during an emit
    int nextId_ = 0;
    int depth_ = 0;
};

}  // namespace eng
