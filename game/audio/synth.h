#pragma once
// Everything the game plays is synthesised here: seventeen looping background tracks and a few
// short effects, 44.1 kHz mono. Pure functions of their inputs; the caller caches the streams.
#include "engine/audio/audio.h"

namespace game::audio {

inline constexpr int kSampleRate = 44100;
inline constexpr int kTrackCount = 17;

// Track 0..16, one per stage; other indices wrap around. Each loops seamlessly (loop = true).
eng::StreamPtr makeMusicTrack(int index);

enum class Effect { Hit, LevelUp, Heal, Button, BossDown, Unlock, Reward };
// nullptr for a value outside the enum.
eng::StreamPtr makeEffect(Effect e);

}  // namespace game::audio
