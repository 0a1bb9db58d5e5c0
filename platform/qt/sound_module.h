#pragma once
// What the sound service and the sound module agree on. The module holds the sound system and all
// it links (Qt Multimedia, the sound server's client, the MP3 decoder), so that none of it is loaded
// before the program's first window; the service loads it once that window has been painted.

#include "platform/sound_commands.h"

#include <functional>

namespace vortelia {

using SoundFailure = std::function<void(const QString& hostPath, const QString& reason)>;

// The module's one entry point, looked up by this name: a new backend that tells each failure after
// a start to `failed`. The caller owns the backend and keeps the module loaded while it lives.
using MakeSoundBackend = SoundBackend* (*)(const SoundFailure& failed);
inline constexpr char kMakeSoundBackend[] = "vorteliaMakeSoundBackend";
// The module's file in the program's folder.
#ifdef Q_OS_WIN
inline constexpr char kSoundModuleFile[] = "vortelia_sound.dll";
#else
inline constexpr char kSoundModuleFile[] = "vortelia_sound.so";
#endif

} // namespace vortelia
