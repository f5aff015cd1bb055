/*
 * Copies four values out of the settings that buildSettings() returns into a plain struct, so the
 * caller's result does not depend on the local settings object.
 */
#include "game/store/advert_account.h"

#include "game/state/build_settings.h"

namespace game {

AdvertAccount advertAccount() {
    const eng::SettingsFile s = buildSettings();
    AdvertAccount a;
    a.mediaId = s.get<int64_t>("advert", "media_id").value_or(0);
    a.mediaName = s.get<std::string>("advert", "media_name").value_or("");
    a.mediaKey = s.get<std::string>("advert", "media_key").value_or("");
    a.rewardSlotId = s.get<int64_t>("advert", "reward_slot_id").value_or(0);
    return a;
}

}  // namespace game
