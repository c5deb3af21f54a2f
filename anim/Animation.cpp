/*
 * Moves the key frame and the light of an AnimationState, keeping the key frame within 0 to
 * KeyFrameCount - 1 and bringing the light angle back into one orbit.
 */
#include "Animation.h"

#include "KeyFrames.h"

bool StepForward(AnimationState &state)
{
    if (state.CurrentKeyFrame + 1 >= KeyFrameCount)
        return false;
    ++state.CurrentKeyFrame;
    return true;
}

bool StepBack(AnimationState &state)
{
    if (state.CurrentKeyFrame - 1 <= -1)
        return false;
    --state.CurrentKeyFrame;
    return true;
}

int ToggleCycling(int interval, AnimationState &state)
{
    if (interval != 0)
        return 0;
    state.CycleReverse = false;
    return CycleInterval;
}

void CyclingStep(AnimationState &state)
{
    if (!state.CycleReverse) {
        if (!StepForward(state))
            state.CycleReverse = true;
    } else if (!StepBack(state)) {
        state.CycleReverse = false;
    }
}

void AdvanceLight(AnimationState &state)
{
    // The angle wraps to 0 after a full orbit: 340 + 20 gives 360, and 360 % 360 is 0.
    state.LightAngle = (state.LightAngle + LightStep) % FullOrbit;
}
