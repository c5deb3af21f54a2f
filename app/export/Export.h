#pragma once

#include "SceneFile.h"
#include "anim/FrameInput.h"
#include "base/Failure.h"

#include <QString>

// What --export writes: the scene, the pose alone, or the motion as BVH.
enum class ExportedFile { Scene, Pose, Motion };

// The scene written as a glTF 2.0 file, or its pose as a pose file,
// without a display and without GL.
struct ExportRequest {
    QString file; // "-" for standard output
    ExportedFile what = ExportedFile::Scene;
    SceneContainer container = SceneContainer::Binary;
    FrameInput state;
    int width = 0; // the camera's aspect, as a picture of that size has it
    int height = 0;
    // --force: standard output is written even when it is a terminal, and a
    // write-protected file is replaced by a new one, as cp -f replaces it.
    bool toTerminal = false;
    // The camera placed as a fitted picture's, in place of the window's.
    bool fit = false;
    // The motion's: the cycle, in place of the closing.
    bool cycle = false;
    // The joints as a skin's bones, the segments one mesh bound to them.
    SceneRig rig = SceneRig::None;
};

// Whether the file can be written as a scene, by its extension (.gltf,
// .glb; a descriptor already open, such as "-", takes GLB), as a pose
// (.json) or as the motion (.bvh): sets what the request writes, and
// returns why it cannot be written, or nothing.
Failure ExportRefusal(ExportRequest &request);

// Writes the file whole, or leaves it as it was and prints one line;
// returns the status to end with.
int WriteExport(const ExportRequest &request);
