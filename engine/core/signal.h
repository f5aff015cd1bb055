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
            if (s.id == id) s.fn = nullptr;
    }

    void emit(Args... args) {
        // Receivers connected during emit wait for the next emit.
        const size_t n = slots_.size();
        ++depth_;
        for (size_t i = 0; i < n; ++i) {
            if (!slots_[i].fn) continue;
            if (slots_[i].owned && slots_[i].owner.expired()) continue;
            auto fn = slots_[i].fn;  // a receiver may disconnect itself
            fn(args...);
        }
        if (--depth_ == 0) compact();
    }

    size_t receiverCount() const {
        size_t c = 0;
        for (auto& s : slots_)
            if (s.fn && !(s.owned && s.owner.expired())) ++c;
        return c;
    }

private:
    struct Slot {
        int id;
        Fn fn;
        WeakLife owner;
        bool owned;
    };
    int add(Fn fn, WeakLife owner, bool owned) {
        slots_.push_back(Slot{++nextId_, std::move(fn), std::move(owner), owned});
        return nextId_;
    }
    void compact() {
        std::erase_if(slots_, [](const Slot& s) { return !s.fn || (s.owned && s.owner.expired()); });
    }
    std::vector<Slot> slots_;
    int nextId_ = 0;
    int depth_ = 0;
};

}  // namespace eng
