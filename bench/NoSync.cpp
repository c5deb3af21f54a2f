// Loaded into a run of the program: every sync returns at once, as if the
// file were on disk already, so that a series is measured without the cost
// of its syncs.
extern "C" int fsync(int)
{
    return 0;
}

extern "C" int fdatasync(int)
{
    return 0;
}
