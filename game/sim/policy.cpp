/*
 * Plays the game through its on-screen controls: it reads the game state to decide, and presses
 * controls through hands_ to act. play() is the loop; each round handles a newly built main
 * screen, runs the panels and the bottle feeding when they are due, picks a stage and lets frames
 * pass. wait() advances the played time that the deadlines count in. The shopping lists built from
 * the state serve both spend() and shortfallOf().
 */
#include "game/sim/policy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <sstream>

#include "game/battle/hero_actor.h"
#include "game/battle/hero_table.h"
#include "game/panels/gift_codes.h"
#include "game/panels/hero_panel.h"
#include "game/panels/item_shop.h"
#include "game/panels/settings_panels.h"
#include "game/panels/soul_shop.h"
#include "game/shell/game.h"
#include "game/shell/startup.h"
#include "game/state/item_catalogue.h"
#include "game/state/soul_catalogue.h"
#include "game/state/stage_table.h"
#include "game/store/store.h"

namespace game::sim {

// --- Options ------------------------------------------------------------------------------------

std::vector<PolicyOption> policyOptionTable(PolicyOptions& o) {
    // The rows point into `o`: writing through one changes those options, and the table must not
    // be used after `o` is gone.
    return {
        {"sessions", "play sessions a day, spread from 08:00 to 22:00", &o.sessionsPerDay, 1, 24},
        {"session-minutes", "minutes of each session", &o.sessionMinutes, 1, 600},
        {"welfare", "claim the daily welfare, every reward video watched", &o.welfare},
        {"gift-codes", "redeem the public (newcomer) gift codes once", &o.giftCodes},
        {"temper", "temper heroes at their level cap", &o.temper},
        {"temper-misses", "give up tempering a hero after this many discarded rolls in a row", &o.temperMisses, 0, 1000},
        {"souls", "star up and enchant souls", &o.souls},
        {"shops", "buy souls, soul books and blood bottles", &o.shops},
        {"exp-bottles", "give experience bottles to the deployed heroes", &o.expBottles},
        {"auto-heal", "auto-heal threshold set in the assist panel, 0 to 1", &o.autoHeal, 0, 1},
        {"blood-stock", "blood bottles to keep in the bag", &o.bloodStock, 0, 9999},
        {"retry-minutes", "after a defeat, minutes to play one stage lower", &o.retryMinutes, 0, 1440},
        {"manage-minutes", "minutes between two rounds of the panels", &o.manageMinutes, 0.5, 1440},
    };
}

std::string describe(const PolicyOptions& options) {
    // The table needs a mutable object to point into, so the rows refer to this copy.
    PolicyOptions copy = options;
    std::ostringstream out;
    for (const PolicyOption& opt : policyOptionTable(copy)) {
        out << opt.name << " = ";
        std::visit(
            [&](auto* p) {
                using T = std::remove_pointer_t<decltype(p)>;
                // Without this branch a bool would print as 1 or 0.
                if constexpr (std::is_same_v<T, bool>)
                    out << (*p ? "on" : "off");
                else
                    out << *p;
            },
            opt.value);
        out << "\n";
    }
    return out.str();
}

// --- Judgements ---------------------------------------------------------------------------------

namespace {

// Played seconds that wait() adds for one frame.
constexpr double kFrame = 1.0 / 60.0;
// The number of heroes deploy() tries to put up; owning fewer counts as a shortfall.
constexpr int kLineup = 3;
// The number of souls enchant() picks; owning fewer counts as a shortfall.
constexpr int kEnchantLimit = 7;

const HeroMember* memberNamed(const std::string& name) {
    for (const HeroMember& m : heroMembers())
        if (name == m.name) return &m;
    return nullptr;
}

double num(const Record& r, const char* key) { return r.num(key).toReal(); }

struct Figures {
    double maxHp, attack, crit, defence, speed;
};

// Hits the hero can take, times its damage per strike, divided by the time between strikes.
// Example without soul bonuses: 1000 HP, defence 20 against an attack of 70 gives 50 per hit, so
// 20 hits; attack 100 with crit 20 strikes for 110; at a period of 0.5 the result is 20 * 110 /
// 0.5 = 4400.
double power(const Figures& f, const HeroMember* m, const ShouhunGlobal& s, int64_t enemyAttack) {
    const double hp = f.maxHp + s.兽魂的最大血量加成总和.toReal();
    const double def = std::trunc(f.defence) + s.兽魂的防御值加成总和.toReal();
    // At least 1, so defence equal to or above the enemy's attack neither divides by zero nor
    // turns the result negative.
    const double hit = std::max(double(enemyAttack) - def, 1.0);
    const double strike = f.attack + s.兽魂的伤害总和.toReal() + (f.crit + s.兽魂的暴击加成总和.toReal()) / 2;
    // The speed figure is a period, so smaller is faster. The member's own limit is the floor, or
    // 0.2 when the name is not in the table.
    const double period = std::max(f.speed, m ? m->最大攻击速度 : 0.2);
    return hp / hit * std::max(strike, 0.0) / period;
}

Figures figuresOf(const Record& r) {
    // Filled by position, so the order must follow the fields of Figures.
    return {num(r, "MaxHp"), num(r, "AttackDamage"), num(r, "Critical_Strike"), num(r, "DefenseValue"),
            num(r, "AttackSpeed")};
}

int soulNamed(const char* name) {
    const auto& cat = soulCatalogue();
    for (size_t i = 0; i < cat.size(); ++i)
        if (std::string_view(cat[i].name) == name) return int(i);
    return -1;
}

// The souls each grade of book can give, by name.
constexpr const char* kLowSouls[] = {"团团", "白鹰", "灵蛇", "白衣邪灵", "灵仙", "天马使者"};
constexpr const char* kMidSouls[] = {"九尾灵狐", "灰袍星使", "钟韵裙仙", "白羽空灵使", "黑金魔龙", "暗鹰"};

template <size_t N>
bool missingOne(const ShouhunGlobal& s, const char* const (&names)[N]) {
    // A name the catalogue does not know is passed over; otherwise it would count as missing for
    // good and keep a book on the list.
    for (const char* n : names) {
        int i = soulNamed(n);
        if (i >= 0 && !contains(s.ImageIcon, Icon::soul(i))) return true;
    }
    return false;
}

bool owns(const GameState& s, int code) { return contains(s.HeroLattice.GetHeroIcon, Icon::hero(code)); }

std::optional<int64_t> temperPrice(int code) {
    // Codes and prices are text in this table, so the code is compared in its decimal form. A hero
    // without a row has no price, and shoppingList() leaves it out.
    for (const auto& [key, price] : temperPriceTable())
        if (key == std::to_string(code)) return std::stoll(price);
    return std::nullopt;
}

const Record* recordOf(const GameState& s, int code) {
    // Gives nullptr for a code outside the list as well as for an empty slot, so callers test one
    // thing.
    return code >= 0 && size_t(code) < s.Hero.HeroDatas.size() ? s.Hero.HeroDatas[size_t(code)].get() : nullptr;
}

bool atCap(const Record& r) { return r.num("Lv") >= r.num("MaxLV"); }

// The bonuses of soul `i` at its star level now, as the star records hold them.
std::array<double, 5> bonusesNow(const ShouhunGlobal& s, int i) {
    std::array<double, 5> b{};
    const auto& soul = s.souls[size_t(i)];
    // Held within the records there are: with six of them, a star level of 9 reads index 5. A null
    // record leaves all five bonuses at 0.
    const size_t star = size_t(std::clamp<int64_t>(soul.星等, 0, int64_t(soul.升星属性.size()) - 1));
    if (const Record* r = soul.升星属性[star].get())
        for (size_t k = 0; k < kBonusKeys.size(); ++k) b[k] = r->num(kBonusKeys[k]).toReal();
    return b;
}

// What a soul adds, weighed the way a player would read the panel: maximum HP counts a tenth.
double soulScore(const ShouhunGlobal& s, int i) {
    // Example: 200 maximum HP and 10, 0, 5 and 3 in the other bonuses score 20 + 18 = 38.
    auto b = bonusesNow(s, i);
    return b[0] / 10 + b[1] + b[2] + b[3] + b[4];
}

// One thing the player wants to buy, in the order of a currency's shopping list.
struct Want {
    enum class Kind { Temper, Soul, Book, Star, Blood } kind;
    int what;        // hero code, offer code, item index or soul index
    int64_t price;   // the price of one
    bool blocking;   // when it is not affordable, nothing further down is bought
};

// The order of the entries is the order of buying: tempering or blood bottles first, then souls,
// the book, and stars. The list does not look at how much the player has; spend() and savingFor()
// compare it with the prices.
std::vector<Want> shoppingList(const GameState& s, const PolicyOptions& o, const PlayerMemory& m, Currency c) {
    std::vector<Want> list;
    if (c == Currency::GoldStones && o.temper && !s.HeroData.锁定淬炼) {
        for (int code = 0; code < HeroGlobal::kHeroCount; ++code) {
            const Record* r = recordOf(s, code);
            auto price = temperPrice(code);
            // A hero drops out once its discarded rolls in a row reach the limit; with a limit of
            // 0 no hero is tempered. Tempering is blocking, so an unaffordable roll holds back the
            // gold stones for everything after it.
            if (r && price && owns(s, code) && atCap(*r) && m.temperMisses[size_t(code)] < o.temperMisses)
                list.push_back({Want::Kind::Temper, code, *price, true});
        }
    }
    if (o.shops) {
        if (c == Currency::Rubies) {
            const int64_t have = s.Wup.物品数量[k血瓶];
            // Not blocking: when a bottle is too dear, cheaper entries further down can still be
            // bought.
            if (have < o.bloodStock) list.push_back({Want::Kind::Blood, k血瓶, *itemOffer(k血瓶)->price, false});
        }
        const auto& offers = soulOffers();
        // `what` holds the offer's position, not the soul's index, because buySoul() needs the
        // offer's button.
        for (size_t k = 0; k < offers.size(); ++k)
            if (offers[k].currency == c && !contains(s.Shouhundata.ImageIcon, Icon::soul(offers[k].soulIndex)))
                list.push_back({Want::Kind::Soul, int(k), offers[k].price, true});
        // Each currency has its own book, wanted while at least one soul from its name list is not
        // owned.
        const int book = c == Currency::Rubies ? k苍岚盟誓书 : k魂契秘典;
        const bool missing = c == Currency::Rubies ? missingOne(s.Shouhundata, kLowSouls)
                                                   : missingOne(s.Shouhundata, kMidSouls);
        if (missing && itemOffer(book)->currency == c) list.push_back({Want::Kind::Book, book, *itemOffer(book)->price, false});
    }
    if (o.souls) {
        std::vector<Want> stars;
        for (Icon icon : s.Shouhundata.ImageIcon) {
            int i = s.Shouhundata.soulIndex(icon);
            if (i < 0 || ShouhunGlobal::currency(i) != c) continue;
            // A soul with no next price adds nothing to the list.
            if (auto price = s.Shouhundata.nextPrice(i)) stars.push_back({Want::Kind::Star, i, *price, true});
        }
        // Cheapest star first. Stars are blocking, so a dear one in front would hold up the cheap
        // ones; equal prices keep the order of the owned souls.
        std::stable_sort(stars.begin(), stars.end(), [](const Want& a, const Want& b) { return a.price < b.price; });
        list.insert(list.end(), stars.begin(), stars.end());
    }
    return list;
}

int64_t amountOf(const GameState& s, Currency c) { return c == Currency::Rubies ? s.HeroData.红宝石数量 : s.HeroData.金石; }

// The first thing on the list the player is saving for, if any.
const Want* savingFor(const std::vector<Want>& list, int64_t have) {
    // With 500 in hand, a non-blocking 600 is passed over and a blocking 800 after it is returned.
    // Had a 300 come first, the answer would be nullptr, since there is something to buy now.
    for (const Want& w : list) {
        if (w.price <= have) return nullptr;  // bought at the next round
        if (w.blocking) return &w;
    }
    return nullptr;
}

}  // namespace

double heroPower(const Record& r, const ShouhunGlobal& souls, int64_t enemyAttack) {
    return power(figuresOf(r), memberNamed(r.text("Name")), souls, enemyAttack);
}

double heroPowerWithRoll(const Record& r, const Record& roll, const ShouhunGlobal& souls, int64_t enemyAttack) {
    // Only the five rolled figures are replaced. The name, and with it the period's floor, and the
    // soul bonuses stay the hero's own, so the result compares directly with heroPower().
    Figures f = figuresOf(r);
    f.maxHp = num(roll, "MaxHp");
    f.attack = num(roll, "AttackDamage");
    f.crit = num(roll, "Critical_Strike");
    f.defence = num(roll, "DefenseValue");
    f.speed = num(roll, "AttackSpeed");
    return power(f, memberNamed(r.text("Name")), souls, enemyAttack);
}

int64_t frontierEnemyAttack(const GameState& s) {
    int64_t level = 0;
    // Takes the highest level found, so the order of the list does not matter. If no stage row has
    // that level the attack is 0.
    for (const std::string& entry : s.EnemyState.关卡信息) level = std::max(level, levelOfEntry(entry));
    const StageRow* row = findStage(level);
    return row ? row->AttackDamage : 0;
}

Shortfall shortfallOf(const GameState& s, const PolicyOptions& o, const PlayerMemory& m) {
    Shortfall f;
    int heroes = 0;
    bool belowCap = false;
    for (Icon icon : s.HeroLattice.GetHeroIcon) {
        // Icons that belong to no hero in the table do not count towards the lineup.
        if (!heroMember(icon.index)) continue;
        ++heroes;
        if (const Record* r = recordOf(s, icon.index); r && !atCap(*r)) belowCap = true;
    }
    f.hero = heroes < kLineup;
    f.soul = int(s.Shouhundata.ImageIcon.size()) < kEnchantLimit;
    // Missing bottles matter only while some owned hero can still gain levels.
    f.levels = belowCap && s.Wup.物品数量[k经验瓶] <= 0;
    // A currency is short only when a blocking purchase is being saved for and nothing before it
    // on the list is affordable.
    f.gold = savingFor(shoppingList(s, o, m, Currency::GoldStones), s.HeroData.金石) != nullptr;
    f.rubies = savingFor(shoppingList(s, o, m, Currency::Rubies), s.HeroData.红宝石数量) != nullptr;
    return f;
}

// Joins the marks with semicolons: gold and soul together give 金石;兽魂, and no shortfall gives an
// empty string.
std::string describe(const Shortfall& f) {
    std::string out;
    auto add = [&](bool on, const char* what) {
        if (!on) return;
        if (!out.empty()) out += ";";
        out += what;
    };
    add(f.gold, "金石");
    add(f.rubies, "红宝石");
    add(f.hero, "英雄");
    add(f.soul, "兽魂");
    add(f.levels, "经验");
    return out;
}

// --- The player ---------------------------------------------------------------------------------

Player::Player(Game& game, const PolicyOptions& options, PlayerMemory& memory, std::function<void()> everyFrame)
    : game_(game),
      s_(game.state()),
      store_(findStore(game.tree())),
      o_(options),
      m_(memory),
      everyFrame_(std::move(everyFrame)),
      hands_(game.tree()) {
    // The player answers the store's sheets (sign-in, reward video) as the script driver does.
    if (store_) store_->mode = Store::Mode::Scripted;
}

// Runs whole frames and adds their length to the played time: 15 frames add a quarter of a second.
// The callback runs after each frame and so sees its result. A quit request ends the wait early,
// so callers may get fewer frames than they asked for.
void Player::wait(int frames) {
    eng::SceneTree& tree = game_.tree();
    for (int i = 0; i < frames && !tree.quitRequested(); ++i) {
        tree.frame();
        m_.playedSeconds += kFrame;
        if (everyFrame_) everyFrame_();
    }
}

bool Player::enter() {
    eng::SceneTree& tree = game_.tree();
    // At most 1800 frames, 30 seconds of play. The login call is answered whenever it is waiting,
    // so a call made some frames later is still met.
    for (int i = 0; i < 60 * 30 && !tree.quitRequested(); ++i) {
        if (tree.currentSceneName() == kMainScene) return true;
        if (store_ && store_->loginCall.waiting) store_->deliver(store_->loginCall, Store::kLoginSuccess);
        wait(1);
    }
    return tree.currentSceneName() == kMainScene;
}

bool Player::newScene() {
    eng::Node* now = game_.tree().currentScene();
    // True once for a newly shown scene node: scene_ then remembers it, and the next call finds it
    // known.
    if (!now || scene_.get() == now) return false;
    scene_ = now;
    return true;
}

void Player::play(double untilUnix) {
    eng::SceneTree& tree = game_.tree();
    // The session ends by the tree's clock, while the deadlines inside the loop count played
    // seconds.
    while (!tree.quitRequested() && tree.clock().unixTime() < untilUnix) {
        if (newScene()) {
            const bool first = !entered_;
            entered_ = true;
            if (!first) {
                // Only a defeat rebuilds the main screen under this player.
                ++m_.defeats;
                // onStage_ still holds the stage noted before the screen was rebuilt. At least 1,
                // because wantedStage() reads 0 as no defeat.
                m_.defeatedAt = std::max(1, onStage_);
                // Example: a defeat at 1200 played seconds with 10 retry minutes sets 1800.
                m_.retryAt = m_.playedSeconds + o_.retryMinutes * 60;
            }
            onMainScreen(first);
        }
        if (m_.playedSeconds >= nextManage_) {
            manage();
            nextManage_ = m_.playedSeconds + o_.manageMinutes * 60;
        }
        if (m_.playedSeconds >= nextBottles_) {
            giveExpBottles();
            nextBottles_ = m_.playedSeconds + 30;
        }
        explore();
        wait(15);
        const auto& stages = s_.EnemyState.关卡信息;
        auto at = std::find(stages.begin(), stages.end(), s_.EnemyState.当前关卡);
        // The first entry and a stage not in the list leave onStage_ as it was, so the last stage
        // fought on is still known when a defeat is noticed.
        if (at != stages.end() && at != stages.begin()) onStage_ = int(at - stages.begin());
    }
}

// Runs for each main screen that play() notices. The settings, gifts and purchases come only on
// the first one, and before deploy(), so the lineup is ranked with what was just gained.
void Player::onMainScreen(bool first) {
    wait(1);
    closeNotice();
    if (first) {
        setAutoHeal();
        claimWelfare();
        redeemGiftCodes();
        manage();
        // Moves the deadline on, or play() would run a second round right after this one.
        nextManage_ = m_.playedSeconds + o_.manageMinutes * 60;
    }
    deploy();
    giveExpBottles();
    explore();
}

void Player::closeNotice() {
    if (hands_.canPress("上线提示/close")) {
        hands_.press("上线提示/close");
        wait(1);
    }
}

// On success both the menu and the panel are open, and the caller must close the panel and then
// call closeMenu(). On failure nothing is left for the caller to close.
bool Player::openFromMenu(const char* button, const char* panel) {
    if (!hands_.press("底部按钮/菜单")) return false;
    wait(1);
    hands_.press(std::string("菜单面板/") + button);
    wait(1);
    // The press may have been missed or refused, so the panel itself is looked for.
    if (hands_.panel(panel)) return true;
    closeMenu();
    return false;
}

void Player::closeMenu() {
    hands_.press("菜单面板/close");
    wait(1);
}

void Player::setAutoHeal() {
    // Within half a slider step the setting counts as made, and the panels stay closed.
    if (std::fabs(s_.AddHp.加血百分比 - o_.autoHeal) < AssistPanel::kStep / 2) return;
    if (!openFromMenu("辅助", "辅助功能")) return;
    hands_.value("辅助功能/滑块", o_.autoHeal);
    wait(1);
    hands_.press("辅助功能/close");
    wait(1);
    closeMenu();
}

void Player::claimWelfare() {
    if (!o_.welfare || !openFromMenu("每日福利", "每日福利")) return;
    // The cap ends the loop even if the counter never reaches its limit.
    for (int guard = 0; guard < 25; ++guard) {
        // The counter reads "每日福利 N/L".
        int made = 0, limit = 0;
        const std::string shown = hands_.text("每日福利/次数");
        // Both numbers must be read. An absent label gives an empty text, which ends the loop as
        // surely as a counter such as 3/3.
        if (std::sscanf(shown.c_str(), "每日福利 %d/%d", &made, &limit) != 2 || made >= limit) break;
        if (!hands_.press("每日福利/领取")) break;
        // The press may leave a reward video waiting. It is answered before the next frame, so
        // that frame already runs with the result.
        if (store_ && store_->advertCall.waiting) store_->deliver(store_->advertCall, Store::kRewardEarned);
        wait(1);
        ++m_.welfareClaims;
    }
    hands_.press("每日福利/close");
    wait(1);
    closeMenu();
}

void Player::redeemGiftCodes() {
    if (!o_.giftCodes || m_.giftCodesTried) return;
    // Set before the first code is typed, so a round broken off below is not tried again.
    m_.giftCodesTried = true;
    const std::vector<std::string> codes = builtInGiftCodes();
    for (int slot : kPublicGiftSlots) {
        if (size_t(slot) >= codes.size()) continue;
        if (!hands_.press("底部按钮/兑换码")) return;
        wait(1);
        hands_.type("兑换码/输入框", codes[size_t(slot)]);
        hands_.press("兑换码/兑换");
        wait(1);
        hands_.press("兑换码/close");
        wait(1);
    }
}

void Player::manage() {
    // Books already in the bag are opened first, so souls they give are no longer on the shopping
    // list. Enchanting comes last and can choose among everything bought.
    openBooks();
    spend();
    enchant();
}

// --- Lineup and stages --------------------------------------------------------------------------

void Player::deploy() {
    // Heroes are put up only from the home stage and only when none is up.
    if (s_.EnemyState.当前关卡 != kHomeStage || s_.UpHero.StateSize > 0) return;
    const int64_t enemy = frontierEnemyAttack(s_);
    // Powers are stored negated, so the ascending sort puts the strongest first; equal powers go
    // by the lower hero code.
    std::vector<std::pair<double, int>> ranked;
    for (Icon icon : s_.HeroLattice.GetHeroIcon)
        if (const Record* r = recordOf(s_, icon.index); r && heroMember(icon.index))
            ranked.push_back({-heroPower(*r, s_.Shouhundata, enemy), icon.index});
    std::stable_sort(ranked.begin(), ranked.end());
    for (size_t i = 0; i < ranked.size() && i < size_t(kLineup); ++i) {
        if (!openHero(ranked[i].second)) continue;
        hands_.press("英雄面板/up");  // the panel closes itself after the press
        wait(1);
    }
}

int Player::wantedStage() const {
    // With 12 entries the highest index is 11. After a defeat on 11 the player wants 10 until
    // retryAt, then 11 again; after a defeat on 1 it stays on 1. An empty list gives -1, which
    // explore() turns down.
    const int highest = int(s_.EnemyState.关卡信息.size()) - 1;
    if (m_.defeatedAt > 0 && m_.playedSeconds < m_.retryAt) return std::max(1, std::min(highest, m_.defeatedAt - 1));
    return highest;
}

bool Player::betweenWaves() const {
    // A stage is changed only with no enemy alive, no battle running and a hero deployed, so the
    // change does not cut a wave short.
    return s_.EnemyState.敌人对象.empty() && !s_.Hero.战斗状态 && !s_.Hero.已上阵的英雄.empty();
}

void Player::explore() {
    const auto& stages = s_.EnemyState.关卡信息;
    const int want = wantedStage();
    // The lower bound rejects an empty list and a list with only its first entry. The upper bound
    // rejects the 1 that wantedStage() can give after a defeat when the list is that short.
    if (want < 1 || size_t(want) >= stages.size()) return;
    if (s_.EnemyState.当前关卡 == stages[size_t(want)] || !betweenWaves()) return;
    if (hands_.select("探索", want)) wait(2);
}

// --- Items --------------------------------------------------------------------------------------

bool Player::openItem(int index) {
    // Cells are named by their position in the bag, so the item's slot is needed here, while its
    // quantity is kept by item index.
    const int slot = indexOf(s_.Wup.物品背包, Icon::item(index));
    if (slot < 0 || s_.Wup.物品数量[size_t(index)] <= 0) return false;
    // Cells on a hidden grid refuse a press, so the tab is switched first.
    hands_.press("分页按钮/物品");
    if (!hands_.press("物品背包格子/" + std::to_string(slot))) return false;
    wait(1);
    if (hands_.panel("物品面板")) return true;
    return false;
}

void Player::giveExpBottles() {
    if (!o_.expBottles) return;
    auto someoneBelowCap = [&] {
        for (const auto& ref : s_.Hero.已上阵的英雄)
            if (const HeroActor* h = ref.get(); h && h->Lv < h->MaxLV) return true;
        return false;
    };
    if (!someoneBelowCap() || !openItem(k经验瓶)) return;
    // Levels and stock are read again before each press, because the press and the frames after it
    // change both.
    for (int guard = 0; guard < 5000 && someoneBelowCap() && s_.Wup.物品数量[k经验瓶] > 0; ++guard) {
        if (!hands_.press("物品面板/使用")) break;  // a defeat took the screen away
        wait(2);  // the hero takes the experience in, then levels up: one level per update
    }
    hands_.press("物品面板/close");
    wait(1);
}

void Player::openBooks() {
    for (int book : {k苍岚盟誓书, k魂契秘典, k混沌归血契}) {
        if (!openItem(book)) continue;
        // The whole stock is used up, one book per press, with the quantity read again each time.
        for (int guard = 0; guard < 5000 && s_.Wup.物品数量[size_t(book)] > 0; ++guard) {
            if (!hands_.press("物品面板/使用")) break;
            wait(1);
        }
        hands_.press("物品面板/close");
        wait(1);
    }
}

// --- Spending -----------------------------------------------------------------------------------

bool Player::openHero(int code) {
    // The cell's name is the hero's position among the owned ones, not the hero code.
    const int cell = indexOf(s_.HeroLattice.GetHeroIcon, Icon::hero(code));
    if (cell < 0) return false;
    hands_.press("分页按钮/英雄");
    if (!hands_.press("英雄背包格子/" + std::to_string(cell))) return false;
    wait(1);
    return hands_.panel("英雄面板") != nullptr;
}

void Player::spend() {
    // Each currency has its own list and its own round, so saving up in one does not hold back the
    // other.
    for (Currency c : {Currency::Rubies, Currency::GoldStones}) {
        std::set<int> booksBought;  // one book of a kind per round: a book is a gamble
        for (int guard = 0; guard < 500; ++guard) {
            const int64_t have = amountOf(s_, c);
            // Rebuilt on every pass, since a purchase changes what is owned, the next prices and
            // the order. `act` points into this list, so the list must stay unchanged until the
            // switch is done.
            const std::vector<Want> list = shoppingList(s_, o_, m_, c);
            const Want* act = nullptr;
            for (const Want& w : list) {
                // A book already bought this round is passed over without ending the search, so
                // entries after it still get their turn.
                if (w.kind == Want::Kind::Book && booksBought.count(w.what)) continue;
                if (w.price <= have) {
                    act = &w;
                    break;
                }
                if (w.blocking) break;  // saving for it
            }
            if (!act) break;
            switch (act->kind) {
                case Want::Kind::Temper: {
                    // This break leaves only the switch. The amount is then unchanged, and the
                    // check at the end of the pass stops the round for this currency.
                    if (!openHero(act->what)) break;
                    ++m_.temperRolls;
                    hands_.press("英雄面板/洗练属性");
                    wait(1);
                    const Record* r = recordOf(s_, act->what);
                    if (hands_.panel("淬炼属性分页") && r) {
                        // The preview page shows the roll; keep it when it makes the hero stronger.
                        const int64_t enemy = frontierEnemyAttack(s_);
                        // The roll is read from the state and judged before either button is
                        // pressed, with the same enemy attack for both sides of the comparison.
                        const Record& roll = *s_.Hero.淬炼的零时数据;
                        const bool better =
                            heroPowerWithRoll(*r, roll, s_.Shouhundata, enemy) > heroPower(*r, s_.Shouhundata, enemy);
                        hands_.press(better ? "淬炼属性分页/up" : "淬炼属性分页/close");
                        wait(1);
                        // Counts discarded rolls in a row: a kept roll sets it back to 0, so a
                        // limit of 5 is reached only by five straight discards.
                        int& misses = m_.temperMisses[size_t(act->what)];
                        misses = better ? 0 : misses + 1;
                        if (better) ++m_.temperKept;
                    }
                    hands_.press("英雄面板/close");
                    wait(1);
                    break;
                }
                case Want::Kind::Soul:
                    buySoul(act->what);
                    break;
                case Want::Kind::Book:
                    booksBought.insert(act->what);
                    buyItem(act->what, 1);
                    break;
                case Want::Kind::Blood:
                    // The smaller of what is lacking and what is affordable: with 30 of 100 in the
                    // bag and 500 rubies at 20 each, min(70, 25) buys 25.
                    buyItem(k血瓶, std::min<int64_t>(o_.bloodStock - s_.Wup.物品数量[k血瓶], have / act->price));
                    break;
                case Want::Kind::Star:
                    starUp(act->what);
                    break;
            }
            // Otherwise the same entry would be chosen again on each pass until the guard runs
            // out.
            if (amountOf(s_, c) == have) break;  // nothing was bought: the screen said no
        }
    }
    // Books bought in this round are opened before manage() goes on to enchant(), so their souls
    // can be chosen.
    openBooks();
}

void Player::buySoul(int offer) {
    // The panels are closed in the reverse order of their opening: the small one, the shop, the
    // menu. Failed presses are not checked here; spend() notices them by the unchanged amount.
    if (!openFromMenu("兽魂商城", "兽魂商城")) return;
    hands_.press(std::string("兽魂商城/") + soulOffers()[size_t(offer)].button);
    wait(1);
    hands_.press("兽魂商城提示小面板/购买");
    wait(1);
    hands_.press("兽魂商城提示小面板/close");
    wait(1);
    hands_.press("兽魂商城/close");
    wait(1);
    closeMenu();
}

void Player::buyItem(int index, int64_t quantity) {
    // A quantity below 1 opens nothing.
    if (quantity < 1 || !openFromMenu("物品商城", "物品商城")) return;
    hands_.press("物品商城/表格容器/" + std::to_string(index));
    wait(1);
    // The quantity is set, and gets a frame to take effect, before the purchase is pressed.
    hands_.value("购买物品第二页/数量", double(quantity));
    wait(1);
    hands_.press("购买物品第二页/购买");
    wait(1);
    hands_.press("购买物品第二页/close");
    wait(1);
    hands_.press("物品商城/close");
    wait(1);
    closeMenu();
}

bool Player::openSoul(int soul) {
    const int slot = indexOf(s_.Shouhundata.ImageIcon, Icon::soul(soul));
    if (slot < 0) return false;
    hands_.press("分页按钮/兽魂");
    if (!hands_.press("兽魂/" + std::to_string(slot))) return false;
    wait(1);
    return hands_.panel("兽魂面板") != nullptr;
}

bool Player::starUp(int soul) {
    if (!openSoul(soul)) return false;
    // The result tells whether the button took the press, not whether a star was gained.
    const bool pressed = hands_.press("兽魂面板/升星");
    wait(1);
    hands_.press("兽魂面板/close");
    wait(1);
    return pressed;
}

void Player::enchant() {
    if (!o_.souls) return;
    ShouhunGlobal& s = s_.Shouhundata;
    // Scores are stored negated to put the best soul first; equal scores go by the lower soul
    // index.
    std::vector<std::pair<double, int>> ranked;
    for (Icon icon : s.ImageIcon)
        if (int i = s.soulIndex(icon); i >= 0) ranked.push_back({-soulScore(s, i), i});
    std::stable_sort(ranked.begin(), ranked.end());
    std::set<int> best;
    for (size_t k = 0; k < ranked.size() && k < size_t(kEnchantLimit); ++k) best.insert(ranked[k].second);

    std::set<int> equipped;
    // What the enchanted souls should add up to at their star levels now. The positions follow
    // kBonusKeys, and the totals below must be listed in the same order.
    std::array<double, 5> expected{};
    for (Icon icon : s.已上架的兽魂)
        if (int i = s.soulIndex(icon); i >= 0) {
            equipped.insert(i);
            auto b = bonusesNow(s, i);
            for (size_t k = 0; k < b.size(); ++k) expected[k] += b[k];
        }
    // Stars bought after enchanting count only once the souls are taken off and enchanted again.
    const std::array<double, 5> totals{s.兽魂的最大血量加成总和.toReal(), s.兽魂的伤害总和.toReal(),
                                       s.兽魂的法术伤害加成总和.toReal(), s.兽魂的防御值加成总和.toReal(),
                                       s.兽魂的暴击加成总和.toReal()};
    bool stale = false;
    // Example: a soul enchanted at a bonus of 10 that has since risen to 15 makes 15 expected
    // against a total of 10, so the souls are stale. The small tolerance absorbs floating-point
    // rounding.
    for (size_t k = 0; k < totals.size(); ++k) stale = stale || std::fabs(totals[k] - expected[k]) > 1e-6;
    // Sets are compared, so the order in which the souls were enchanted does not matter.
    if (equipped == best && !stale) return;

    // All souls come off together, so the whole chosen set is put on again, including those that
    // were already enchanted.
    if (!equipped.empty()) {
        hands_.press("分页按钮/兽魂查看");
        hands_.press("查看兽魂/clear");
        wait(1);
    }
    for (int i : best) {
        if (!openSoul(i)) continue;
        hands_.press("兽魂面板/附魔");  // a successful enchant closes the panel
        wait(1);
        // A panel still open means the enchant did not go through; it is closed before the next
        // soul is opened.
        if (hands_.panel("兽魂面板")) {
            hands_.press("兽魂面板/close");
            wait(1);
        }
    }
}

// --- Leaving ------------------------------------------------------------------------------------

bool Player::leave() {
    eng::SceneTree& tree = game_.tree();
    bool viaPanel = false;
    // The exit button is tried first. If the menu, the panel or the button fails, the tree is told
    // to quit directly, and the return value tells which way was taken.
    if (!tree.quitRequested() && openFromMenu("下线挂机", "下线挂机")) viaPanel = hands_.press("下线挂机/退出");
    if (!viaPanel) tree.quit();
    // Gives the quit request up to five frames to appear. wait() runs no frame once it has, which
    // is why the last frame is run on the tree itself.
    for (int i = 0; i < 5 && !tree.quitRequested(); ++i) wait(1);
    tree.frame();  // the frame that carries the quit out
    return viaPanel;
}

}  // namespace game::sim
