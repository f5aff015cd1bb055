#pragma once
// A non-owning reference to an actor node, as the deployed-hero and live-enemy lists hold them.
// It reads as none once the node is gone. The actor's class may be incomplete where the list is
// declared; get() needs it complete only where it is called.
#include "engine/core/node.h"

namespace game {

class HeroActor;   // family-A hero actor (battle)
class EnemyActor;  // what 敌人对象 holds: the base of ordinary enemies and bosses (battle)

template <class T>
class ActorRef {
public:
    ActorRef() = default;
    ActorRef(std::nullptr_t) {}
    ActorRef(eng::Node* node) : node_(node) {}  // NOLINT: an actor appends itself with `this`

    // The actor, or none when it is gone or the node is not a T. The cast is made once per node:
    // actors read these lists every frame.
    T* get() const {
        eng::Node* n = node_.get();
        if (!n) return nullptr;
        if (n != castFrom_) {
            cast_ = dynamic_cast<T*>(n);
            castFrom_ = n;
        }
        return cast_;
    }
    T* operator->() const { return get(); }
    eng::Node* node() const { return node_.get(); }
    bool alive() const { return node_.get() != nullptr; }
    bool operator==(const ActorRef& o) const { return node() == o.node(); }

private:
    eng::Ref<eng::Node> node_;
    mutable eng::Node* castFrom_ = nullptr;
    mutable T* cast_ = nullptr;
};

}  // namespace game
