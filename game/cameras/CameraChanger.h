#pragma once
// The driving camera rig's switcher. For now it keeps the trailer framing the
// rig's cameras should use; the rig's cameras read it.

#include "engine/core/Core.h"

class CameraChanger : public Component {
public:
    enum class Framing { NoTrailer, OneTrailer, TwoTrailers };

    /// The live switcher (set when created).
    static inline Ref<CameraChanger> instance;

    Framing framing = Framing::NoTrailer;

    void Awake() override;

    /// One-trailer framing (the first trailer was coupled).
    void AttachCamera();
    /// Two-trailer framing (a second trailer was coupled).
    void AttachSecondCamera();
};
