/*
 * Runs the load steps in order, storing each result as it comes.
 */
#include "SceneLoad.h"

#include "anim/KeyFrames.h"

namespace model {

void LoadScene(gl::ClientSize size, LoadedScene &scene)
{
    scene.viewport = gl::InitViewState(size);
    InitKeyFrames(scene.yaw, scene.keyFrame);
    scene.lists = BuildHandLists();
}

} // namespace model
