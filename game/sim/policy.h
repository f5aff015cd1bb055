#pragma once
// A sensible player, written as a few rules, who plays the game only through its screens: taps
// on the buttons, grid cells and menus a player taps, through Hands, so every rule, refusal and
// toast of the game applies. The player reads what the screen shows (currencies, levels, counts,
// the tempering preview) from the game's state, and never writes it.
//
// The rules, in the order a session runs them:
//   - on entering the main screen: close the welcome-back notice, set the auto-heal threshold,
//     claim the day's welfare (each reward video watched to its end), redeem the public gift codes
//     once if asked to, then manage (below);
//   - deploy the strongest owned heroes (up to three), give the deployed heroes experience bottles
//     while they are below their level cap, and explore the highest unlocked stage; after a
//     defeat, explore one stage lower for a while, then try again;
//   - between waves, move up as soon as a new stage is unlocked;
//   - every few minutes, manage: open the soul books, temper heroes at their cap while tempering
//     pays, buy in the shops, star up and enchant souls;
//   - at the end of the session, leave through 下线挂机's 退出 so the hours away pay out.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "game/sim/hands.h"
#include "game/state/game_state.h"

namespace game {
class Game;
class Store;
}  // namespace game

namespace game::sim {

// The player's choices. Each is a named option (policyOptionTable) so two policies can be compared.
struct PolicyOptions {
    int sessionsPerDay = 3;       // sessions a day, spread from 08:00 to 22:00
    int sessionMinutes = 20;      // length of each session
    bool welfare = true;          // claim the daily welfare, every reward video watched
    bool giftCodes = false;       // redeem the public gift codes (the newcomer ones) once
    bool temper = true;           // temper heroes at their level cap
    int temperMisses = 3;         // give up on a hero after this many discarded rolls in a row
    bool souls = true;            // star up and enchant souls
    bool shops = true;            // buy souls, soul books and blood bottles
    bool expBottles = true;       // give experience bottles to the deployed heroes
    double autoHeal = 0.5;        // auto-heal threshold set in 辅助功能 (0 leaves it off)
    int bloodStock = 30;          // blood bottles to keep in the bag, bought with rubies
    double retryMinutes = 10;     // after a defeat, play one stage lower this long
    double manageMinutes = 5;     // how often the panels are gone through in a session
};

// One named option: its command-line name (without the dashes), what it does, and where it lives.
struct PolicyOption {
    const char* name;
    const char* help;
    std::variant<bool*, int*, double*> value;
    double min = 0, max = 0;  // the accepted range of a number
};
std::vector<PolicyOption> policyOptionTable(PolicyOptions& options);
// "name = value" lines in table order.
std::string describe(const PolicyOptions& options);

// The gift-code slots a player finds in public: the three newcomer codes.
inline constexpr std::array<int, 3> kPublicGiftSlots{0, 1, 2};

// What the player remembers from one session to the next (a real player's memory; the game's
// own files hold everything else).
struct PlayerMemory {
    int defeatedAt = -1;        // menu index of the stage last lost, -1 none
    double retryAt = 0;         // play seconds from which the player tries it again
    double playedSeconds = 0;   // seconds played over all sessions
    std::array<int, 14> temperMisses{};  // discarded rolls in a row, by hero code
    bool giftCodesTried = false;
    // Tallies for the report.
    int64_t defeats = 0;
    int64_t welfareClaims = 0;
    int64_t temperRolls = 0;
    int64_t temperKept = 0;
};

// How strong a hero is against the enemies of a stage: the hits it takes to fall times the damage
// it deals per second. `enemyAttack` is the stage's enemy attack; the soul totals count.
double heroPower(const Record& r, const ShouhunGlobal& souls, int64_t enemyAttack);
// The same with a tempering roll's six figures in place of the hero's.
double heroPowerWithRoll(const Record& r, const Record& roll, const ShouhunGlobal& souls, int64_t enemyAttack);
// The enemy attack of the highest stage unlocked.
int64_t frontierEnemyAttack(const GameState& s);

// What held the player back at a moment: the report's "what they lacked".
struct Shortfall {
    bool hero = false;    // fewer than three heroes to deploy
    bool soul = false;    // fewer than seven souls to enchant
    bool gold = false;    // saving gold stones for something the player wants next
    bool rubies = false;  // saving rubies likewise
    bool levels = false;  // an owned hero below its cap and no experience bottles
};
Shortfall shortfallOf(const GameState& s, const PolicyOptions& o, const PlayerMemory& m);
// "金石;英雄" and so on, empty when nothing.
std::string describe(const Shortfall& f);

class Player {
public:
    // `everyFrame` runs after each frame the player lets pass (the recorder).
    Player(Game& game, const PolicyOptions& options, PlayerMemory& memory, std::function<void()> everyFrame);

    // From launch to the main screen: answers the store's sign-in on a first start. False when
    // the main screen did not come.
    bool enter();
    // Plays until the clock reaches `untilUnix`.
    void play(double untilUnix);
    // Leaves through 下线挂机's 退出 and lets the game quit. False when the panel could not be
    // reached (the game is then quit without it).
    bool leave();

    Hands& hands() { return hands_; }

private:
    void wait(int frames);
    bool newScene();
    void onMainScreen(bool first);
    void closeNotice();
    void setAutoHeal();
    void claimWelfare();
    void redeemGiftCodes();
    void manage();
    void deploy();
    void explore();
    int wantedStage() const;
    bool betweenWaves() const;
    void giveExpBottles();
    void openBooks();
    void spend();
    void buySoul(int offer);
    void buyItem(int index, int64_t quantity);
    bool starUp(int soul);
    void enchant();

    bool openFromMenu(const char* button, const char* panel);
    void closeMenu();
    bool openItem(int index);
    bool openSoul(int soul);
    bool openHero(int code);

    Game& game_;
    GameState& s_;
    Store* store_;
    const PolicyOptions& o_;
    PlayerMemory& m_;
    std::function<void()> everyFrame_;
    Hands hands_;
    eng::Ref<eng::Node> scene_;
    double nextManage_ = 0;
    double nextBottles_ = 0;
    int onStage_ = -1;      // menu index of the stage last seen in play
    bool entered_ = false;  // the main screen has been seen this session
};

}  // namespace game::sim
