#pragma once
// The six heroes that fight on the field (family A) share one actor; what differs between them is
// a row of this table.
#include <array>
#include <cstdint>

#include "game/state/number.h"

namespace game {

// What the hero shows when a hit is fully absorbed by its defence.
enum class FullDefence : uint8_t {
    TextOnly,        // the red text "完全防御"
    TextThenEffect,  // the text, then the absolute-defence effect
    EffectThenText,  // the absolute-defence effect, then the text
};

struct HeroMember {
    int code;          // hero code, index into HeroDatas / Name / HeroScene
    const char* name;  // also the actor's node name
    double 最大攻击速度;  // floor of the attack period, seconds
    // Added at each level-up; AttackSpeed always falls by 0.3.
    int64_t dHp, dAttackDamage, dSpellDamage, dDefense, dExpMax;
    Number critAfterLevelUp;  // Critical_Strike is set to this at a level-up (not added)
    // Sync: the health bar takes the record's Hp before the potion hand-off, so a potion shows
    // (and counts for the death check) only from the next update.
    bool barBeforePotion;
    // Sync: the potion hand-off heals even at full health.
    bool potionAtFullHealth;
    // Target step: nothing at all happens while the hero is dying.
    bool keepTargetWhileDying;
    FullDefence fullDefence;  // a member other than TextOnly carries the 绝对防御 effect
    bool carriesSkills;       // holds the skill launcher (and for 幻灵剑主 the defence skill)
};

inline bool hasAbsoluteDefence(const HeroMember& m) { return m.fullDefence != FullDefence::TextOnly; }

inline constexpr int kHeroMemberCount = 6;
const std::array<HeroMember, kHeroMemberCount>& heroMembers();
// The row of hero `code`, or nullptr when that hero does not fight (family B, out of range).
const HeroMember* heroMember(int code);

}  // namespace game
