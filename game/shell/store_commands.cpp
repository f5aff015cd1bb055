/*
 * Registers script commands that parse one whole number and deliver it as the result code of a
 * waiting store call. A returned string is the error message; an empty optional means the code was
 * taken.
 */
#include "game/shell/store_commands.h"

#include <charconv>

#include "game/shell/game.h"

namespace game {

namespace {

// `NAME CODE`: the code goes to the call if it is waiting.
void addCodeCommand(Store& store, eng::ScriptDriver& driver, const std::string& name, StoreCall& call) {
    eng::Ref<Store> ref(&store);
    driver.addCommand(name, [ref, &call, name](const std::vector<std::string>& args) -> std::optional<std::string> {
        int code = 0;
        const std::string& a = args.empty() ? std::string() : args[0];
        // The number must use up the whole argument: 12 passes, while 12x stops before the end and
        // gets the usage message.
        auto [end, ec] = std::from_chars(a.data(), a.data() + a.size(), code);
        if (args.size() != 1 || a.empty() || ec != std::errc() || end != a.data() + a.size())
            return name + " takes one result code, a whole number";
        // `call` is a member of the store, so it may be touched only while the reference still
        // finds one.
        Store* store = ref.get();
        if (!store || !store->deliver(call, code)) return "no " + call.event + " call is waiting";
        return std::nullopt;
    });
}

}  // namespace

void addStoreCommands(Store& store, eng::ScriptDriver& driver) {
    store.mode = Store::Mode::Scripted;
    addCodeCommand(store, driver, "login", store.loginCall);
    addCodeCommand(store, driver, "advert", store.advertCall);
}

void addStoreCommands(Game& game, eng::ScriptDriver& driver) {
    if (Store* store = findStore(game.tree())) addStoreCommands(*store, driver);
}

}  // namespace game
