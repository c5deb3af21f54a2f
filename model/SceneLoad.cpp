#include "SceneLoad.h"

#include "anim/KeyFrames.h"

namespace model {

void LoadScene(gl::ClientSize size, LoadedScene &scene, const StartState &start)
{
    scene.viewport = gl::InitViewState(size);
    InitKeyFrames(start, scene.yaw, scene.keyFrame);
    scene.lists = BuildHandLists();
}

} // namespace model
