// The sound module's entry point.

#include "platform/qt/qt_sound_backend.h"

#include <QtGlobal>

#include <type_traits>

extern "C" Q_DECL_EXPORT vortelia::SoundBackend*
vorteliaMakeSoundBackend(const vortelia::SoundFailure& failed) {
    auto* backend = new vortelia::QtSoundBackend;
    QObject::connect(backend, &vortelia::QtSoundBackend::failed, backend, failed);
    return backend;
}

// The service calls it through this type.
static_assert(std::is_same_v<decltype(&vorteliaMakeSoundBackend), vortelia::MakeSoundBackend>);
