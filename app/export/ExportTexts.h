#pragma once

// The texts of the scene file.
namespace Text {

inline constexpr const char *NoSceneFormat = "cannot write %1: a scene is written as .gltf or .glb";
inline constexpr const char *SceneNotToATerminal = "a scene is not written to a terminal; redirect standard "
                                                   "output, or add --force";

} // namespace Text
