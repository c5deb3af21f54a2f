#pragma once

#include "base/Failure.h"

#include <QByteArray>

#include <vector>

// The files of a series that were made beside their names and renamed into
// place without a sync of their own: a sync a frame costs about as much as
// drawing it, and more the longer the series. They are synced together
// once the last is in place, and each folder they were renamed in after
// them, so that a series that ends well is on disk, names and all. Files
// written in place (synced as they are written) or into a descriptor are
// not noted: they are written as a single picture writes them.
class SeriesSync {
public:
    // A file just renamed into place within that folder.
    void Note(const QByteArray &name, const QByteArray &folder);
    // The data of every file noted, then each folder; the line that names
    // the first that could not be synced, in the order they were noted, and
    // why. A signal ends it: the files stay whole, and their write-back is
    // left to the kernel.
    Failure Sync() const;

private:
    struct Folder {
        QByteArray name;
        std::vector<QByteArray> files;
    };
    std::vector<Folder> m_folders;
};
