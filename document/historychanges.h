#pragma once

#include "document/tilegrid.h"
#include "platform/picture.h"

#include <QRect>

#include <memory>

// What has been written into the document picture since it last matched a recorded state (the
// newest one appended, or the one Undo or Redo put back), so that the next state compares and
// copies only the tiles that may differ. A writer that knows where it draws says so with an Area;
// any other write makes the whole picture suspect, so a writer that says nothing costs time, never
// a wrong state.
class HistoryChanges : public std::enable_shared_from_this<HistoryChanges> {
public:
    // Scopes the writes inside it to a rectangle of the watched picture.
    class Area {
    public:
        Area(HistoryChanges& changes, QRect rect);
        ~Area();
        Area(const Area&) = delete;
        Area& operator=(const Area&) = delete;

        // For a writer that learns where it wrote only once done (a fill): every write inside the
        // scope so far, nested scopes' included, lay in rect.
        void narrowTo(QRect rect);

    private:
        HistoryChanges& changes_;
        QRect before_;
    };

    // Starts over: picture now matches base, except inside `differs` (where base shows a floating
    // selection drawn in). share, when given, is a copy sharing picture's pixels: it is kept until
    // the first write into picture and given up then, so that the write need not copy the pixels.
    void watch(const platform::PicturePtr& picture, std::shared_ptr<const TileGrid> base, QRect differs,
               platform::PicturePtr share);

    // The grid the picture matched, or null when picture is not the one watched.
    const TileGrid* base(const platform::Picture& picture) const;
    // Where picture may differ from base: the whole picture when that is not known.
    QRect suspectArea(const platform::Picture& picture) const;

private:
    void noteWrite(const platform::Picture* picture);

    bool watching(const platform::Picture* picture) const;

    std::weak_ptr<const platform::Picture> watched_; // weak: a new picture may take a gone one's address
    std::shared_ptr<const TileGrid> base_;
    QRect suspect_;
    bool anywhere_ = true;
    int openAreas_ = 0;
    platform::PicturePtr share_;
};
