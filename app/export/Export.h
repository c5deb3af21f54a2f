#pragma once

#include "SceneFile.h"
#include "anim/FrameInput.h"
#include "base/Failure.h"

#include <QString>

// The scene written as a glTF 2.0 file, without a display and without GL.
struct ExportRequest {
    QString file; // "-" for standard output
    SceneContainer container = SceneContainer::Binary;
    FrameInput state;
    int width = 0; // the camera's aspect, as a picture of that size has it
    int height = 0;
    // Standard output is written even when it is a terminal.
    bool toTerminal = false;
    SceneRig rig = SceneRig::None;
};

// Whether the file can be written as a scene, by its extension (.gltf,
// .glb; a descriptor already open, such as "-", takes GLB): sets the
// request's container, and returns why it cannot be written, or nothing.
Failure ExportRefusal(ExportRequest &request);

// Writes the file whole, or leaves it as it was and prints one line;
// returns the status to end with.
int WriteExport(const ExportRequest &request);
