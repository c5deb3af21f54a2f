#pragma once

#include "base/StartState.h"

// What changes over time: the key frame shown, the direction of the cycle and
// the light's place on its orbit. It starts where the viewer does, and the
// cycle walks forward until it first turns.
struct AnimationState {
    int CurrentKeyFrame = Start.keyFrame;
    bool CycleReverse = false;
    int LightAngle = Start.lightAngle;
};

inline constexpr int CycleInterval = 100; // milliseconds between cycling steps
inline constexpr int LightStep = 20;      // degrees per mouse press
inline constexpr int FullOrbit = 360;

// Each returns whether the key frame shown changed, and so must be redrawn.
bool StepForward(AnimationState &state);
bool StepBack(AnimationState &state);

// Starts cycling (forward, from the frame shown) or stops it; returns the
// timer interval that does so, 0 meaning stopped.
int ToggleCycling(int interval, AnimationState &state);

// One tick of the cycle; at either end a tick only turns the direction.
void CyclingStep(AnimationState &state);

void AdvanceLight(AnimationState &state);
