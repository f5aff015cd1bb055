#include "game/shell/startup.h"

#include "game/audio/music_element.h"
#include "game/audio/synth.h"
#include "game/shell/game.h"
#include "game/shell/login.h"
#include "game/shell/main_scene.h"
#include "game/store/store.h"

namespace game {

AutoSave& installSaves(Game& game) {
    if (AutoSave* existing = findAutoSave(game.tree())) return *existing;
    auto node = std::make_unique<AutoSave>(game.state(), game.options().dataDir, nullptr,
                                           game.options().backgroundSaves);
    return *static_cast<AutoSave*>(game.tree().addAutoload(std::move(node)));
}

void installShell(Game& game) {
    eng::SceneTree& tree = game.tree();
    installSaves(game);
    if (!findStore(tree)) tree.addAutoload(std::make_unique<Store>());
    if (!findMusicLibrary(tree)) tree.addAutoload(std::make_unique<MusicLibrary>(audio::makeMusicTrack));
    // Every icon is made at sign-in, and a grid may show any of them in the frame it appears.
    tree.images().keepAlways("icon/");

    // The autoloads are looked up at every build, so a scene never holds one that has gone.
    Game* g = &game;
    tree.registerScene(kFirstScene, [g]() -> std::unique_ptr<eng::Node> {
        AutoSave* a = findAutoSave(g->tree());
        Store* s = findStore(g->tree());
        if (!a || !s) return nullptr;
        return buildLoginScreen(a->folder(), *s);
    });
    tree.registerScene(kMainScene, [g]() -> std::unique_ptr<eng::Node> {
        AutoSave* a = findAutoSave(g->tree());
        if (!a) return nullptr;
        return build主游戏场景(g->state(), a->folder(), findMusicLibrary(g->tree()));
    });
}

void shutDownShell(Game& game) {
    eng::SceneTree& tree = game.tree();
    if (eng::Node* scene = tree.currentScene()) scene->detach();
    for (const char* name : {"Auto", "Store", "音乐库"})
        if (eng::Node* n = tree.root().child(name)) n->detach();
}

}  // namespace game
