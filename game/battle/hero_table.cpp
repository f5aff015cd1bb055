/*
 * Holds the fixed rows that set the fighting heroes apart and finds one by its code.
 */
#include "game/battle/hero_table.h"

namespace game {

// Built on the first call and kept until the program ends, so references and row pointers stay
// valid. Codes are not positions: code 11 sits at index 3. Adding a row means raising
// kHeroMemberCount too.
const std::array<HeroMember, kHeroMemberCount>& heroMembers() {
    using F = FullDefence;
    // clang-format off
    static const std::array<HeroMember, kHeroMemberCount> rows{{
        // code name        floor  ΔHp ΔAD ΔSD ΔDEF ΔExp  C                  bar<pot full-pot keep-tgt  完全防御            skills
        {0,  "赛博夜影", 0.15, 30, 3, 1,  3, 100, Number(0.1), false, false, false, F::TextOnly,       false},
        {1,  "托尔斯",   0.2,  30, 2, 1,  3, 20,  Number(0.1), true,  true,  true,  F::TextOnly,       false},
        {2,  "影王",     0.13, 40, 3, 1,  1, 50,  Number(0.1), true,  false, false, F::TextOnly,       false},
        {11, "幻灵剑主", 0.15, 40, 3, 1,  1, 50,  Number(0.1), true,  false, false, F::TextThenEffect, true},
        {12, "光神",     0.15, 60, 5, 20, 6, 150, Number(1),   false, false, false, F::EffectThenText, true},
        {13, "虎圣",     0.15, 35, 3, 1,  3, 50,  Number(0.1), false, false, false, F::TextOnly,       false},
    }};
    // clang-format on
    return rows;
}

const HeroMember* heroMember(int code) {
    for (const HeroMember& m : heroMembers())
        if (m.code == code) return &m;
    // Codes in the gap, such as 5, end here, so callers must test the result.
    return nullptr;
}

}  // namespace game
