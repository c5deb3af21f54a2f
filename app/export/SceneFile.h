#pragma once

#include "anim/FrameInput.h"
#include "base/Camera.h"

#include <QByteArray>

// How a glTF 2.0 file holds its buffer: embedded in the JSON as a data
// URI (.gltf), or as the binary chunk after it (.glb).
enum class SceneContainer { Embedded, Binary };

// Whether the joints are a skin's as well, so that tools that pose a
// skeleton find one: the bones named anatomically, the segments one mesh
// that they bend.
enum class SceneRig { None, Skin };

// The scene of the frame given as a glTF 2.0 file: the hand's node tree in
// that pose and turn, the light on its orbit with its marker, the frame's
// camera at that aspect (where the eye stands, the window's by default),
// and the cycle and the closing as animations.
QByteArray SceneFile(const FrameInput &state, double aspect, SceneContainer container,
                     SceneRig rig = SceneRig::None, const Eye &eye = {});
