#pragma once

// A standard stream that the program was started without (2>&-) keeps its
// number: whatever opens a descriptor next, the X connection among them,
// would otherwise take it, and a warning written to stderr would go into
// that connection. It is held open on /dev/null the other way round, so
// that writing to a closed stdout or stderr still fails as it would have.
// Call first, before anything opens a file.
void HoldClosedStandardStreams();
