#pragma once

#include "Picture.h"
#include "base/Failure.h"

// Whether the picture asked for can be written as asked, by what its file
// and format allow: sets the request's format from the file's name, and
// returns why it cannot be written (a line without the program's name), or
// nothing when it can.
Failure PictureRefusal(PictureRequest &request);
