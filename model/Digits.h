#pragma once

#include <cstdint>

namespace model {

class ModelView;

// A finger of three segments along +y of the current frame, its first
// segment centred on the origin; joints bend towards +z. Raises
// IndexOutOfRange for a pose outside 0..3 before anything is drawn.
void DrawFinger(int pose, std::int32_t segmentList, ModelView &matrix);

// The thumb: a long fixed segment tilted 30 degrees towards +z, then two
// segments whose joints bend towards -x. A pose outside 0..3 raises
// IndexOutOfRange after the first segment.
void DrawThumb(int pose, std::int32_t segmentList, ModelView &matrix);

} // namespace model
