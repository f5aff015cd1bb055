#pragma once
// The settings this build ships with (assets/build_settings.json, compiled in): values that belong
// to the build rather than the code, such as the advert account and the gift codes.
//   "advert": media_id (int), media_name, media_key (text), reward_slot_id (int): the store's advert account
//   "gift_codes": codes (array of texts): the built-in gift codes, slot 0 first; a slot's reward is fixed
#include "engine/settings/settings_file.h"

namespace game {

extern const char* const kBuildSettingsText;

// The shipped settings as a settings file (sections of keys); empty if the text does not load.
inline eng::SettingsFile buildSettings() {
    eng::SettingsFile f;
    f.loadFromString(kBuildSettingsText);
    return f;
}

}  // namespace game
