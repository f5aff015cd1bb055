#pragma once
// The advert account this build ships with (the "advert" section of the build settings). Missing
// or wrong-typed values read as 0 or the empty text: the store then refuses nothing, it is a
// stand-in.
#include <cstdint>
#include <string>

namespace game {

struct AdvertAccount {
    int64_t mediaId = 0;
    std::string mediaName;
    std::string mediaKey;
    int64_t rewardSlotId = 0;
};

AdvertAccount advertAccount();

}  // namespace game
