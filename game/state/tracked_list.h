#pragma once
// A list that counts its changes. Grids and labels that show a list compare its version with the
// one they last showed instead of rebuilding every frame, and a node that left the per-frame walk
// asks to be woken at the next change.
//
// Every way of writing goes through a non-const member (or the conversion to a plain vector
// reference, which loading code and grant() take), and each of those moves the version before
// it hands out write access. So no writer can be missed; the price is that a read through a
// non-const list counts as a change, which is why readers that run every frame read through a
// const reference.
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/core/node.h"

namespace game {

template <class T>
class TrackedList {
public:
    using value_type = T;
    using size_type = size_t;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;
    using reference = T&;
    using const_reference = const T&;

    TrackedList() = default;
    TrackedList(std::initializer_list<T> items) : items_(items) {}
    TrackedList(std::vector<T> items) : items_(std::move(items)) {}  // NOLINT: a plain list converts
    TrackedList(size_t n, const T& v) : items_(n, v) {}
    // A copy holds the same items; who is woken stays with the original.
    TrackedList(const TrackedList& o) : items_(o.items_), version_(o.version_) {}
    TrackedList& operator=(const TrackedList& o) {
        edit() = o.items_;
        return *this;
    }
    TrackedList& operator=(std::vector<T> items) {
        edit() = std::move(items);
        return *this;
    }
    TrackedList& operator=(std::initializer_list<T> items) {
        edit() = items;
        return *this;
    }

    // Moves at every write access; two equal versions mean nothing was written in between.
    uint64_t version() const { return version_; }
    // `n` is asked for its update at every change (once per node; a removed node is dropped).
    void wake(eng::Node& n) {
        for (auto& w : wake_)
            if (w.get() == &n) return;
        std::erase_if(wake_, [](const eng::Ref<eng::Node>& w) { return !w; });
        wake_.emplace_back(&n);
    }

    // Reading.
    const std::vector<T>& items() const { return items_; }
    operator const std::vector<T>&() const { return items_; }  // NOLINT
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const T& operator[](size_t i) const { return items_[i]; }
    const T& at(size_t i) const { return items_.at(i); }
    const T& front() const { return items_.front(); }
    const T& back() const { return items_.back(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    const_iterator cbegin() const { return items_.cbegin(); }
    const_iterator cend() const { return items_.cend(); }

    // Writing: each counts as a change.
    std::vector<T>& edit() {
        ++version_;
        for (auto& w : wake_)
            if (eng::Node* n = w.get()) n->requestUpdate();
        return items_;
    }
    operator std::vector<T>&() { return edit(); }  // NOLINT
    T& operator[](size_t i) { return edit()[i]; }
    T& at(size_t i) { return edit().at(i); }
    T& front() { return edit().front(); }
    T& back() { return edit().back(); }
    iterator begin() { return edit().begin(); }
    iterator end() { return items_.end(); }  // begin() (or another write) has counted the change
    void push_back(const T& v) { edit().push_back(v); }
    template <class... A>
    T& emplace_back(A&&... a) {
        return edit().emplace_back(std::forward<A>(a)...);
    }
    void pop_back() { edit().pop_back(); }
    iterator insert(const_iterator at, const T& v) {
        const auto k = at - items_.cbegin();
        return edit().insert(items_.cbegin() + k, v);
    }
    iterator erase(const_iterator at) {
        const auto k = at - items_.cbegin();
        return edit().erase(items_.cbegin() + k);
    }
    iterator erase(const_iterator first, const_iterator last) {
        const auto a = first - items_.cbegin(), b = last - items_.cbegin();
        return edit().erase(items_.cbegin() + a, items_.cbegin() + b);
    }
    void clear() { edit().clear(); }
    void resize(size_t n) { edit().resize(n); }
    void resize(size_t n, const T& v) { edit().resize(n, v); }
    void assign(size_t n, const T& v) { edit().assign(n, v); }
    template <class It>
    void assign(It first, It last) {
        edit().assign(first, last);
    }

    friend bool operator==(const TrackedList& a, const TrackedList& b) { return a.items_ == b.items_; }
    friend bool operator==(const TrackedList& a, const std::vector<T>& b) { return a.items_ == b; }

private:
    std::vector<T> items_;
    uint64_t version_ = 0;
    std::vector<eng::Ref<eng::Node>> wake_;
};

}  // namespace game
