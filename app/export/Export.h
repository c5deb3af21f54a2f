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
    // Standard output is written even when it is a terminal.
    bool toTerminal = false;
    // The motion's: the cycle, in place of the closing.
    bool cycle = false;
};

// Whether the file can be written as a scene, by its extension (.gltf,
// .glb; a descriptor already open, such as "-", takes GLB), as a pose
// (.json) or as the motion (.bvh): sets what the request writes, and
// returns why it cannot be written, or nothing.
Failure ExportRefusal(ExportRequest &request);

// Writes the file whole, or leaves it as it was and prints one line;
// returns the status to end with.
int WriteExport(const ExportRequest &request);
